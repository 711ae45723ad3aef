// The document's whois and lookup results: storing through the document
// marks the project modified, redraws the row and runs the alert dispatch.

#include "WhoisResultFixture.h"

#include "domaindata/AlertChannels.h"
#include "domaindata/CEventAlertArray.h"
#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"

#include <QTemporaryDir>

#include <vector>

namespace Col = DomainTableColumns;

namespace {

// Stands in for the user interface: it claims a main window and counts the notifications, while
// the other channels do nothing.
class CountingChannels final : public AlertChannels
{
public:
    bool hasMainWindow() const override { return true; }
    void showNotification(const QString&, const QString&, int) override { ++notices; }
    void postToWebScript(const QString&, const QString&) override {}
    QString smtpPassword() const override { return QString(); }
    int notices = 0;
};

// Each test starts with a document that holds one domain, google.com in row 0, and is not marked
// modified. The reader comes from the base fixture and is shared with the document, so a test can
// also look at or clear what it keeps.
class DocumentWhoisResultTest : public WhoisResultFixture
{
protected:
    DocumentWhoisResultTest()
    {
        doc.setWhoisReader(reader);
        doc.setAlertChannels(&channels);
        // The connection has no receiver object, so the lambda runs directly inside the emitting
        // call. A test can therefore check the recorded updates as soon as a document method
        // returns.
        QObject::connect(&doc, &CTarnwickDoc::viewsUpdated,
                         [this](ViewUpdateHint hint, qint64 n) { updates.emplace_back(hint, n); });
        doc.AddDomainWithCategory(QStringLiteral("google.com"), QString());
        doc.domainData().SetFilter(CBINDomainManagerData::AllDomainsFilter());
        // Cleared last, because the setup itself changes the document; a later true then comes
        // from the test's own call.
        doc.SetModifiedFlag(false);
    }
    CDomainManagerData& rows() { return doc.domainData(); }

    CKestravaDoc doc;
    CountingChannels channels;
    std::vector<std::pair<ViewUpdateHint, qint64>> updates;
};

TEST_F(DocumentWhoisResultTest, StoredReplyMarksModifiedRedrawsTheRowAndDispatches)
{
    // Turns the popup on for this test, as the last check counts the notice that goes through the
    // channels.
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Tray Popup"), 1);
    const QString google = QStringLiteral("google.com");
    // A reply for a domain that is not in the table has to be refused without a trace: false, no
    // modified flag and no redraw.
    EXPECT_FALSE(doc.StoreWhoisResult(QStringLiteral("absent.com"), QStringLiteral("x"), {}, 1));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(updates.empty());

    ASSERT_TRUE(doc.StoreWhoisResult(
        google, sample("whois.verisign-grs.com/com/status_registered.txt"), {}, 1));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(updates.size(), 1u);
    // One update for row 0 alone, not a redraw of the whole table.
    EXPECT_EQ(updates[0], std::make_pair(ViewUpdateHint::Row, qint64(0)));
    EXPECT_EQ(doc.GetRawWhoisText(google, 1, false),
              sample("whois.verisign-grs.com/com/status_registered.txt"));

    // A second reply with another expiry: one alert, and the notice asked.
    QString changed = sample("whois.verisign-grs.com/com/status_registered.txt");
    // Only the date text changes, from 2020-09-14 to 2021-09-14, so the rest of the reply cannot
    // account for the alert.
    changed.replace(QStringLiteral("2020-09-14"), QStringLiteral("2021-09-14"));
    ASSERT_TRUE(doc.StoreWhoisResult(google, changed, {}, 1));
    EXPECT_EQ(rows().alerts().GetUnsentCount(), 1);
    EXPECT_EQ(channels.notices, 1);
}

TEST_F(DocumentWhoisResultTest, WriteProtectedRowIsNeitherStoredNorReparsed)
{
    // The flag is set on the table directly, past the document, so the document stays unmodified
    // and the checks below see only what the two refused calls do.
    rows().SetByte(0, Col::WriteProtect, 1);
    EXPECT_FALSE(doc.StoreWhoisResult(QStringLiteral("google.com"), QStringLiteral("x"), {}, 1));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.ReparseWhois(0, QStringLiteral("google.com"), 1));
    EXPECT_TRUE(updates.empty());
}

TEST_F(DocumentWhoisResultTest, ReparseFillsTheColumnsFromTheStoredText)
{
    // The text is put into the cell without going through the document, so nothing is parsed or
    // redrawn yet. The single update and the registrar checked below therefore come from
    // ReparseWhois.
    rows().SetString(0, Col::RegistryWhois,
                     sample("whois.verisign-grs.com/com/status_registered.txt"));
    ASSERT_TRUE(doc.ReparseWhois(0, QStringLiteral("google.com"), 1));
    EXPECT_EQ(rows().GetString(0, Col::Registrar), QStringLiteral("MarkMonitor Inc"));
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(DocumentWhoisResultTest, DisplayTextThatFillsTheTldMarksTheProjectModified)
{
    QString text;
    // Asking for this text is not a pure read: it leaves the document modified, so code that only
    // displays rows can still cause a project to need saving.
    EXPECT_TRUE(doc.GetCellDisplayText(0, QStringLiteral("tld"), text));
    EXPECT_EQ(text, QStringLiteral("com"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetRowState(0, QStringLiteral("#")), -1);
}

TEST_F(DocumentWhoisResultTest, SetDomainValueAddsTheColumnOnlyForAKnownDomain)
{
    const OleVariant profileName = OleVariant::fromString(QStringLiteral("GoDaddy"));
    // The unknown domain comes first on purpose of order: once the second call has added the
    // column, a wrongly added one could no longer be noticed. FindHeading gives -1 while the
    // column is missing.
    EXPECT_FALSE(doc.SetDomainValue(QStringLiteral("absent.com"), Col::ApiProfile, profileName));
    EXPECT_EQ(rows().FindHeading(Col::ApiProfile), -1);
    EXPECT_TRUE(doc.SetDomainValue(QStringLiteral("google.com"), Col::ApiProfile, profileName));
    EXPECT_EQ(doc.GetDomainCell(QStringLiteral("google.com"), Col::ApiProfile),
              QStringLiteral("GoDaddy"));
    EXPECT_TRUE(doc.IsModified());
}

// Once the table is saved its stored reply is read from the file; a reply
// stored after that is compared with it and saved in its turn.
TEST_F(DocumentWhoisResultTest, AReplyStoredAfterASaveIsComparedWithTheSavedOne)
{
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Tray Popup"), 1);
    const QString google = QStringLiteral("google.com");
    const QString first = sample("whois.verisign-grs.com/com/status_registered.txt");
    ASSERT_TRUE(doc.StoreWhoisResult(google, first, {}, 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("domaindata.bin"));
    ASSERT_TRUE(rows().SaveToFile(path));
    const int raw = rows().FindHeading(Col::RegistryWhois);
    // Saving changes the cell in memory too: it now refers to text in the file instead of holding
    // it. GetRawWhoisText must still return the full reply.
    ASSERT_TRUE(rows().GetValueAt(0, raw).isFileText());
    EXPECT_EQ(doc.GetRawWhoisText(google, 1, false), first);

    reader->forgetStoredReplies(); // the reply as it is in the file is read
    QString changed = first;
    changed.replace(QStringLiteral("2020-09-14"), QStringLiteral("2021-09-14"));
    // With the reader's copies gone, the earlier expiry can come only from the saved table, so the
    // one alert shows that the comparison reached it. The new reply then takes the place of the
    // file text in the cell.
    ASSERT_TRUE(doc.StoreWhoisResult(google, changed, {}, 1));
    EXPECT_EQ(rows().alerts().GetUnsentCount(), 1);
    EXPECT_EQ(doc.GetRawWhoisText(google, 1, false), changed);

    ASSERT_TRUE(rows().SaveToFile(path));
    EXPECT_TRUE(rows().GetValueAt(0, raw).isFileText());
    // A second table loads the file, so these checks see what was written and not what the first
    // table still holds in memory.
    CDomainManagerData reopened;
    ASSERT_TRUE(reopened.LoadFromFile(path));
    EXPECT_EQ(reopened.GetString(0, Col::RegistryWhois), changed);
    EXPECT_EQ(reopened.GetString(0, Col::RegistryExpiry), rows().GetString(0, Col::RegistryExpiry));
}

} // namespace

// The replies are kept by the reader, which outlives a project, so starting a new one has to clear
// them explicitly.
TEST_F(DocumentWhoisResultTest, ANewProjectLetsGoOfTheKeptRepliesOfTheOldOne)
{
    // The first store may teach the server its date order, which is not
    // kept; the second is.
    for (int store = 0; store < 2; ++store)
        ASSERT_TRUE(doc.StoreWhoisResult(QStringLiteral("google.com"),
                                         sample("whois.verisign-grs.com/com/status_registered.txt"),
                                         {}, 1));
    // Without this check, a reader that kept nothing at all would also pass the test for 0 below.
    ASSERT_GT(reader->keptReplyCount(), 0);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(reader->keptReplyCount(), 0);
}
