#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "foundation/Folders.h"
#include "support/ScriptedProjectDialogs.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/detail/CDomainPropertyView.h"
#include "views/detail/CKestravaView.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

const QString kOwner = QStringLiteral("Owner");
const QString kRegistrar = QStringLiteral("Registrar");

/// Each domain's own registrar, which the Details grid shows of it.
QString registrarOf(const QString& domain)
{
    return QStringLiteral("Registrar of ") + domain;
}

/// How the user opens another project.
enum class Opener
{
    RecentList,   // clicks its entry in the File menu
    OpenDialog,   // File > Open, then picks it in "Open Project"
    FileBrowsing, // File > Open with full project browsing: the file dialog
};

const char* openerName(Opener opener)
{
    switch (opener) {
    case Opener::RecentList:
        return "recent list";
    case Opener::OpenDialog:
        return "File > Open";
    case Opener::FileBrowsing:
        return "File > Open, file dialog";
    }
    return "";
}

} // namespace

/// Two saved projects whose domains carry the same SIDs, "First" of three
/// and "Second" (open) of four, in the real main window.
class ProjectChangeFrameTest : public MainFrameFixture
{
protected:
    ProjectChangeFrameTest()
    {
        frame->SetProjectDialogs(&dialogs);
        frame->detailView()->tabControl()->setCurrentWidget(frame->detailView()->detailsPage());
        first =
            saveProject(QStringLiteral("First"), {QStringLiteral("a.com"), QStringLiteral("b.com"),
                                                  QStringLiteral("c.com")});
        second = saveProject(QStringLiteral("Second"),
                             {QStringLiteral("w.org"), QStringLiteral("x.org"),
                              QStringLiteral("y.org"), QStringLiteral("z.org")});
        app->AddToRecentFileList(first);
        app->AddToRecentFileList(second);
        openSecond();
    }

    /// A project written by a document of its own, so that its SIDs start
    /// where those of every other such project do.
    static QString saveProject(const QString& name, const QStringList& domains)
    {
        CKestravaDoc project;
        EXPECT_TRUE(project.NewProject(name, GetDataDirectory()));
        AddDomains(project, domains);
        for (const QString& domain : domains)
            project.domainData().SetValue(project.FindDomainRow(domain), kRegistrar,
                                          OleVariant::fromString(registrarOf(domain)));
        EXPECT_TRUE(project.DoFileSave());
        return project.GetPathName();
    }

    void openSecond()
    {
        if (doc().GetPathName() != second)
            clickRecentEntry(second);
        ASSERT_EQ(doc().GetTitle(), QStringLiteral("Second"));
    }

    CDomainListView& list() { return *frame->domainListView(); }
    int domainColumn() { return list().FindColumn(QStringLiteral("Domain")); }

    /// Clicks a row of the list as the user does.
    void clickRow(int row)
    {
        const QRect cell = list().visualRect(list().listModel().index(row, domainColumn()));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell.center());
    }

    /// Opens the File menu and clicks the recent-file entry of `path`.
    void clickRecentEntry(const QString& path)
    {
        commands().updateAll();
        QMenu* file = frame->menuBar()->actions().front()->menu();
        const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        QAction* entry = nullptr;
        for (QAction* action : file->actions())
            if (action->isVisible() && action->text().endsWith(QLatin1Char(' ') + shown))
                entry = action;
        ASSERT_NE(entry, nullptr) << "no recent entry for " << path.toStdString();
        file->popup(frame->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(entry).center());
        QCoreApplication::processEvents();
    }

    /// Opens the project file `path` of the data store the way `opener` says.
    void openWith(Opener opener, const QString& path)
    {
        switch (opener) {
        case Opener::RecentList:
            clickRecentEntry(path);
            break;
        case Opener::OpenDialog: {
            const QString name = QFileInfo(path).completeBaseName();
            dialogs.indexes.push_back(0);
            trigger(57601); // posts the project command
            QCoreApplication::processEvents();
            ASSERT_FALSE(dialogs.shownLists.empty());
            EXPECT_EQ(dialogs.shownLists.back(), QStringList{name});
            break;
        }
        case Opener::FileBrowsing:
            WriteProfileInt(QStringLiteral("Settings"),
                            QStringLiteral("Allow Full Project Browsing"), 1);
            ui.fileDialogs.answers.push_back(path);
            trigger(57601);
            WriteProfileInt(QStringLiteral("Settings"),
                            QStringLiteral("Allow Full Project Browsing"), 0);
            break;
        }
    }

    CXTPPropertyGridEx& grid() { return frame->detailView()->detailsPage()->grid(); }
    QString field(const QString& name) { return grid().FindItem(name)->value(); }
    /// Types a value into a field of the Details grid and presses Enter.
    void typeInto(const QString& name, const QString& text)
    {
        PropertyGridItem* item = grid().FindItem(name);
        ASSERT_TRUE(grid().EditItem(item));
        QApplication::processEvents();
        PropertyGridInplaceEdit* edit = nullptr;
        for (auto* open : grid().tree()->viewport()->findChildren<PropertyGridInplaceEdit*>())
            if (open->isVisible() && open->item() == item)
                edit = open;
        ASSERT_NE(edit, nullptr);
        edit->lineEdit()->setText(text);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    /// The domains of the open project whose owner is set, with it.
    QStringList owners()
    {
        QStringList set;
        const CDomainManagerData& table = doc().domainData();
        for (int row = 0; row < table.GetRowCount(); ++row)
            if (!table.GetString(row, kOwner).isEmpty())
                set << table.GetString(row, QStringLiteral("Domain")) + QLatin1Char('=') +
                           table.GetString(row, kOwner);
        return set;
    }
    /// The domain the list selects, as the caption names it.
    QString listPick()
    {
        const int row = list().GetSingleSelection();
        return row < 0 ? CKestravaDoc::NoDomainSelectedText()
                       : list().GetCellText(row, domainColumn());
    }

    ScriptedProjectDialogs dialogs;
    QString first;
    QString second;
};

TEST_F(ProjectChangeFrameTest, AfterAnotherProjectOpensTheDetailsShowAndEditWhatTheListSelects)
{
    struct Pick
    {
        int row; // in "Second"; the fourth has no row of that number in "First"
    };
    for (const Opener opener : {Opener::RecentList, Opener::OpenDialog, Opener::FileBrowsing}) {
        for (const Pick pick : {Pick{1}, Pick{3}}) {
            SCOPED_TRACE(std::string(openerName(opener)) + ", row " + std::to_string(pick.row));
            openSecond();
            clickRow(pick.row);
            ASSERT_EQ(frame->captionText(), list().GetCellText(pick.row, domainColumn()));
            ASSERT_EQ(field(QStringLiteral("Domain")), frame->captionText());

            openWith(opener, first);
            ASSERT_EQ(doc().GetTitle(), QStringLiteral("First"));
            EXPECT_EQ(frame->windowTitle().section(QLatin1Char(' '), 0, 0),
                      QStringLiteral("First"));
            const QString picked = listPick();
            EXPECT_EQ(frame->captionText(), picked);
            if (list().GetSingleSelection() >= 0) {
                EXPECT_EQ(field(QStringLiteral("Domain")), picked);
                EXPECT_EQ(field(kRegistrar), registrarOf(picked));
            } else {
                // No domain of the project is shown.
                EXPECT_EQ(doc().FindDomainRow(field(QStringLiteral("Domain"))), -1);
                EXPECT_TRUE(field(kRegistrar).isEmpty());
            }

            // An edit lands on the row the list selects, or nowhere.
            typeInto(kOwner, QStringLiteral("Edited Owner"));
            const QStringList expected = list().GetSingleSelection() >= 0
                                             ? QStringList{picked + QStringLiteral("=Edited Owner")}
                                             : QStringList();
            EXPECT_EQ(owners(), expected);
            doc().SetModifiedFlag(false); // the next switch asks nothing
        }
    }
}

TEST_F(ProjectChangeFrameTest, ANewProjectShowsNoDomainOfTheOneBefore)
{
    clickRow(1);
    ASSERT_EQ(field(QStringLiteral("Domain")), QStringLiteral("x.org"));
    dialogs.names.push_back(QStringLiteral("Third"));
    trigger(57600);
    QCoreApplication::processEvents();
    ASSERT_EQ(doc().GetTitle(), QStringLiteral("Third"));
    EXPECT_EQ(list().GetSelectedCount(), 0);
    EXPECT_EQ(frame->captionText(), CKestravaDoc::NoDomainSelectedText());
    EXPECT_EQ(doc().FindDomainRow(field(QStringLiteral("Domain"))), -1);
    EXPECT_TRUE(field(kRegistrar).isEmpty());
    // Rows added later are not picked by the former project's selection.
    AddDomains(doc(), {QStringLiteral("m.net"), QStringLiteral("n.net"), QStringLiteral("o.net")});
    EXPECT_EQ(list().GetSelectedCount(), 0);
    EXPECT_TRUE(field(kRegistrar).isEmpty());
}

TEST_F(ProjectChangeFrameTest, ACommandThatOpensNothingKeepsThePickAndTheDetails)
{
    const QString third = GetDataDirectory() + QStringLiteral("Third/Third.Kvsa");
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"New, Cancel at the save question",
         [&] {
             dialogs.names.push_back(QStringLiteral("Third"));
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             trigger(57600);
             QCoreApplication::processEvents();
         }},
        {"New with the open project's own name",
         [&] {
             dialogs.names.push_back(QStringLiteral("second"));
             trigger(57600);
             QCoreApplication::processEvents();
             EXPECT_TRUE(ui.prompter.messages.back().text.contains(
                 QStringLiteral("different from the currently loaded project name")));
         }},
        {"New with a refused name",
         [&] {
             dialogs.names.push_back(QStringLiteral(".."));
             trigger(57600);
             QCoreApplication::processEvents();
             EXPECT_EQ(ui.prompter.messages.back().text,
                       QStringLiteral("Invalid or empty project name"));
         }},
        {"New, dialog cancelled",
         [&] {
             dialogs.names.push_back(std::nullopt);
             trigger(57600);
             QCoreApplication::processEvents();
         }},
        {"the open project's own recent entry", [&] { clickRecentEntry(second); }},
        {"recent entry, Cancel at the save question",
         [&] {
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             clickRecentEntry(first);
         }},
        {"File > Open, Cancel at the save question",
         [&] {
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             openWith(Opener::OpenDialog, first);
         }},
    };
    clickRow(2);
    const QString picked = list().GetCellText(2, domainColumn());
    ASSERT_EQ(picked, QStringLiteral("y.org"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc().SetModifiedFlag(); // so that the save question is asked
        c.run();
        EXPECT_EQ(doc().GetTitle(), QStringLiteral("Second"));
        EXPECT_FALSE(QFileInfo::exists(third));
        EXPECT_EQ(list().GetSingleSelection(), 2);
        EXPECT_EQ(frame->captionText(), picked);
        EXPECT_EQ(doc().GetSelectedDomain(), picked);
        EXPECT_EQ(field(QStringLiteral("Domain")), picked);
        EXPECT_EQ(field(kRegistrar), registrarOf(picked));
    }
    typeInto(kOwner, QStringLiteral("Kept Owner"));
    EXPECT_EQ(owners(), QStringList{QStringLiteral("y.org=Kept Owner")});
}

TEST_F(ProjectChangeFrameTest, ADamagedProjectLeavesTheOpenOneOpenAndSaysWhy)
{
    const QByteArray intact = [this] {
        QFile file(first);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(intact.isEmpty());
    struct Damage
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Damage damages[] = {
        {"cut short", intact.left(intact.size() / 2), "cut short"},
        {"garbage", QByteArray("%PDF-1.4 this is something else entirely\n"), "cut short"},
        {"zero bytes", QByteArray(), "the file is empty"},
    };
    clickRow(1);
    const QString picked = list().GetCellText(1, domainColumn());
    const QString title = frame->windowTitle();
    for (const Opener opener : {Opener::RecentList, Opener::OpenDialog, Opener::FileBrowsing}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(openerName(opener)) + ", " + damage.name);
            {
                QFile file(first);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(damage.bytes), damage.bytes.size());
            }
            app->AddToRecentFileList(first);
            app->AddToRecentFileList(second);
            ui.prompter.messages.clear();
            doc().SetModifiedFlag(false);

            openWith(opener, first);
            EXPECT_EQ(doc().GetTitle(), QStringLiteral("Second"));
            EXPECT_EQ(doc().GetPathName(), second);
            EXPECT_EQ(frame->windowTitle(), title);
            EXPECT_EQ(list().GetItemCount(), 4);
            EXPECT_EQ(list().GetCellText(0, domainColumn()), QStringLiteral("w.org"));
            EXPECT_EQ(list().GetSingleSelection(), 1);
            EXPECT_EQ(frame->captionText(), picked);
            EXPECT_EQ(field(QStringLiteral("Domain")), picked);
            EXPECT_EQ(field(kRegistrar), registrarOf(picked));

            ASSERT_EQ(ui.prompter.messages.size(), 1u);
            const QString message = ui.prompter.messages.front().text;
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(first))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(damage.reason))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("removed from the list of recent")));
            // The broken entry is gone from the File menu; the open project's stays.
            EXPECT_EQ(app->recentFiles().count(), 1);
            EXPECT_EQ(QFileInfo(app->recentFiles().at(0)), QFileInfo(second));
        }
    }
}
