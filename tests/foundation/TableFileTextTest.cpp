// Long texts that a loaded table leaves in its file: read back on demand,
// carried over by a save, and a file changed underneath noticed.

#include "TableTestSupport.h"

#include "foundation/ArchiveWriter.h"
#include "foundation/TableFileSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

const QString kName = QStringLiteral("Domain");
const QString kShort = QStringLiteral("Status");
const QString kReply = QStringLiteral("Raw Whois");

// A reply of about 1.6 KB with text outside Latin-1 and a surrogate pair.
QString longText(int seed, int length = 800)
{
    QString text =
        QStringLiteral("Domain Name: D%1.COM\r\nRegistrant: Zoë Ünal €\U0001F600\r\n").arg(seed);
    while (text.size() < length)
        text += QStringLiteral("NOTICE: line %1 of the legal notice.\r\n").arg(text.size());
    text.truncate(length);
    return text;
}

void fillTable(CGenericTableData& table, int rows)
{
    for (int r = 0; r < rows; ++r) {
        table.SetString(r, kName, QStringLiteral("d%1.com").arg(r));
        table.SetString(r, kShort, QStringLiteral("active"));
        table.SetString(r, kReply, longText(r));
        table.SetInt(r, QStringLiteral("Ttl"), 3600 + r);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

class TableFileText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("domaindata.bin"));
        fillTable(original, 3);
        ASSERT_TRUE(original.SaveToFile(path));
    }

    // The messages shown so far, once the queued ones have been delivered.
    QStringList shown()
    {
        QCoreApplication::processEvents();
        QStringList texts;
        for (const auto& m : fakes.prompter.messages)
            texts << m.text;
        return texts;
    }

    // A save after the loaded file was lost: every row kept, every reply
    // empty, the user told once.
    void expectSavedWithoutReplies(const QString& saved, int rows)
    {
        CGenericTableData reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(saved));
        ASSERT_EQ(reloaded.GetRowCount(), rows);
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(reloaded.GetString(r, kName), QStringLiteral("d%1.com").arg(r));
            EXPECT_EQ(reloaded.GetString(r, kReply), QString());
        }
        EXPECT_EQ(shown().size(), 1);
    }

    ScopedUiFakes fakes;
    QTemporaryDir dir;
    QString path;
    CGenericTableData original;
};

TEST_F(TableFileText, LongTextsStayInTheFileAndReadBackEqual)
{
    CGenericTableData table;
    table.SetString(0, kName, QString(512, QLatin1Char('a')));  // 1024 bytes: read at once
    table.SetString(0, kReply, QString(513, QLatin1Char('b'))); // 1026 bytes: left in the file
    ASSERT_TRUE(table.SaveToFile(path));

    CGenericTableData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_FALSE(loaded.GetValueAt(0, 0).isFileText());
    EXPECT_TRUE(loaded.GetValueAt(0, 1).isFileText());
    EXPECT_EQ(loaded.GetValueAt(0, 1).vt(), VT_BSTR);
    EXPECT_EQ(loaded.GetString(0, kReply), QString(513, QLatin1Char('b')));
    expectSameTable(loaded, table);

    CGenericTableData replies;
    ASSERT_TRUE(replies.LoadFromFile(path));
    ASSERT_TRUE(replies.LoadFromFile(path)); // a second load drops the first file's cells
    fillTable(table, 3);
    ASSERT_TRUE(table.SaveToFile(path));
    ASSERT_TRUE(replies.LoadFromFile(path));
    expectSameTable(replies, table);
    const int reply = replies.FindHeading(kReply);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const OleVariant& cell = replies.GetValueAt(r, reply);
        EXPECT_TRUE(cell.isFileText());
        EXPECT_EQ(cell.textValue(), longText(r));
        EXPECT_TRUE(cell == OleVariant::fromString(longText(r)));
        EXPECT_TRUE(OleVariant::fromString(longText(r)) == cell);
        EXPECT_FALSE(cell == OleVariant::fromString(longText(r + 1)));
        EXPECT_EQ(replies.FindRow(kReply, OleVariant::fromString(longText(r))), r);
    }
    // A copy outlives the table and still reads its text.
    OleVariant kept = replies.GetValueAt(2, reply);
    replies.RemoveAll(true);
    EXPECT_EQ(kept.textValue(), longText(2));

    CGenericTableData sorted;
    ASSERT_TRUE(sorted.LoadFromFile(path));
    sorted.SortByColumn(kReply, false);
    EXPECT_EQ(sorted.GetString(0, kReply), longText(2));
    EXPECT_TRUE(shown().isEmpty());
}

// A file of many megabytes is read ahead on another thread into the bulk
// memory of the load; short texts of every length cross its blocks.
TEST_F(TableFileText, ALargeFileLoadsAndSavesAsASmallOneDoes)
{
    CGenericTableData table;
    for (int r = 0; r < 7000; ++r) {
        table.SetString(r, kName, QString(r % 400 + 1, QChar(u'a' + r % 26)));
        table.SetString(r, kShort, QStringLiteral("Zoë € %1").arg(r));
        table.SetString(r, kReply, longText(r, 1200));
        table.SetInt(r, QStringLiteral("Ttl"), r);
    }
    ASSERT_TRUE(table.SaveToFile(path));
    const QByteArray saved = fileBytes(path);
    ASSERT_GT(saved.size(), 16 * 1024 * 1024);

    CGenericTableData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    expectSameTable(loaded, table);
    const QString again = dir.filePath(QStringLiteral("again.bin"));
    ASSERT_TRUE(loaded.SaveToFile(again));
    EXPECT_TRUE(fileBytes(again) == saved);
    EXPECT_TRUE(shown().isEmpty());
}

// Saves of a loaded file of many read-ahead windows, over itself and to
// another file: the copied pages of the file read from are handed back as
// the save goes, and nothing of the file changes. Rows in another order
// than the file's copy their texts out of order and keep them all.
TEST_F(TableFileText, ALargeFileSavedAgainAndAgainKeepsItsBytesAndTexts)
{
    CGenericTableData table;
    for (int r = 0; r < 7000; ++r) {
        table.SetString(r, kName, QStringLiteral("d%1.com").arg(r));
        // Every thousandth reply is copied straight, not through a window.
        table.SetString(r, kReply, longText(r, r % 1000 == 1 ? 300000 : 1200));
    }
    ASSERT_TRUE(table.SaveToFile(path));
    const QByteArray saved = fileBytes(path);
    ASSERT_GT(saved.size(), 16 * 1024 * 1024);

    CGenericTableData loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    for (const QString& target : {path, path, other, other}) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(loaded.SaveToFile(target));
        EXPECT_TRUE(fileBytes(target) == saved);
        const TableFileSource* source = loaded.GetValueAt(0, 1).fileSource();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->path(), target);
        expectSameTable(loaded, table);
    }

    // Rows in the reverse order of the file copy its texts backwards.
    CGenericTableData reversed;
    for (int r = 0; r < loaded.GetRowCount(); ++r) {
        const int from = loaded.GetRowCount() - 1 - r;
        reversed.SetValue(r, kName, loaded.GetValue(from, kName));
        reversed.SetValue(r, kReply, loaded.GetValue(from, kReply));
    }
    ASSERT_TRUE(reversed.SaveToFile(path));
    CGenericTableData reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    ASSERT_EQ(reloaded.GetRowCount(), table.GetRowCount());
    for (int r = 0; r < reloaded.GetRowCount(); ++r)
        EXPECT_EQ(reloaded.GetString(r, kReply),
                  table.GetString(table.GetRowCount() - 1 - r, kReply));
    EXPECT_TRUE(shown().isEmpty());
}

// Short Latin-1 texts of a loaded row share one block that the row owns.
TEST_F(TableFileText, ShortTextsOfALoadedRowOutliveChangesToTheirRow)
{
    CGenericTableData table;
    const QStringList texts = {QStringLiteral("Zoë"), QString(), QStringLiteral("5 €"),
                               QStringLiteral("ns1.example")};
    for (qsizetype c = 0; c < texts.size(); ++c)
        table.SetString(0, QStringLiteral("C%1").arg(c), texts[c]);
    ASSERT_TRUE(table.SaveToFile(path));

    auto loaded = std::make_unique<CGenericTableData>();
    ASSERT_TRUE(loaded->LoadFromFile(path));
    expectSameTable(*loaded, table);
    OleVariant kept = loaded->GetValueAt(0, 3);
    OleVariant moved = OleVariant(loaded->GetValueAt(0, 0));
    // A new column grows the row's cells; an overwritten cell leaves the rest.
    loaded->SetString(0, QStringLiteral("Added"), QStringLiteral("x"));
    loaded->SetValueAt(0, 2, OleVariant::fromString(QStringLiteral("changed")));
    EXPECT_EQ(loaded->GetString(0, QStringLiteral("C0")), texts[0]);
    EXPECT_EQ(loaded->GetString(0, QStringLiteral("C3")), texts[3]);
    EXPECT_EQ(loaded->GetString(0, QStringLiteral("C2")), QStringLiteral("changed"));
    EXPECT_TRUE(loaded->GetValueAt(0, 0) == OleVariant::fromString(texts[0]));
    EXPECT_EQ(loaded->FindRowByString(QStringLiteral("C3"), texts[3]), 0);
    loaded.reset();
    EXPECT_EQ(kept.textValue(), texts[3]);
    EXPECT_EQ(moved.textValue(), texts[0]);
}

TEST_F(TableFileText, SavingCopiesTheTextsAndPointsAtTheNewFile)
{
    const QByteArray before = fileBytes(path);
    CGenericTableData table;
    ASSERT_TRUE(table.LoadFromFile(path));
    const TableFileSource* loadedFrom = table.GetValueAt(0, 2).fileSource();

    // Saved over itself: the same bytes, and the texts now read the new file.
    ASSERT_TRUE(table.SaveToFile(path));
    EXPECT_EQ(fileBytes(path), before);
    const TableFileSource* savedTo = table.GetValueAt(0, 2).fileSource();
    ASSERT_NE(savedTo, nullptr);
    EXPECT_NE(savedTo, loadedFrom);
    expectSameTable(table, original);

    // Saved elsewhere, the first file may go: nothing reads it any more.
    const QString other = dir.filePath(QStringLiteral("copy.bin"));
    table.SetString(1, kShort, QStringLiteral("expired"));
    ASSERT_TRUE(table.SaveToFile(other));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(writeFile(path, QByteArray("gone")));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table.GetString(r, kReply), longText(r));
    EXPECT_EQ(table.GetValueAt(0, 2).fileSource()->path(), other);

    CGenericTableData reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(other));
    expectSameTable(reloaded, table);
    EXPECT_TRUE(shown().isEmpty());
}

// Another program changes the file while the table is open.
TEST_F(TableFileText, AFileChangedUnderneathIsToldAndTheLoadedRowsKept)
{
    const QByteArray bytes = fileBytes(path);
    CGenericTableData other;
    fillTable(other, 1);
    other.SetString(0, kReply, longText(9, 2000));
    const QString otherPath = dir.filePath(QStringLiteral("other.bin"));
    ASSERT_TRUE(other.SaveToFile(otherPath));

    struct Case
    {
        const char* name;
        std::function<bool()> change;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"cut in the middle", [&] { return QFile::resize(path, bytes.size() / 2); }, true},
        {"cut by a few bytes", [&] { return QFile::resize(path, bytes.size() - 3); }, true},
        {"rewritten in place", [&] { return writeFile(path, fileBytes(otherPath)); }, true},
        // A file renamed over the path leaves the open one readable and whole.
        {"replaced by a rename",
         [&] { return QFile::remove(path) && QFile::copy(otherPath, path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, bytes));
        fakes.prompter.messages.clear();
        CGenericTableData table;
        ASSERT_TRUE(table.LoadFromFile(path));
        EXPECT_EQ(table.GetString(0, kReply), longText(0)); // read before the change
        ASSERT_TRUE(c.change());

        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(table.GetString(r, kName), QStringLiteral("d%1.com").arg(r));
            EXPECT_EQ(table.GetString(r, kReply), c.lost ? QString() : longText(r));
        }
        ASSERT_EQ(table.GetRowCount(), 3);
        const QStringList messages = shown();
        if (!c.lost) {
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1) << "told once, however many texts were asked for";
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(messages[0].contains(QStringLiteral("changed or cut by another program")));

        // What was loaded can still be saved; the lost texts are written empty.
        table.SetString(1, kShort, QStringLiteral("edited"));
        ASSERT_TRUE(table.SaveToFile(path));
        CGenericTableData reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(path));
        ASSERT_EQ(reloaded.GetRowCount(), 3);
        EXPECT_EQ(reloaded.GetString(1, kShort), QStringLiteral("edited"));
        EXPECT_EQ(reloaded.GetString(2, kName), QStringLiteral("d2.com"));
        EXPECT_EQ(reloaded.GetValueAt(2, reloaded.FindHeading(kReply)).vt(), VT_BSTR);
        EXPECT_EQ(reloaded.GetString(2, kReply), QString());
        EXPECT_EQ(shown().size(), 1);
    }
}

// Every cut of a file keeps its complete rows, their long texts readable.
TEST_F(TableFileText, EveryCutOfAFileLoadsItsCompleteRows)
{
    const QByteArray bytes = fileBytes(path);
    std::vector<qsizetype> ends;
    for (int k = 1; k <= 3; ++k) {
        CGenericTableData prefix;
        fillTable(prefix, k);
        ends.push_back(saveBytes(prefix).size());
    }
    CGenericTableData headingsOnly;
    fillTable(headingsOnly, 1);
    headingsOnly.RemoveAll(false);
    const qsizetype headingsEnd = saveBytes(headingsOnly).size() - 4;
    const QString cutPath = dir.filePath(QStringLiteral("cut.bin"));
    // Every cut near a row's end, and every eleventh elsewhere (each cut is a
    // file written and loaded).
    const auto nearRowEnd = [&](qsizetype cut) {
        return std::any_of(ends.begin(), ends.end(),
                           [cut](qsizetype end) { return cut > end - 24 && cut < end + 24; });
    };
    for (qsizetype cut = headingsEnd; cut < bytes.size(); ++cut) {
        if (cut % 11 != 0 && !nearRowEnd(cut))
            continue;
        SCOPED_TRACE(cut);
        ASSERT_TRUE(writeFile(cutPath, bytes.left(cut)));
        CGenericTableData table;
        const TableLoadResult result = table.LoadFromFile(cutPath);
        EXPECT_TRUE(result);
        int complete = 0;
        while (complete < 3 && ends[static_cast<size_t>(complete)] <= cut)
            ++complete;
        ASSERT_GE(table.GetRowCount(), complete);
        ASSERT_LE(table.GetRowCount(), complete + 1);
        for (int r = 0; r < complete; ++r)
            expectSameRow(table.row(r), original.row(r));
    }
}

} // namespace

// Changes its loaded file once every row is written, as another program may
// while a save copies texts from it.
class ChangedWhileSaving final : public CGenericTableData
{
public:
    using CGenericTableData::Serialize;
    void Serialize(ArchiveWriter& ar) override
    {
        CGenericTableData::Serialize(ar);
        if (afterRows)
            std::exchange(afterRows, nullptr)();
    }
    std::function<void()> afterRows;
};

// The copied texts may be another file's bytes: the save is written again,
// with the texts the file lost empty, instead of keeping what was copied.
TEST_F(TableFileText, AFileChangedDuringASaveIsSavedAgainWithoutItsTexts)
{
    CGenericTableData other;
    fillTable(other, 1);
    other.SetString(0, kReply, longText(9, 2000));
    const QString otherPath = dir.filePath(QStringLiteral("other.bin"));
    ASSERT_TRUE(other.SaveToFile(otherPath));

    ChangedWhileSaving table;
    ASSERT_TRUE(table.LoadFromFile(path));
    table.afterRows = [&] { ASSERT_TRUE(writeFile(path, fileBytes(otherPath))); };
    const QString saved = dir.filePath(QStringLiteral("saved.bin"));
    ASSERT_TRUE(table.SaveToFile(saved));
    expectSavedWithoutReplies(saved, 3);
}

// Writes the rows as the table does, with a hook before the second.
class CutWhileSaving final : public CGenericTableData
{
public:
    using CGenericTableData::Serialize;
    void Serialize(ArchiveWriter& ar) override
    {
        headings().Serialize(ar);
        ar.writeDword(static_cast<quint32>(GetRowCount()));
        for (int r = 0; r < GetRowCount(); ++r) {
            if (r == 1 && beforeSecondRow)
                std::exchange(beforeSecondRow, nullptr)();
            ar.writeObjectHeader(CGenericDataRow::kClass);
            row(r).Serialize(ar);
        }
    }
    std::function<void()> beforeSecondRow;
};

// Texts this long are copied one by one: a cut between two copies fails a
// read, and the save is written again with the texts the file lost empty.
TEST_F(TableFileText, AFileCutDuringASaveIsSavedAgainWithoutItsTexts)
{
    CGenericTableData large;
    fillTable(large, 2);
    for (int r = 0; r < 2; ++r)
        large.SetString(r, kReply, longText(r, 200 * 1024));
    ASSERT_TRUE(large.SaveToFile(path));

    CutWhileSaving table;
    ASSERT_TRUE(table.LoadFromFile(path));
    table.beforeSecondRow = [&] {
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1024), 0);
    };
    const QString saved = dir.filePath(QStringLiteral("saved.bin"));
    ASSERT_TRUE(table.SaveToFile(saved));
    expectSavedWithoutReplies(saved, 2);
}

namespace {

// The replies of a table that was never loaded, held in memory until saved.
class TextsSavedFromMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("domaindata.bin"));
        fillTable(table, 3);
        table.SetString(0, kShort, QStringLiteral("Zoë"));    // Latin-1
        table.SetString(1, kShort, QStringLiteral("5 € due")); // beyond Latin-1
        table.SetString(2, kShort, QString());
        fillTable(expected, 3);
        for (int r = 0; r < 3; ++r)
            expected.SetValue(r, kShort, table.GetValue(r, kShort));
    }

    const OleVariant& reply(const CGenericTableData& t, int row) const
    {
        return t.GetValueAt(row, t.FindHeading(kReply));
    }

    QStringList shown()
    {
        QCoreApplication::processEvents();
        QStringList texts;
        for (const auto& m : fakes.prompter.messages)
            texts << m.text;
        return texts;
    }

    void expectRepliesInMemory()
    {
        for (int r = 0; r < table.GetRowCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_FALSE(reply(table, r).isFileText());
        }
        expectSameTable(table, expected);
    }

    void expectRepliesReadFrom(const QString& file)
    {
        for (int r = 0; r < table.GetRowCount(); ++r) {
            SCOPED_TRACE(r);
            const OleVariant& cell = reply(table, r);
            ASSERT_TRUE(cell.isFileText());
            EXPECT_EQ(cell.fileSource()->path(), file);
        }
        expectSameTable(table, expected);
        CGenericTableData reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(file));
        expectSameTable(reloaded, expected);
    }

    ScopedUiFakes fakes;
    QTemporaryDir dir;
    QString path;
    CGenericTableData table;
    CGenericTableData expected;
};

// Once saved, the replies are read from the file as after an open, and the
// rows stay as they were to everything that reads them.
TEST_F(TextsSavedFromMemory, ASaveLeavesTheRepliesInTheFile)
{
    ASSERT_TRUE(table.SaveToFile(path));
    expectRepliesReadFrom(path);
    // The short texts are kept as a load keeps them: the Latin-1 ones in
    // their row's block.
    const int status = table.FindHeading(kShort);
    EXPECT_TRUE(table.GetValueAt(0, status).isRowText());
    EXPECT_TRUE(table.GetValueAt(0, table.FindHeading(kName)).isRowText());
    EXPECT_FALSE(table.GetValueAt(1, status).isRowText());
    const OleVariant copied = table.GetValueAt(0, status);

    // Changed after the save, a row takes its new texts and the next save
    // writes and points at them too.
    table.SetString(1, kReply, longText(7));
    table.SetString(2, kShort, QStringLiteral("expired"));
    table.SetString(3, kName, QStringLiteral("d3.com"));
    table.SetString(3, kReply, longText(3, 2000));
    expected.SetString(1, kReply, longText(7));
    expected.SetString(2, kShort, QStringLiteral("expired"));
    expected.SetString(3, kName, QStringLiteral("d3.com"));
    expected.SetString(3, kReply, longText(3, 2000));
    EXPECT_FALSE(reply(table, 1).isFileText());
    expectSameTable(table, expected);
    ASSERT_TRUE(table.SaveToFile(path));
    expectRepliesReadFrom(path);
    EXPECT_EQ(copied.textValue(), QStringLiteral("Zoë"));
    EXPECT_TRUE(shown().isEmpty());
}

// The save puts a new file in the old one's place; what still reads the
// old file (a copy of a cell, another table opened from it) keeps reading it.
TEST_F(TextsSavedFromMemory, TextsOfTheFileASaveReplacedStillRead)
{
    ASSERT_TRUE(table.SaveToFile(path));
    const OleVariant kept = reply(table, 0);
    CGenericTableData opened;
    ASSERT_TRUE(opened.LoadFromFile(path));

    table.SetString(0, kReply, longText(5));
    expected.SetString(0, kReply, longText(5));
    ASSERT_TRUE(table.SaveToFile(path));
    expectRepliesReadFrom(path);
    EXPECT_NE(reply(table, 1).fileSource(), kept.fileSource());
    EXPECT_EQ(kept.textValue(), longText(0));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(opened.GetString(r, kReply), longText(r));
    EXPECT_TRUE(shown().isEmpty());
}

} // namespace

// Writes the rows, then fails as a full disk would.
class FailsAfterTheRows final : public CGenericTableData
{
public:
    using CGenericTableData::Serialize;
    void Serialize(ArchiveWriter& ar) override
    {
        CGenericTableData::Serialize(ar);
        ar.flush();
        if (failing)
            throw ArchiveFileError(ar.fileName());
    }
    bool failing = true;
};

// A save that fails changes nothing: the replies stay in memory, readable,
// and the file it was to replace stays as it was.
TEST_F(TextsSavedFromMemory, ASaveThatFailsLeavesTheRepliesInMemory)
{
    FailsAfterTheRows failing;
    fillTable(failing, 3);
    CGenericTableData written;
    fillTable(written, 1);
    ASSERT_TRUE(written.SaveToFile(path));
    const QByteArray before = fileBytes(path);

    EXPECT_FALSE(failing.SaveToFile(path));
    EXPECT_FALSE(table.SaveToFile(dir.filePath(QStringLiteral("no such folder/domaindata.bin"))));
    EXPECT_TRUE(fileBytes(path) == before);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(reply(failing, r).isFileText());
        EXPECT_EQ(failing.GetString(r, kReply), longText(r));
    }
    expectRepliesInMemory();

    failing.failing = false;
    ASSERT_TRUE(failing.SaveToFile(path));
    EXPECT_TRUE(reply(failing, 2).isFileText());
    EXPECT_EQ(failing.GetString(2, kReply), longText(2));
    EXPECT_TRUE(shown().isEmpty());
}
