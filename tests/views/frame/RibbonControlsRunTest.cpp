// Every control of the ribbon, clicked, runs its command.

#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "lookup/LookupEngine.h"
#include "shell/RibbonBar.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/settings/CGenericSetupDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

class RibbonControlsRunTest : public MainFrameFixture
{
protected:
    RibbonControlsRunTest() : MainFrameFixture(When::StartLater) {}
};

/// What a command run from the ribbon left behind: dialogs shown (and
/// closed by the script), messages, file choosers, the clipboard, written
/// files, queued lookups, and changes of the list, panes and window.
class RibbonRunObserver
{
public:
    RibbonRunObserver(CMainFrame& frame, ScopedUiFakes& ui) : m_frame(frame), m_fakes(ui) {}

    /// Runs `run`, closing every modal dialog and popup menu it opens
    /// without a choice, and describes what happened.
    QStringList observe(const std::function<void()>& run, const QString& savePath)
    {
        CKestravaDoc* doc = m_frame.domainListView()->GetDocument();
        doc->SetModifiedFlag(false);
        const size_t messages = m_fakes.prompter.messages.size();
        const qsizetype captions = m_fakes.fileDialogs.captions.size();
        const size_t urls = m_fakes.urlOpener.opened.size();
        const int queued = m_frame.engine().queue().count();
        const int rows = m_frame.domainListView()->GetItemCount();
        const QString view = m_frame.domainListView()->GetSectionName();
        const bool padShown = paneShown(132);
        const bool queueShown = paneShown(CMainFrame::kLookupQueuePane);
        m_fakes.clipboard.content.clear();
        m_fakes.fileDialogs.answers.clear();
        if (!savePath.isEmpty())
            m_fakes.fileDialogs.answers = {savePath};

        QStringList seen;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen << QStringLiteral("menu");
                menu->close();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                seen << QStringLiteral("dialog ") + QString::fromLatin1(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start();
        run();
        QTest::qWait(50); // a popup menu does not wait for its choice
        closer.stop();

        for (size_t i = messages; i < m_fakes.prompter.messages.size(); ++i)
            seen << QStringLiteral("message ") + m_fakes.prompter.messages[i].text;
        for (qsizetype i = captions; i < m_fakes.fileDialogs.captions.size(); ++i)
            seen << QStringLiteral("chooser ") + m_fakes.fileDialogs.captions[i];
        if (!m_fakes.clipboard.content.isEmpty())
            seen << QStringLiteral("clipboard ") + m_fakes.clipboard.content;
        if (doc->IsModified())
            seen << QStringLiteral("modified");
        // The chooser's answer is typed without an extension: the file
        // written carries the dialog's own.
        if (QFile file(writtenFile(savePath)); file.open(QIODevice::ReadOnly)) {
            QTextStream text(&file); // finds the UTF-16 of the XML export by its mark
            seen << QStringLiteral("file ") + text.readAll();
            file.remove();
        }
        if (m_fakes.urlOpener.opened.size() > urls)
            seen << QStringLiteral("url");
        if (m_frame.engine().queue().count() > queued)
            seen << QStringLiteral("queued");
        if (m_frame.domainListView()->GetItemCount() != rows)
            seen << QStringLiteral("rows %1").arg(m_frame.domainListView()->GetItemCount());
        if (m_frame.domainListView()->GetSectionName() != view)
            seen << QStringLiteral("view ") + m_frame.domainListView()->GetSectionName();
        if (paneShown(132) != padShown || paneShown(CMainFrame::kLookupQueuePane) != queueShown)
            seen << QStringLiteral("pane");
        if (m_frame.isHidden())
            seen << QStringLiteral("hidden");
        return seen;
    }

private:
    static QString writtenFile(const QString& typed)
    {
        if (typed.isEmpty())
            return {};
        const QFileInfo info(typed);
        const QStringList found =
            info.dir().entryList({info.fileName() + QStringLiteral("*")}, QDir::Files);
        return found.isEmpty() ? QString() : info.dir().filePath(found.front());
    }

    bool paneShown(int pane) const
    {
        const QDockWidget* dock = m_frame.dockingPane(pane);
        return dock && !dock->isHidden();
    }

    CMainFrame& m_frame;
    ScopedUiFakes& m_fakes;
};

} // namespace

/// Every control of the ribbon's tabs and of its tab row, and every entry of
/// their drop-downs, runs its command: each row names what the command
/// shows or changes.
TEST_F(RibbonControlsRunTest, EveryControlOfTheRibbonRunsItsCommand)
{
    CMainFrame& f = start(1);
    f.show();
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    CDomainListView& list = *f.domainListView();
    const auto selectB = [&list] {
        list.SelectOnly(list.FindRowByText(list.FindColumn(QStringLiteral("Domain")),
                                           QStringLiteral("b.com")));
    };
    const struct
    {
        int id;
        const char* sees;          // a line of what was seen starts with this
        const char* holds = "";    // and holds this
        bool save = false;         // the file chooser is answered with a new file
    } cases[] = {
        // Domain Manager: Projects.
        {57600, "dialog CProjectSaveAsDlg"},
        {57601, "dialog CProjectOpenDlg"},
        {57603, "dialog CProjectSaveAsDlg"}, // the new project has no name yet
        {2209, "dialog CProjectSaveAsDlg"},
        {2116, "dialog QMessageBox"}, // asks before the folder chooser
        {57607, "dialog QPrintDialog"},
        {57606, "dialog QPageSetupDialog"},
        // Add / Delete Domains.
        {32963, "rows 4"},
        {32775, "dialog CAddDomainsDlg"},
        {32776, "chooser "},
        {32974, "dialog "},
        {32780, "message Delete 'b.com' from the list?"},
        {32781, "message This will delete all domains"},
        // Domain Lookups.
        {32782, "queued"},
        {32784, "queued"},
        {32796, "dialog "},
        {32797, "queued"},
        {32799, "message Stop All Queued Lookups?"},
        {32798, "dialog "},
        // Views, Display.
        {32837, "view Custom View - A"},
        {9605, "menu"},
        {32813, "pane"},
        {32814, "pane"},
        {32871, "rows 1"},
        // Setup.
        {32853, "dialog CWhoisSetupDlg"},
        {32915, "dialog CPopWhoisDlg"},
        {32953, "modified"},
        {32954, "modified"},
        {2208, "dialog CGenericSetupDlg"},
        {1452, "dialog CSetupDomainColumnsDlg"},
        {32849, "dialog CAlertsSetupDlg"},
        {32889, "dialog CSetupDomainColumnsDlg"},
        // Output: Print, Copy To Clipboard, Export Selected, Export All.
        {57609, "dialog CListPrintPreviewDlg"},
        {32862, "clipboard b.com\r\n"},
        {32863, "clipboard a.com\r\nb.com\r\nc.com\r\n"},
        {1455, "clipboard ", "b.com"},
        {1454, "clipboard ", "c.com"},
        {32922, "file b.com", "", true},
        {2163, "file ", "b.com", true},
        {32909, "file <?xml version=\"1.0\" ?>", "<domain>b.com</domain>", true},
        {32923, "file a.com", "c.com", true},
        {2159, "file ", "c.com", true},
        {32910, "file <?xml version=\"1.0\" ?>", "<domain>c.com</domain>", true},
        // The tab row.
        {2281, "url"},
        {32965, "dialog CColorThemeDlg"},
        {1430, "message The window cannot be sent to the system tray"}, // none offscreen
        {2113, "url"},
        {2114, "url"},
        {2112, "url"},
        {57664, "dialog CCustomAboutDlg"},
    };

    // The table covers every command the tabs and the tab row hold.
    QSet<int> onRibbon;
    QList<QWidget*> controls;
    for (QWidget* widget : bar->findChildren<QWidget*>()) {
        const int id = widget->property("commandId").toInt();
        // The quick-access row holds commands of the tabs again.
        if (id == 0 || widget->parentWidget() == bar)
            continue;
        onRibbon.insert(id);
        controls << widget;
        if (auto* button = qobject_cast<QToolButton*>(widget); button && button->menu())
            for (const QAction* item : button->menu()->actions())
                onRibbon.insert(CommandIdOf(item));
    }
    QSet<int> listed;
    for (const auto& c : cases)
        listed.insert(c.id);
    EXPECT_EQ(onRibbon - listed, QSet<int>()) << "controls without a row";
    EXPECT_EQ(listed - onRibbon, QSet<int>()) << "rows without a control";

    // A control runs as a person uses it: a click on its button, the entry
    // of its drop-down, an entry of a combo, a typed name.
    const auto runner = [&](int id) -> std::function<void()> {
        for (QWidget* widget : controls) {
            if (widget->property("commandId").toInt() != id)
                continue;
            if (auto* button = qobject_cast<QToolButton*>(widget))
                return [button] { button->click(); };
            if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
                return [combo] {
                    combo->lineEdit()->setText(QStringLiteral("new.com"));
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
                };
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                return [combo] {
                    combo->setCurrentIndex(4); // "Custom View A"
                    Q_EMIT combo->activated(4);
                };
            if (id == 32871)
                return [widget] {
                    for (QToolButton* letter : widget->findChildren<QToolButton*>())
                        if (letter->text() == QStringLiteral("A"))
                            letter->click();
                };
        }
        for (QWidget* widget : controls) {
            auto* button = qobject_cast<QToolButton*>(widget);
            for (QAction* item : button && button->menu() ? button->menu()->actions()
                                                           : QList<QAction*>())
                if (CommandIdOf(item) == id)
                    return [item] { item->trigger(); };
        }
        return {};
    };

    const QString savePath = dataDir.path() + QStringLiteral("/ribbon-output");
    // A lookup command is seen by what it queues: a tick that dispatched
    // the queue meanwhile (a slow machine) would hide it.
    f.engine().setLookupsPaused(true);
    RibbonRunObserver observer(f, ui);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::function<void()> run = runner(c.id);
        ASSERT_TRUE(run);
        // Each control starts from the same list: all rows, b.com selected.
        if (list.GetItemCount() != 3 && c.id != 32871)
            doc().SelectDomainGroup(QStringLiteral("all domains"));
        selectB();
        f.commands().updateAll();
        const QStringList seen = observer.observe(run, c.save ? savePath : QString());
        const QString sees = QString::fromUtf8(c.sees);
        const QString holds = QString::fromUtf8(c.holds);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [&](const QString& line) {
                                    return line.startsWith(sees) && line.contains(holds);
                                }))
            << "saw: " << seen.join(QStringLiteral(" | ")).toStdString();
        if (f.isHidden())
            f.show();
        ASSERT_EQ(f.ribbon(), bar) << "the ribbon was rebuilt";
    }
}
