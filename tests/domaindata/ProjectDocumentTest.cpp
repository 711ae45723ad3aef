/*
 * Runs project documents through creating, opening, saving, renaming and shutdown on real files
 * below store, and checks the state in memory as well as the bytes on disk. Answers to message
 * boxes are queued in ui.prompter before the call that asks, and the messages shown are read back
 * afterwards; frame records what the document asks of its window. Write failures are mostly
 * provoked by putting a folder where a file belongs. A document holds its project until it is
 * destroyed or lets it go, so a project that another document opens later is first set up in an
 * inner scope.
 */
#include "DocumentTestSupport.h"

#include "domaindata/IgnoredSiteIps.h"
#include "domaindata/ProjectLock.h"
#include "domaindata/StringListFile.h"
#include "platform/WriteFailureSignals.h"
#include "support/ChildTestProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <sys/resource.h>

namespace {

// Adds the names as one batch: the last argument is 1 for the opening call, 0 for a name and 2 for
// the closing call. The two outer calls carry no name and add no row, so two names give a row
// count of 2.
void AddNames(CKestravaDoc& doc, const QStringList& names)
{
    doc.AddDomain(QString(), 0, QString(), 1);
    for (const QString& name : names)
        doc.AddDomain(name, 0, QString(), 0);
    doc.AddDomain(QString(), 0, QString(), 2);
}

// Reads the names back in row order, so comparing the result with a list checks order as well as
// content.
QStringList Domains(const CKestravaDoc& doc)
{
    QStringList names;
    for (int r = 0; r < doc.domainData().GetRowCount(); ++r)
        names << doc.domainData().GetString(r, QStringLiteral("Domain"));
    return names;
}

} // namespace

TEST_F(DocumentTest, NewProjectWritesTheProjectFileAndDataFiles)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
    const QString path = store + QStringLiteral("shop/shop.Kvsa");
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("shop"));
    EXPECT_FALSE(doc.IsModified());
    // The project file is four archive strings in a fixed order: signature, data store, project
    // name and extra text. Comparing whole files also catches stray bytes after the last string.
    EXPECT_EQ(readBytes(path), archiveText(QStringLiteral("TWPF.V.FF.01")) + archiveText(store) +
                                   archiveText(QStringLiteral("shop")) + archiveText(QString()));
    EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral("shop/domaindata.bin")));
    EXPECT_EQ(readBytes(store + QStringLiteral("shop/domainfinder.bin")), QByteArray(4, '\0'));
    EXPECT_EQ(frame.recentFiles.last(), path);
    // The hint is searched for in the whole list because the frame may receive others before or
    // after it.
    EXPECT_NE(std::find(frame.hints.begin(), frame.hints.end(), 130), frame.hints.end());
}

TEST_F(DocumentTest, OpensAProjectFileWrittenElsewhereAndKeepsItsExtraText)
{
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("shop")));
    const QString path = store + QStringLiteral("shop/shop.Kvsa");
    ASSERT_TRUE(QFile::copy(DocumentFixture("shop.Kvsa"), path));
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.OpenProjectByName(QStringLiteral("shop"), store));
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("shop"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("shop"));
    EXPECT_EQ(doc.extraText(), QStringLiteral("kept"));
    EXPECT_EQ(doc.signature(), QStringLiteral("TWPF.V.FF.01"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Current project")),
              QStringLiteral("shop"));
    EXPECT_EQ(frame.recentFiles.last(), path);

    // Saving writes the header anew with the present store and name, while the extra text read
    // from the file has to come through unchanged. A save that rebuilt the header from the
    // document's own fields alone would lose it.
    ASSERT_TRUE(doc.DoSave(path, true));
    EXPECT_EQ(readBytes(path), archiveText(QStringLiteral("TWPF.V.FF.01")) + archiveText(store) +
                                   archiveText(QStringLiteral("shop")) +
                                   archiveText(QStringLiteral("kept")));
}

TEST_F(DocumentTest, StoredProjectNameIsUsedOnlyWhenItIsOnePathComponent)
{
    // A project name becomes a folder and a file name, so the empty name, the two dot names, both
    // kinds of slash and an embedded NUL are refused. The NUL is joined on as a QChar so that it
    // is part of the string's length. A space inside a name is fine.
    const QString bad[] = {QString(),
                           QStringLiteral("."),
                           QStringLiteral(".."),
                           QStringLiteral("../evil"),
                           QStringLiteral("a\\b"),
                           QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")};
    for (const QString& name : bad)
        EXPECT_FALSE(CTarnwickDoc::IsSafeProjectName(name)) << name.toStdString();
    EXPECT_TRUE(CTarnwickDoc::IsSafeProjectName(QStringLiteral("my shop")));

    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("escape")));
    ASSERT_TRUE(
        QFile::copy(DocumentFixture("escape.Kvsa"), store + QStringLiteral("escape/escape.Kvsa")));
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.OpenProjectByName(QStringLiteral("escape"), store));
    // The name has to match the folder and file that were opened, whatever text the project file
    // stores as its name.
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("escape"));
    // An unusable name yields an empty path, and asking for the path must not create a folder
    // outside the store as a side effect.
    EXPECT_TRUE(doc.GetProjectFilePath(QStringLiteral("../evil"), store, false).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataStore.path() + QStringLiteral("/../evil")));
}

TEST_F(DocumentTest, ProjectThatCannotBeReadLeavesTheOpenProjectAsItWas)
{
    // This document stays open with unsaved rows and a selection through all the cases, so
    // anything a failed open changes too early shows up in the checks below.
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
    AddNames(doc, {QStringLiteral("a.com"), QStringLiteral("b.com")});
    doc.SetSelectedDomain(QStringLiteral("b.com"));
    const QString openPath = doc.GetPathName();
    {
        // The inner scope ends this document before the cases run. While it lived, its hold on the
        // project would make the open fail for a different reason than the damaged file.
        CKestravaDoc other(&frame);
        ASSERT_TRUE(other.NewProject(QStringLiteral("broken"), store));
        AddNames(other, {QStringLiteral("x.com")});
        ASSERT_TRUE(other.DoFileSave());
    }
    const QString folder = store + QStringLiteral("broken/");
    const QString projectFile = folder + QStringLiteral("broken.Kvsa");
    const QString dataFile = folder + QStringLiteral("domaindata.bin");
    const QByteArray header = readBytes(projectFile);
    ViewUpdates updates(doc);
    int replaced = 0;
    QObject::connect(&doc, &CTarnwickDoc::projectReplaced, [&replaced] { ++replaced; });

    struct Case
    {
        const char* name;
        QByteArray projectBytes;
        bool dataFileIsAFolder;
        const char* reason; // in the message, with the file it concerns
        const char* file;
    };
    // The first three cases damage the project file itself; the last leaves it intact and makes
    // the data file unreadable. That last one fails later in the load, after the header has been
    // accepted, and must still leave the open project alone.
    const Case cases[] = {
        {"cut short", QByteArray(header).left(header.size() - 5), false, "cut short",
         "broken.Kvsa"},
        {"garbage", QByteArray("this is no project file at all"), false, "cut short",
         "broken.Kvsa"},
        {"zero bytes", QByteArray(), false, "the file is empty", "broken.Kvsa"},
        {"data file unreadable", header, true, "", "domaindata.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(projectFile, c.projectBytes));
        if (c.dataFileIsAFolder) {
            // The file has to go first, since a folder cannot be created under a name that a file
            // already has.
            ASSERT_TRUE(QFile::remove(dataFile));
            ASSERT_TRUE(QDir().mkpath(dataFile));
        }
        ui.prompter.messages.clear();
        frame.unreadable.clear();
        updates.seen.clear();
        doc.SetModifiedFlag();
        // "No" at the save question: the switch fails, the changes stay unsaved.
        ui.prompter.answers.push_back(MessageAnswer::No);
        EXPECT_FALSE(doc.OpenAfterSaveQuestion(projectFile));
        // Answering No clears the modified flag when SaveModified is called by itself, as
        // SaveQuestionAnswers shows. When the open then fails, the flag must be set again, or the
        // unsaved rows could later be dropped without a question.
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetProjectName(), QStringLiteral("shop"));
        EXPECT_EQ(doc.GetTitle(), QStringLiteral("shop"));
        EXPECT_EQ(doc.GetPathName(), openPath);
        EXPECT_EQ(Domains(doc), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com")}));
        EXPECT_EQ(doc.GetSelectedDomain(), QStringLiteral("b.com"));
        // Neither the views nor the listeners of projectReplaced may hear of a failed switch, so
        // the new project has to be read completely before it takes the place of the open one.
        EXPECT_TRUE(updates.seen.empty());
        EXPECT_EQ(replaced, 0);
        // The frame is given the project file even when the data file is the one that could not be
        // read; only the message names the file at fault.
        EXPECT_EQ(frame.unreadable, QStringList{projectFile});
        ASSERT_EQ(ui.prompter.messages.size(), 2u); // the save question, then why
        const QString message = ui.prompter.messages.back().text;
        EXPECT_TRUE(message.contains(QLatin1String(c.file))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("The open project stays as it was.")));
        if (c.dataFileIsAFolder) {
            ASSERT_TRUE(QDir(dataFile).removeRecursively());
        }
    }
}

TEST_F(DocumentTest, CreateSaveSaveAsAndOpenRoundTrip)
{
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
        AddNames(doc, {QStringLiteral("a.com"), QStringLiteral("b.com")});
        // Finder names are added in the same bracketed way as in AddNames, here written out: 1
        // opens the batch, 0 adds x.com, 2 closes it. Only x.com is expected in the entries later.
        doc.AddFinderDomain(QString(), 1);
        doc.AddFinderDomain(QStringLiteral("x.com"), 0);
        doc.AddFinderDomain(QString(), 2);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.DoFileSave());
        EXPECT_FALSE(doc.IsModified());
        // After a save under a new name the document belongs to the copy: its name and path move
        // to shop2, and the files of shop stay behind for the last check of this test.
        ASSERT_TRUE(doc.SaveProjectAs(QStringLiteral("shop2"), store));
        EXPECT_EQ(doc.GetProjectName(), QStringLiteral("shop2"));
        EXPECT_EQ(doc.GetPathName(), store + QStringLiteral("shop2/shop2.Kvsa"));
    }
    CKestravaDoc reader(&frame);
    ViewUpdates updates(reader);
    ASSERT_TRUE(reader.OpenProjectByName(QStringLiteral("shop2"), store));
    EXPECT_EQ(Domains(reader), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com")}));
    EXPECT_EQ(reader.finderData().entries(), QStringList{QStringLiteral("x.com")});
    EXPECT_FALSE(reader.IsModified());
    ASSERT_FALSE(updates.seen.empty());
    // Only the last update is checked: whatever smaller hints come during the load, the views must
    // end with a full refresh.
    EXPECT_EQ(updates.seen.back().first, ViewUpdateHint::All);
    // The first project is still there, unchanged.
    ASSERT_TRUE(reader.OpenProjectByName(QStringLiteral("shop"), store));
    EXPECT_EQ(reader.domainData().GetRowCount(), 2);
}

TEST_F(DocumentTest, MissingDomainDataGivesAnEmptyTableAndStopsLookups)
{
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    }
    ASSERT_TRUE(QFile::remove(store + QStringLiteral("p/domaindata.bin")));
    ASSERT_TRUE(QFile::remove(store + QStringLiteral("p/domainfinder.bin")));
    // QFile::copy does not overwrite an existing file, which is why the finder file was removed
    // just above.
    ASSERT_TRUE(QFile::copy(DocumentFixture("domainfinder-two.bin"),
                            store + QStringLiteral("p/domainfinder.bin")));

    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("other"), store));
    AddNames(doc, {QStringLiteral("a.com")});
    // Taking a category away makes this project differ from the defaults, so the later comparison
    // shows that opening p resets the categories instead of carrying these over.
    doc.domainData().categories().removeLast();
    // With the changes saved, the switch to p asks no save question, and the check for no messages
    // at the end can hold.
    ASSERT_TRUE(doc.DoFileSave());
    // Makes the frame report a waiting lookup. Results still on their way belong to the old table,
    // so the document has to ask for a stop before it changes projects.
    frame.lookupQueued = true;
    ASSERT_TRUE(doc.OpenProjectByName(QStringLiteral("p"), store));
    EXPECT_GE(frame.stopRequests, 1);
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("p"));
    EXPECT_EQ(doc.domainData().GetRowCount(), 0);
    EXPECT_EQ(doc.domainData().categories(), CBINDomainManagerData::DefaultCategories());
    // Without domain data the finder list stays empty too, although a finder file with content was
    // copied in. A missing table counts as an empty project, not as damage, so the user sees no
    // message.
    EXPECT_EQ(doc.finderData().GetSize(), 0);
    EXPECT_TRUE(ui.prompter.messages.empty());
}

TEST_F(DocumentTest, DamagedDomainDataIsReportedAndKeptBeforeTheFirstSave)
{
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
        AddNames(doc, {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
        ASSERT_TRUE(doc.DoFileSave());
    }
    const QString dataPath = store + QStringLiteral("p/domaindata.bin");
    const QByteArray good = readBytes(dataPath);
    struct Case
    {
        const char* name;
        QByteArray damaged;
    };
    // Covers a table that breaks off after some content and one that is wrong from the start. The
    // length 11 is given because the text contains zero bytes, at which a plain C string would
    // end: 4 bytes and the 7 letters of garbage.
    const Case cases[] = {
        {"cut inside the rows", good.left(good.size() - 12)},
        {"not a table at all", QByteArray("\x05\x00\x00\x00garbage", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(dataPath, c.damaged));
        // The previous case leaves its own backup behind, which would otherwise be mistaken for
        // the one this case should make.
        QFile::remove(dataPath + QStringLiteral(".bak"));
        ui.prompter.messages.clear();
        ui.prompter.answers = {MessageAnswer::Yes}; // open what could be read
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.OpenProjectByName(QStringLiteral("p"), store));
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_TRUE(messageShownContaining(QStringLiteral("domaindata.bin.bak")));
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.DoFileSave());
        // The backup holds the damaged bytes exactly as they were found, so rows that could not be
        // read are not lost when the save writes the table anew.
        EXPECT_EQ(readBytes(dataPath + QStringLiteral(".bak")), c.damaged);
        EXPECT_NE(readBytes(dataPath), c.damaged);
        // Only the first save keeps the original.
        ASSERT_TRUE(writeBytes(dataPath + QStringLiteral(".bak"), QByteArray("x")));
        // The planted x would be replaced if this second save made a backup again. By now the data
        // file holds the reduced table, and copying that would destroy the only original.
        ASSERT_TRUE(doc.DoSave(doc.GetPathName(), true));
        EXPECT_EQ(readBytes(dataPath + QStringLiteral(".bak")), QByteArray("x"));
    }
}

TEST_F(DocumentTest, FailedSaveKeepsModifiedAndNamesTheFile)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    AddNames(doc, {QStringLiteral("a.com")});
    struct Case
    {
        const char* file;
    };
    const Case cases[] = {{"domaindata.bin"}, {"domainfinder.bin"}, {"p.Kvsa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString blocked = store + QStringLiteral("p/") + QLatin1String(c.file);
        ASSERT_TRUE(QFile::remove(blocked));
        // A folder under the file's name makes writing that one file fail while the other two can
        // still be written, so each case tests a failure at a different step of the save.
        ASSERT_TRUE(QDir().mkpath(blocked));
        ui.prompter.messages.clear();
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.DoSave(doc.GetPathName(), true));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(messageShownContaining(QStringLiteral("Error saving file.")));
        EXPECT_TRUE(messageShownContaining(QLatin1String(c.file)));
        ASSERT_TRUE(QDir(blocked).removeRecursively());
        // With the obstacle gone the same document must save normally, which also puts the file
        // back for the cases that follow.
        ASSERT_TRUE(doc.DoSave(doc.GetPathName(), true));
    }
}

// Started under a file-size limit (`ulimit -f`), the program lives through a
// save that would pass it.
TEST_F(DocumentTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheSavedProject)
{
    // The size limit applies to a whole process, so the work is done in a child and the other
    // tests keep their normal limit. The text must match the name of the test below, or the child
    // runs something else.
    ChildTestProcess copy(QStringLiteral("DocumentTest.SavingUnderAFileSizeLimit"));
    ASSERT_TRUE(copy.start());
    EXPECT_TRUE(copy.passed());
}

TEST_F(DocumentTest, SavingUnderAFileSizeLimit)
{
    if (!ChildTestProcess::isChild())
        GTEST_SKIP() << "runs only in the process started by "
                        "ASaveBeyondTheFileSizeLimitFailsAndKeepsTheSavedProject";
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. The
    // signal has to be dealt with before the limit is set, so that the write returns an error the
    // save can report.
    WriteFailureSignals::ignore();
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    AddNames(doc, {QStringLiteral("a.com")});
    ASSERT_TRUE(doc.DoFileSave());
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString data = store + QStringLiteral("p/domaindata.bin");
    const QByteArray saved = bytesOf(data);
    // bytesOf gives an empty array when the file cannot be opened. Without this check the
    // comparison at the end could match two failed reads.
    ASSERT_FALSE(saved.isEmpty());
    QStringList more;
    // The names run from 9 characters (name0.com) to 12 (name4999.com), 58890 together, against
    // the 4096 bytes that the limit leaves above the saved file.
    for (int i = 0; i < 5000; ++i)
        more << QStringLiteral("name%1.com").arg(i);
    AddNames(doc, more);

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again after the save without special rights.
    limit.rlim_cur = rlim_t(saved.size()) + 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ui.prompter.messages.clear();
    EXPECT_FALSE(doc.DoFileSave());
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messageShownContaining(QStringLiteral("Error saving file.")));
    // The earlier file must survive byte for byte, so a save may not truncate it before the new
    // content is completely written.
    EXPECT_EQ(bytesOf(data), saved);
}

TEST_F(DocumentTest, NewProjectStopsWhenTheSaveQuestionIsCancelledOrTheSaveFails)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    AddNames(doc, {QStringLiteral("a.com")});

    // Cancel has to stop the call before anything happens: the open project keeps its row and no
    // project file for q appears.
    ui.prompter.answers.push_back(MessageAnswer::Cancel);
    EXPECT_FALSE(doc.NewProject(QStringLiteral("q"), store));
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("p"));
    EXPECT_EQ(doc.domainData().GetRowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(store + QStringLiteral("q/q.Kvsa")));

    const QString blocked = store + QStringLiteral("p/domaindata.bin");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // Here the user agrees to save, but the folder blocks the data file. Going on to q would throw
    // away the row that was just not saved, so the failed save stops the call as Cancel does.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    EXPECT_FALSE(doc.NewProject(QStringLiteral("q"), store));
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("p"));
    EXPECT_EQ(doc.domainData().GetRowCount(), 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, NewProjectWithTheOpenNameIsRefused)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
    AddNames(doc, {QStringLiteral("a.com")});
    // The name differs from the open one only in case and still counts as the same project.
    // Creating it would replace the open project's data, so it is refused with the row and the
    // modified flag kept.
    EXPECT_FALSE(doc.NewProject(QStringLiteral("SHOP"), store));
    EXPECT_TRUE(messageShownContaining(QStringLiteral(
        "Please specify a name that is different from the currently loaded project name.")));
    EXPECT_EQ(doc.domainData().GetRowCount(), 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, SaveAsOntoTheOpenProjectSavesAndReportsTheResult)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    AddNames(doc, {QStringLiteral("a.com")});
    // P matches the open p without regard to case, so this is an ordinary save in place: the name
    // keeps its old spelling and no second folder is expected. The result is that of the save, as
    // the blocked attempt below shows.
    EXPECT_TRUE(doc.SaveProjectAs(QStringLiteral("P"), store));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("p"));
    {
        // The open project is kept from a second document; the save wrote
        // its data file.
        CKestravaDoc reader;
        EXPECT_FALSE(reader.OpenProjectByName(QStringLiteral("p"), store));
        EXPECT_GT(QFileInfo(store + QStringLiteral("p/domaindata.bin")).size(), 0);
    }

    const QString blocked = store + QStringLiteral("p/domaindata.bin");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.SaveProjectAs(QStringLiteral("p"), store));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, ANewDocumentHasNoProjectNameAndSavesThroughTheFrame)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("Untitled"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(doc.GetPathName().isEmpty());

    // Sets what the frame's save dialog returns. An unnamed project has no path to write to, so
    // DoFileSave hands over to the frame and passes its answer on.
    frame.saveAsAnswer = true;
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(frame.saveAsRequests, 1);
    // A document without a frame has nobody to ask for a name, so its save fails rather than
    // choosing a place by itself.
    CKestravaDoc headless;
    EXPECT_FALSE(headless.DoFileSave());

    // Saving the unnamed project as "q" copies nothing and names it.
    ASSERT_TRUE(doc.SaveProjectAs(QStringLiteral("q"), store));
    EXPECT_EQ(doc.GetProjectName(), QStringLiteral("q"));
    // A project file that was deleted goes to the frame's dialog too.
    ASSERT_TRUE(QFile::remove(doc.GetPathName()));
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(frame.saveAsRequests, 2);
}

TEST_F(DocumentTest, SaveQuestionAnswers)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("p"), store));
    // An unmodified document may be closed without a question, so the call succeeds and shows
    // nothing.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.prompter.messages.empty());

    struct Case
    {
        MessageAnswer answer;
        bool result;
        bool modifiedAfter;
    };
    // The result says whether the caller may go on, not whether anything was saved: No lets it
    // continue and drops the flag, Cancel stops it and keeps the flag, Yes continues once the save
    // has worked.
    const Case cases[] = {
        {MessageAnswer::No, true, false},
        {MessageAnswer::Cancel, false, true},
        {MessageAnswer::Yes, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        doc.SetModifiedFlag();
        ui.prompter.answers.push_back(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.result);
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
        EXPECT_EQ(ui.prompter.messages.back().text, QStringLiteral("Save changes to p?"));
    }
}

TEST_F(DocumentTest, ProjectInfoEscapesTheName)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(doc.NewProject(QStringLiteral("a<b> & c"), store));
    AddNames(doc, {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // The name is placed inside markup, so its special characters must be escaped, each once: a<b>
    // & c becomes a&lt;b&gt; &amp; c. Escaping the ampersand after the angle brackets would turn
    // &lt; into &amp;lt;.
    EXPECT_EQ(doc.GetProjectInfoMarkup(),
              QStringLiteral("<TextBlock>Name: <Bold>a&lt;b&gt; &amp; c</Bold><LineBreak/>"
                             "Domains: <Bold>2</Bold><LineBreak/></TextBlock>"));
}

TEST_F(DocumentTest, DataStoreListsRoundTripThroughTheStoreTheyCameFrom)
{
    ASSERT_TRUE(SaveStringListFile(
        store + QStringLiteral("domainpad.bin"),
        {QStringLiteral("b.com"), QStringLiteral("A.com"), QStringLiteral("a.com")}));
    QTemporaryDir otherStore;
    {
        CKestravaDoc doc(&frame);
        // Loading sorts the list and drops names that differ only in case, so b.com, A.com, a.com
        // become two entries. Which spelling of a.com stays is left open, hence the toLower below.
        ASSERT_EQ(doc.domainPad().size(), 2);
        EXPECT_EQ(doc.domainPad().at(0).toLower(), QStringLiteral("a.com"));
        EXPECT_EQ(doc.domainPad().at(1), QStringLiteral("b.com"));
        doc.taggedList() = {QStringLiteral("t.com")};
        IgnoredSiteIps::replace({QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2")});
        // The user picks another data store while the program runs.
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"),
                           otherStore.path());
        // The lists go back to the store they were read from, not to the one the setting names by
        // now. Otherwise the lists of one store would overwrite those of the other.
        EXPECT_TRUE(doc.Shutdown());
    }
    EXPECT_TRUE(QDir(otherStore.path()).isEmpty());
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
    // The ignored addresses are shared by the whole process. Emptying them here proves that the
    // next document loads them from disk, and the same call at the end keeps them out of later
    // tests.
    IgnoredSiteIps::replace({});
    CKestravaDoc doc(&frame);
    EXPECT_EQ(doc.domainPad().size(), 2);
    EXPECT_EQ(doc.taggedList(), QStringList{QStringLiteral("t.com")});
    EXPECT_EQ(*IgnoredSiteIps::snapshot(),
              (QStringList{QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2")}));
    IgnoredSiteIps::replace({});
}

TEST_F(DocumentTest, ShutdownReportsADataStoreListThatCannotBeWritten)
{
    CKestravaDoc doc(&frame);
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("siteips.bin")));
    EXPECT_FALSE(doc.Shutdown());
    EXPECT_TRUE(messageShownContaining(QStringLiteral("siteips.bin")));
    // One list that cannot be written must not keep the others from being saved.
    EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral("domainpad.bin")));
}

TEST_F(DocumentTest, IgnoredSiteIpsSnapshotOutlivesAReplacement)
{
    IgnoredSiteIps::replace({QStringLiteral("192.0.2.9")});
    // A snapshot keeps the list it was taken from, so a reader can go through it while another
    // list is put in place; only a new snapshot sees the change.
    const auto held = IgnoredSiteIps::snapshot();
    IgnoredSiteIps::replace({});
    EXPECT_EQ(*held, QStringList{QStringLiteral("192.0.2.9")});
    EXPECT_TRUE(IgnoredSiteIps::snapshot()->isEmpty());
}

TEST_F(DocumentTest, OpenProjectIsLeftAloneByASecondDocument)
{
    const QString path = store + QStringLiteral("shop/shop.Kvsa");
    CKestravaDoc first(&frame);
    ASSERT_TRUE(first.NewProject(QStringLiteral("shop"), store));
    AddNames(first, {QStringLiteral("kept.com")});

    CKestravaDoc second(&frame);
    EXPECT_FALSE(second.OpenDocumentFile(path));
    EXPECT_EQ(second.GetTitle(), CTarnwickDoc::UntitledName());
    EXPECT_TRUE(messageShownContaining(QStringLiteral("is open in another Kestrava window")));
    // Neither a new project nor a save under that name may overwrite it.
    EXPECT_FALSE(second.NewProject(QStringLiteral("shop"), store));
    EXPECT_FALSE(second.SaveProjectAs(QStringLiteral("shop"), store));
    // The refused attempts must not have disturbed the first document's hold or its files. This
    // save also puts kept.com on disk, where the second document reads it below.
    EXPECT_TRUE(first.DoSave(path, true));

    first.OnNewDocument(); // the first lets the project go
    ASSERT_TRUE(second.OpenDocumentFile(path));
    EXPECT_EQ(Domains(second), QStringList{QStringLiteral("kept.com")});
}

TEST_F(DocumentTest, LockOfAProcessThatIsGoneIsTakenOver)
{
    const QString path = store + QStringLiteral("shop/shop.Kvsa");
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
    }
    // A lock file as a crashed Kestrava leaves it: written by a process
    // that has ended since.
    const QString lockPath = store + QStringLiteral("shop/") + ProjectLock::FileName();
    QByteArray contents;
    {
        QLockFile probe(lockPath);
        // A real lock file serves as the template, so its format is the one QLockFile expects. It
        // is read while the lock is held, because QLockFile removes the file on unlocking.
        ASSERT_TRUE(probe.tryLock(0));
        contents = readBytes(lockPath);
    }
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    // The id is read while the process object still knows it; once the process has finished,
    // processId gives 0.
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // The first line of the lock file is the process id, so everything up to the first line break
    // is replaced with the id of the ended process. The remaining lines still name this machine,
    // which lets QLockFile look the id up and find the lock stale.
    contents.replace(0, contents.indexOf('\n'), QByteArray::number(pid));
    ASSERT_TRUE(writeBytes(lockPath, contents));

    CKestravaDoc doc(&frame);
    EXPECT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_FALSE(messageShownContaining(QStringLiteral("another Kestrava window")));
}
