#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "domaindata/CDomainManagerData.h"
#include "foundation/Folders.h"
#include "support/PipeDeadline.h"
#include "support/ScriptedProjectDialogs.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/detail/CDomainPropertyView.h"
#include "views/detail/CKestravaView.h"
#include "views/panes/CDomCatTreeCtrl.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace {

const QString kOwner = QStringLiteral("Owner");
const QString kParked = QStringLiteral("Parked Domains");

/// The category only the project of that name has.
QString ownCategory(const QString& project)
{
    return project + QStringLiteral(" Only");
}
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
    NewProject,   // File > New: a new, empty project "Third" takes its place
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
    case Opener::NewProject:
        return "File > New";
    }
    return "";
}

} // namespace

/// Two saved projects in the real main window: "First" of three domains and
/// "Second" (open) of four. Their SIDs overlap but sit on other rows: the
/// domain of a SID in one project is never the one of its row in the other.
/// In each the second domain is parked, and the first is in a category the
/// other project does not have, at the same place of its category list.
class ProjectChangeFrameTest : public MainFrameFixture
{
protected:
    ProjectChangeFrameTest()
    {
        frame->SetProjectDialogs(&dialogs);
        frame->detailView()->tabControl()->setCurrentWidget(frame->detailView()->detailsPage());
        // "First": a.com, b.com, c.com with the SIDs 2, 3 and 4.
        first = saveProject(QStringLiteral("First"),
                            {QStringLiteral("a.com"), QStringLiteral("b.com"),
                             QStringLiteral("c.com")},
                            1);
        // "Second": w.org, x.org, y.org, z.org with the SIDs 1 to 4.
        second = saveProject(QStringLiteral("Second"),
                             {QStringLiteral("w.org"), QStringLiteral("x.org"),
                              QStringLiteral("y.org"), QStringLiteral("z.org")},
                             0);
        app->AddToRecentFileList(first);
        app->AddToRecentFileList(second);
        openSecond();
    }

    /// A project written by a document of its own, whose SIDs start after
    /// `skipped` domains that were added first and deleted again.
    static QString saveProject(const QString& name, const QStringList& domains, int skipped)
    {
        CKestravaDoc project;
        EXPECT_TRUE(project.NewProject(name, GetDataDirectory()));
        QStringList fillers;
        for (int i = 0; i < skipped; ++i)
            fillers << QStringLiteral("filler%1.net").arg(i);
        AddDomains(project, fillers + domains);
        project.domainData().DeleteDomains(fillers);
        EXPECT_EQ(project.domainData().FindRowBySid(quint32(skipped + 1)), 0);
        EXPECT_TRUE(project.AddCategory(ownCategory(name)));
        project.AddDomainWithCategory(domains.at(0), ownCategory(name));
        project.AddDomainWithCategory(domains.at(1), kParked);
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
        case Opener::NewProject:
            QDir(GetDataDirectory() + QStringLiteral("Third")).removeRecursively();
            dialogs.names.push_back(QStringLiteral("Third"));
            trigger(57600);
            QCoreApplication::processEvents();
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
    // The list selects the row of the same number in the next project
    // ("Last Single Selection"), or none when it has no such row; a domain
    // of the same SID would be another one.
    struct Pick
    {
        int row;              // in "Second"
        const char* expected; // in "First"; "" for no row selected
    };
    for (const Opener opener : {Opener::RecentList, Opener::OpenDialog, Opener::FileBrowsing}) {
        for (const Pick pick : {Pick{1, "b.com"}, Pick{3, ""}}) {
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
            EXPECT_EQ(picked, *pick.expected ? QString::fromLatin1(pick.expected)
                                             : CKestravaDoc::NoDomainSelectedText());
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

TEST_F(ProjectChangeFrameTest, AfterAnotherProjectOpensTheCategoryTreeShowsTheListsGroup)
{
    if (!frame->categoryTree())
        trigger(32812);
    CDomCatTreeCtrl* tree = frame->categoryTree();
    ASSERT_NE(tree, nullptr);
    const auto nodeOf = [tree](const QString& group) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (CDomCatTreeCtrl::GroupNameOf(CDomCatTreeCtrl::ItemData(*it), (*it)->text(0)) ==
                group)
                return *it;
        return nullptr;
    };
    const auto clickNode = [&](const QString& group) {
        QTreeWidgetItem* node = nodeOf(group);
        ASSERT_NE(node, nullptr) << group.toStdString();
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
        QCoreApplication::processEvents();
    };
    const auto shownGroup = [tree] {
        const QTreeWidgetItem* node = tree->currentItem();
        return node ? CDomCatTreeCtrl::GroupNameOf(CDomCatTreeCtrl::ItemData(node), node->text(0))
                    : QString();
    };
    // A category both projects have at the same place, and one whose place
    // holds another category in the next project.
    for (const Opener opener :
         {Opener::RecentList, Opener::OpenDialog, Opener::FileBrowsing, Opener::NewProject}) {
        for (const QString& group : {kParked, ownCategory(QStringLiteral("Second"))}) {
            SCOPED_TRACE(std::string(openerName(opener)) + ", " + group.toStdString());
            doc().SetModifiedFlag(false);
            openSecond();
            clickNode(group);
            ASSERT_EQ(list().GetItemCount(), 1);
            ASSERT_EQ(shownGroup(), group);

            openWith(opener, first);
            const bool created = opener == Opener::NewProject;
            ASSERT_EQ(doc().GetTitle(), created ? QStringLiteral("Third") : QStringLiteral("First"));
            EXPECT_EQ(list().GetItemCount(), created ? 0 : 3);
            EXPECT_EQ(shownGroup(), QStringLiteral("All Domains"));
            if (created)
                continue;
            // The same category of this project is one click away.
            clickNode(kParked);
            EXPECT_EQ(shownGroup(), kParked);
            ASSERT_EQ(list().GetItemCount(), 1);
            EXPECT_EQ(list().GetCellText(0, domainColumn()), QStringLiteral("b.com"));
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
        int row; // picked in "Second" before the command
        std::function<void()> run;
    };
    const Case cases[] = {
        {"New, Cancel at the save question", 0,
         [&] {
             dialogs.names.push_back(QStringLiteral("Third"));
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             trigger(57600);
             QCoreApplication::processEvents();
         }},
        {"New with the open project's own name", 1,
         [&] {
             dialogs.names.push_back(QStringLiteral("second"));
             trigger(57600);
             QCoreApplication::processEvents();
             EXPECT_TRUE(ui.prompter.messages.back().text.contains(
                 QStringLiteral("different from the currently loaded project name")));
         }},
        {"New with a refused name", 2,
         [&] {
             dialogs.names.push_back(QStringLiteral(".."));
             trigger(57600);
             QCoreApplication::processEvents();
             EXPECT_EQ(ui.prompter.messages.back().text,
                       QStringLiteral("Invalid or empty project name"));
         }},
        {"New, dialog cancelled", 3,
         [&] {
             dialogs.names.push_back(std::nullopt);
             trigger(57600);
             QCoreApplication::processEvents();
         }},
        {"the open project's own recent entry", 0, [&] { clickRecentEntry(second); }},
        {"recent entry, Cancel at the save question", 1,
         [&] {
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             clickRecentEntry(first);
         }},
        {"File > Open, Cancel at the save question", 2,
         [&] {
             ui.prompter.answers.push_back(MessageAnswer::Cancel);
             openWith(Opener::OpenDialog, first);
         }},
    };
    QString picked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "Second" with a pick of its own, whatever
        // the case before left.
        doc().SetModifiedFlag(false);
        openSecond();
        QDir(QFileInfo(third).absolutePath()).removeRecursively();
        clickRow(c.row);
        picked = list().GetCellText(c.row, domainColumn());
        ASSERT_FALSE(picked.isEmpty());
        doc().SetModifiedFlag(); // so that the save question is asked
        c.run();
        EXPECT_EQ(doc().GetTitle(), QStringLiteral("Second"));
        EXPECT_FALSE(QFileInfo::exists(third));
        EXPECT_EQ(list().GetSingleSelection(), c.row);
        EXPECT_EQ(frame->captionText(), picked);
        EXPECT_EQ(doc().GetSelectedDomain(), picked);
        EXPECT_EQ(field(QStringLiteral("Domain")), picked);
        EXPECT_EQ(field(kRegistrar), registrarOf(picked));
    }
    typeInto(kOwner, QStringLiteral("Kept Owner"));
    EXPECT_EQ(owners(), QStringList{picked + QStringLiteral("=Kept Owner")});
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

TEST_F(ProjectChangeFrameTest, ADamagedDataFileIsToldOnceAndOpensOnlyWhenTheUserSaysSo)
{
    const QString dataPath = QFileInfo(first).absolutePath() + QStringLiteral("/domaindata.bin");
    const QByteArray intact = [&] {
        QFile file(dataPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(intact.isEmpty());
    // Cut inside the rows: some are read, and the load meets several faults.
    const QByteArray damaged = intact.left(intact.size() - 100);
    const auto writeData = [&](const QByteArray& bytes) {
        QFile file(dataPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    writeData(damaged);
    {
        CDomainManagerData probe;
        probe.LoadFromFile(dataPath);
        ASSERT_GT(probe.GetRowCount(), 0);
        ASSERT_GE(ui.prompter.messages.size(), 2u) << "each fault reports itself";
    }
    writeData(intact);
    for (const Opener opener : {Opener::RecentList, Opener::OpenDialog, Opener::FileBrowsing}) {
        SCOPED_TRACE(openerName(opener));
        doc().SetModifiedFlag(false);
        openSecond();
        clickRow(2);
        const QString picked = listPick();
        writeData(damaged);
        QFile::remove(dataPath + QStringLiteral(".bak"));
        app->AddToRecentFileList(first);
        app->AddToRecentFileList(second);

        // No: the open project stays as it was, and so does the recent list.
        ui.prompter.messages.clear();
        ui.prompter.answers = {MessageAnswer::No};
        openWith(opener, first);
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        const RecordingPrompter::Shown asked = ui.prompter.messages.front();
        EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
        EXPECT_TRUE(asked.text.contains(QDir::toNativeSeparators(dataPath)));
        EXPECT_TRUE(asked.text.contains(QStringLiteral("past its end")));
        EXPECT_TRUE(asked.text.contains(QStringLiteral("faults in all")));
        EXPECT_TRUE(asked.text.contains(QStringLiteral("could be read")));
        EXPECT_TRUE(asked.text.endsWith(QStringLiteral("Open what could be read?")));
        EXPECT_EQ(doc().GetTitle(), QStringLiteral("Second"));
        EXPECT_EQ(doc().GetPathName(), second);
        EXPECT_EQ(list().GetItemCount(), 4);
        EXPECT_EQ(listPick(), picked);
        EXPECT_EQ(field(QStringLiteral("Domain")), picked);
        EXPECT_EQ(field(kRegistrar), registrarOf(picked));
        EXPECT_EQ(app->recentFiles().count(), 2);

        // Yes: what could be read is open, the rows it names, and the
        // damaged file is kept before the first save.
        ui.prompter.messages.clear();
        ui.prompter.answers = {MessageAnswer::Yes};
        openWith(opener, first);
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        ASSERT_EQ(doc().GetTitle(), QStringLiteral("First"));
        const int rows = doc().domainData().GetRowCount();
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, 3);
        EXPECT_EQ(list().GetItemCount(), rows);
        EXPECT_TRUE(ui.prompter.messages.front().text.contains(
            (rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows)) +
            QStringLiteral(" could be read")));
        doc().SetModifiedFlag();
        trigger(57603);
        EXPECT_FALSE(doc().IsModified());
        QFile kept(dataPath + QStringLiteral(".bak"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);

        writeData(intact); // for the next opener
        doc().SetModifiedFlag(false);
    }
}

TEST_F(ProjectChangeFrameTest, ANamedPipeIsNeverWaitedOnAndTheOpenProjectStays)
{
    const QString store = GetDataDirectory();
    struct Case
    {
        const char* name;
        QString project; // the project file chosen
        QString pipe;    // the named pipe in it or beside it
        Opener opener;
    };
    const QString pipeProject = store + QStringLiteral("Pipe/Pipe.Kvsa");
    const QString besideProject = store + QStringLiteral("Beside/Beside.Kvsa");
    const Case cases[] = {
        {"the project file, from the file dialog", pipeProject, pipeProject, Opener::FileBrowsing},
        {"the project file, from the recent list", pipeProject, pipeProject, Opener::RecentList},
        {"the data file beside it", besideProject,
         QFileInfo(besideProject).absolutePath() + QStringLiteral("/domaindata.bin"),
         Opener::FileBrowsing},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipeProject).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(besideProject).absolutePath()));
    ASSERT_TRUE(QFile::copy(first, besideProject));
    clickRow(1);
    const QString picked = listPick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(c.pipe);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.pipe).constData(), 0600), 0);
        app->AddToRecentFileList(c.project);
        app->AddToRecentFileList(second);
        ui.prompter.messages.clear();
        {
            const PipeDeadline deadline(c.pipe, std::chrono::seconds(10));
            openWith(c.opener, c.project);
            EXPECT_FALSE(deadline.fired()) << "the window waited on the pipe";
        }
        EXPECT_EQ(doc().GetTitle(), QStringLiteral("Second"));
        EXPECT_EQ(listPick(), picked);
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_TRUE(ui.prompter.messages.front().text.contains(QDir::toNativeSeparators(c.pipe)));
        EXPECT_TRUE(ui.prompter.messages.front().text.contains(
            QStringLiteral("not a file but a pipe")));
    }
}
