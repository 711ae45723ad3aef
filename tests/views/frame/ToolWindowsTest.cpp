/*
 * Exercises the main window's secondary windows and panes: product news, the whois history viewer,
 * the docking panes, the pane lists' colours and a user-given shortcut. Most tests set up the
 * profile, files or domains, trigger a command by its id and then look at what the frame shows.
 * Modal windows block the command that opens them, so their answer or closing timer is armed
 * beforehand. The history files are written to disk in the layout the viewer reads, below a folder
 * named in the profile.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "domaindata/DomainTableColumns.h"
#include "domaindata/WhoisHistoryFiles.h"
#include "platform/RegistryProfile.h"
#include "shell/KeyboardShortcuts.h"
#include "support/PipeDeadline.h"
#include "uikit/CModelessWindowRegistry.h"
#include "uikit/CReadOnlyEdit.h"
#include "views/domainlist/CDomainListView.h"
#include "views/frame/CNewsDialog.h"
#include "views/lookups/CWhoisHistoryDlg.h"
#include "views/panes/CLookupQueueList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace {

namespace Col = DomainTableColumns;

class ToolWindowsTest : public MainFrameFixture
{
protected:
    // Leaves the named domain as the only selected one. The row is found by its text in the list
    // as shown, so a domain that is filtered out or not yet displayed fails the assertion.
    void select(const QString& name)
    {
        CDomainListView* view = frame->domainListView();
        view->UnselectAll();
        const int row = view->FindRowByText(view->FindColumn(Col::Domain), name);
        ASSERT_GE(row, 0);
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void showNews(const char* alert, const char* info, const char* update, const char* url,
                  const char* anchor = "Click Here")
    {
        // Two steps: the item is stored in the frame first, and the command then decides from it
        // what to show.
        frame->SetNewsItem(QString::fromLatin1(alert), QString::fromLatin1(info),
                           QString::fromLatin1(update), QString::fromLatin1(url),
                           QString::fromLatin1(anchor));
        trigger(32967);
    }
    QString newsText() const { return frame->newsDialog()->newsEdit()->toPlainText(); }
    bool newsShown() const
    {
        // The dialog object exists before its window does, so both are asked: whether the window
        // was created and whether it is visible.
        return frame->newsDialog()->isCreated() && frame->newsDialog()->isVisible();
    }
    void writeHistory(const QString& folder, const QString& name, const QString& text)
    {
        // The folder is joined without a separator and so has to end in a slash. The "b" is fixed,
        // which suits the names used here, as they all begin with "_brand".
        QDir().mkpath(folder + QStringLiteral("b/history"));
        QFile file(folder + QStringLiteral("b/history/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // UTF-16 with its byte order mark, low byte first: after FF FE, the letter D (U+0044) is
        // written as 44 00. The length is passed because these are raw bytes, not a text.
        file.write("\xFF\xFE", 2);
        for (QChar c : text) {
            file.putChar(char(c.unicode() & 0xFF));
            file.putChar(char(c.unicode() >> 8));
        }
    }
};

} // namespace

TEST_F(ToolWindowsTest, NewsBecomesAToastTheWindowOrNothing)
{
    // With all fields empty neither a window nor a toast appears.
    showNews("", "", "", "");
    EXPECT_FALSE(frame->newsDialog()->isCreated());
    EXPECT_EQ(frame->openToastCount(), 0);

    // A short note with a heading but no link is shown as a toast, and the news window is still
    // not created.
    showNews("", "Short note", "Heading", "");
    EXPECT_EQ(frame->openToastCount(), 1);
    EXPECT_FALSE(frame->newsDialog()->isCreated());

    // With a link the item goes to the window. As there is an info text, the alert is left out:
    // the text is the info, a blank line and the update.
    showNews("ignored", "Version 2 is out", "Upgrade today", "https://news.example/v2", "Read");
    ASSERT_TRUE(newsShown());
    EXPECT_EQ(frame->modelessWindows().window(QStringLiteral("Product News")), frame->newsDialog());
    EXPECT_EQ(newsText(), QStringLiteral("Version 2 is out\n\nUpgrade today"));
    EXPECT_TRUE(frame->newsDialog()->link()->isVisibleTo(frame->newsDialog()));
    EXPECT_EQ(frame->newsDialog()->link()->text(), QStringLiteral("Read"));

    // A second item while the window is shown hides it; its text is replaced.
    showNews("<b>Plain</b> alert", "", "", "");
    EXPECT_FALSE(newsShown());
    // The tags show up as typed, so the alert is taken as plain text and not as markup.
    EXPECT_EQ(newsText(), QStringLiteral("<b>Plain</b> alert"));
    EXPECT_FALSE(frame->newsDialog()->link()->isVisibleTo(frame->newsDialog()));
    // Shown again, as the item before had hidden the window. The toast count is still the one from
    // the short note; none of the window items added to it.
    showNews("Again", "", "", "");
    EXPECT_TRUE(newsShown());
    EXPECT_EQ(frame->openToastCount(), 1);
}

TEST_F(ToolWindowsTest, NewsReplyIsShownOnlyInsideItsDateWindowUnlessItHasAnUpdate)
{
    // The clock is fixed so that the outcome does not depend on the day the test runs.
    ui.clock.local = OleDateTime(2026, 3, 10, 12, 0, 0);
    // Against a clock on the tenth of the month, a window from the first to the twentieth is open,
    // and one starting on the eleventh is a day too early. The third and fourth bodies have both
    // expired and differ only in the update, which is enough to show the item. Without dates there
    // is no limit.
    const struct
    {
        const char* body;
        bool shown;
    } cases[] = {
        {"<startat>2026-03-01</startat><endat>2026-03-20</endat><alert>Inside</alert>", true},
        {"<startat>2026-03-11</startat><endat>2026-03-20</endat><alert>Later</alert>", false},
        {"<endat>2026-03-01</endat><alert>Over</alert>", false},
        {"<endat>2026-03-01</endat><alert>Over</alert><update>But updated</update>", true},
        {"<alert>No dates</alert>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Hidden before each reply, because an item arriving while the window is shown hides it.
        // Without this, an item that should be shown after another would turn the window off.
        frame->newsDialog()->hide();
        // The reply is handed over directly, as if the request had finished, so no network is
        // involved.
        frame->OnHttpGetDone(QStringLiteral("NEWS"), QStringLiteral("NEWS"),
                             QString::fromLatin1(c.body), QString(), true);
        QCoreApplication::processEvents(); // the posted news command
        EXPECT_EQ(newsShown(), c.shown);
    }
}

TEST_F(ToolWindowsTest, NewsLinkOpensOnlyWebAddresses)
{
    // Only http and https pass. An address without a scheme is refused as well, not completed to a
    // web address.
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://news.example/item", true}, {"http://news.example/", true},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false},
        {"news.example/no-scheme", false},   {"ftp://news.example/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so the size afterwards is 1 or 0 for this address alone.
        ui.urlOpener.opened.clear();
        frame->newsDialog()->setNews(QStringLiteral("text"), QString::fromLatin1(c.url),
                                     QStringLiteral("Click Here"));
        frame->newsDialog()->OpenLink();
        EXPECT_EQ(ui.urlOpener.opened.size(), c.opened ? 1u : 0u);
    }
}

TEST_F(ToolWindowsTest, HistoryViewerListsTheSelectedDomainsFiles)
{
    const QString folder = dataDir.path() + QStringLiteral("/history/");
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Whois Data Path"), folder);
    // File names hold the domain, a number for the kind and the date. The newer file is written
    // first, so the order expected below cannot come from the order of creation.
    writeHistory(folder, QStringLiteral("_brand.example_.1.2016-03-01.txt"),
                 QStringLiteral("newer"));
    writeHistory(folder, QStringLiteral("_brand.example_.1.2015-07-15.txt"),
                 QStringLiteral("Domain Name: BRAND.EXAMPLE\nRegistrar: Old\n"));
    // Number 2 belongs to the second entry of the kind box, so this date must not appear among the
    // first list's entries.
    writeHistory(folder, QStringLiteral("_brand.example_.2.2017-01-01.txt"), QStringLiteral("reg"));
    AddDomains(doc(), {QStringLiteral("brand.example"), QStringLiteral("other.example")});
    select(QStringLiteral("brand.example"));

    // Filled inside the dialog's answer and compared after the command returns, when the dialog
    // itself may be gone.
    QStringList registry;
    QString shown;
    QStringList registrar;
    QString hint;
    QString caption;
    AnswerNextModal<CWhoisHistoryDlg>([&](CWhoisHistoryDlg& dialog) {
        caption = dialog.windowTitle();
        hint = dialog.hintLabel()->text();
        for (int i = 0; i < dialog.stampList()->count(); ++i)
            registry << dialog.stampList()->item(i)->text();
        shown = dialog.shownText();
        // The second row is made current before the kind changes. The new list has only one row,
        // so the viewer has to choose again rather than keep row 1.
        dialog.stampList()->setCurrentRow(1);
        dialog.kindBox()->setCurrentIndex(1); // only one: the first is selected
        for (int i = 0; i < dialog.stampList()->count(); ++i)
            registrar << dialog.stampList()->item(i)->text();
        EXPECT_EQ(dialog.stampList()->currentRow(), 0);
        // The text is framed by a line break before and after it: the file's "reg" has none of its
        // own.
        EXPECT_EQ(dialog.shownText(), QStringLiteral("\r\nreg\r\n"));
        dialog.reject();
    });
    trigger(32956);
    EXPECT_EQ(caption, QStringLiteral("Whois History [brand.example]"));
    EXPECT_TRUE(hint.endsWith(QStringLiteral(" Currently this is not enabled.")));
    // Dates are listed oldest first, and the viewer opens on the first of them.
    EXPECT_EQ(registry, (QStringList{QStringLiteral("2015-07-15"), QStringLiteral("2016-03-01")}));
    // Single line feeds of the file become CR LF. The file already ended with one, and no second
    // break is added after it.
    EXPECT_EQ(shown, QStringLiteral("\r\nDomain Name: BRAND.EXAMPLE\r\nRegistrar: Old\r\n"));
    EXPECT_EQ(registrar, QStringList{QStringLiteral("2017-01-01")});
}

TEST_F(ToolWindowsTest, HistoryViewerSaysWhyAFileIsNotShown)
{
    const QString folder = dataDir.path() + QStringLiteral("/history/");
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Whois Data Path"), folder);
    // The path the viewer opens for the listed date in both cases; one makes it an oversized file,
    // the other a pipe.
    const QString shownFile = folder + QStringLiteral("b/history/_brand.example_.1.2015-07-15.txt");
    struct Case
    {
        const char* name;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"a file beyond the limit",
         [&] {
             writeHistory(folder, QStringLiteral("_brand.example_.1.2015-07-15.txt"),
                          QStringLiteral("x"));
             // Sparse: the size is there without the disk space.
             ASSERT_TRUE(QFile::resize(shownFile, WhoisHistoryFiles::kMaxFileBytes + 1));
         },
         QStringLiteral("The file is larger than 4 MiB, far more than a whois reply takes.")},
        // Listed from a file whose stamp is written another way, the date
        // names a pipe.
        {"a named pipe",
         [&] {
             // This ordinary file puts the date on the list and also creates the folder that the
             // pipe needs. Its stamp "2015-7-15" is listed as 2015-07-15, and the name built from
             // that is the pipe's.
             writeHistory(folder, QStringLiteral("_brand.example_.1.2015-7-15.txt"),
                          QStringLiteral("x"));
             // Opening a pipe for reading normally waits until someone opens it for writing, so
             // the viewer has to recognise it before reading.
             ASSERT_EQ(::mkfifo(QFile::encodeName(shownFile).constData(), 0600), 0);
         },
         QStringLiteral("It is not a file but a pipe, a device or a folder.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped before each case: mkfifo fails if the name exists, and one leftover file would
        // change the number of dates listed.
        QDir(folder).removeRecursively();
        c.make();
        // Set up after the pipe exists and before the viewer is built, so that a viewer stuck on
        // the pipe is reported after ten seconds.
        const PipeDeadline deadline(shownFile, std::chrono::seconds(10));
        // Never executed: building the dialog is enough to fill its list and show the first date's
        // text.
        const CWhoisHistoryDlg dialog(QStringLiteral("brand.example"), QString());
        EXPECT_FALSE(deadline.fired()) << "the viewer waited on the pipe";
        ASSERT_EQ(dialog.stampList()->count(), 1);
        EXPECT_EQ(dialog.shownText(),
                  QStringLiteral("\r\nThe history file of 2015-07-15 is not shown. ") + c.reason +
                      QStringLiteral("\r\n"));
    }
}

TEST_F(ToolWindowsTest, HistoryViewerRefusesANameThatIsNoDomainName)
{
    AddDomains(doc(), {QStringLiteral("plain.example")});
    CBINDomainManagerData& table = doc().domainData();
    // The name is written straight into the table under a domain that was added normally. The
    // rebuild and the update of the views then bring it into the list, where select looks for it.
    table.SetString(doc().FindDomainRow(QStringLiteral("plain.example")), Col::Domain,
                    QStringLiteral("../../secret"));
    table.RebuildView();
    doc().UpdateAllViews(ViewUpdateHint::All);
    select(QStringLiteral("../../secret"));
    bool opened = false;
    // Closes the viewer should it open; the frame takes the timer along.
    QTimer::singleShot(200, frame, [&opened] {
        if (auto* dialog = qobject_cast<CWhoisHistoryDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    // If the viewer did open, this would return only after the timer had closed it, so `opened` is
    // settled by the next line.
    trigger(32956);
    EXPECT_FALSE(opened);
    // The refusal is told to the user in one message, not passed over in silence.
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_TRUE(ui.prompter.messages.front().text.contains(QStringLiteral("not a domain name")));
}

TEST_F(ToolWindowsTest, ManagerPaneStatesSurviveARestart)
{
    // The first run closes both panes; the user opens the lookup queue.
    ASSERT_TRUE(frame->dockingPane(CMainFrame::kDomainPadPane)->isHidden());
    trigger(32814);
    ASSERT_FALSE(frame->dockingPane(CMainFrame::kLookupQueuePane)->isHidden());
    // Closing the frame is what writes the pane states that are read below.
    ASSERT_TRUE(frame->close());
    // The stored number is 1 for a closed pane and 0 for an open one, also under the "Domain
    // Scratch Pad" name. The default of -1 is neither, so a value that was never written fails the
    // check.
    EXPECT_EQ(
        GetProfileInt(QStringLiteral("Domain Manager"), QStringLiteral("Lookup Queue Closed"), -1),
        0);
    EXPECT_EQ(
        GetProfileInt(QStringLiteral("Domain Manager"), QStringLiteral("Domain Scratch Pad"), -1),
        1);
    // The category tree stays open from the first run.
    EXPECT_EQ(
        GetProfileInt(QStringLiteral("Domain Manager"), QStringLiteral("Category Tree Closed"), -1),
        0);

    // A second frame starts from the same profile, so its panes can only have their state from
    // what the first one stored.
    start();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->dockingPane(CMainFrame::kLookupQueuePane)->isHidden());
    EXPECT_TRUE(frame->dockingPane(CMainFrame::kDomainPadPane)->isHidden());
    EXPECT_FALSE(frame->dockingPane(CMainFrame::kCategoryPane)->isHidden());

    // Applying the stored states keeps what the frame shows.
    frame->ApplyManagerPaneStates();
    EXPECT_FALSE(frame->dockingPane(CMainFrame::kLookupQueuePane)->isHidden());
    EXPECT_TRUE(frame->dockingPane(CMainFrame::kDomainPadPane)->isHidden());
}

TEST_F(ToolWindowsTest, ColourReloadReachesThePaneLists)
{
    // Opens the lookup queue pane, so that there is a list for the new colours to reach.
    trigger(32814);
    CLookupQueueList* queue = frame->lookupQueueList();
    ASSERT_NE(queue, nullptr);
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    frame->RefreshAllViews();
    // Colours are held with blue in the high byte and red in the low one: red 12, green 34, blue
    // 56 becomes 0x563412.
    EXPECT_EQ(queue->evenColours().back(), 0x563412u);
    QApplication::setPalette(before);
}

TEST_F(ToolWindowsTest, CommandWithoutAnEntryAnswersAKeyTheUserGaveIt)
{
    AddDomains(doc(), {QStringLiteral("brand.example")});
    select(QStringLiteral("brand.example"));
    // A shortcut does not trigger a disabled action, so the command states are refreshed for the
    // selected domain before the key is pressed.
    commands().updateAll();
    // As the customisation dialog gives it: a key on a command no menu holds.
    commands().action(32956)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    // Qt answers a shortcut only for an action that belongs to some widget. The command is in no
    // menu, so this has to follow the setting of the key.
    KeyboardShortcuts::MakeReachable(commands(), *frame);
    frame->show();
    // Window shortcuts work only in the active window, so the frame is shown and made active
    // before the key is sent.
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    bool opened = false;
    // Started before the key press, because the viewer opens inside it and keeps it from returning
    // until this timer rejects the dialog.
    QTimer::singleShot(200, frame, [&opened] {
        if (auto* dialog = qobject_cast<CWhoisHistoryDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    QTest::keyClick(frame, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(opened);
}
