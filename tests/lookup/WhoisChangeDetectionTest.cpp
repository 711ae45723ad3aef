// A reply that replaces an earlier one of the same kind: the change lines,
// the pending alert and the change log.

#include "WhoisResultFixture.h"

#include "domaindata/CEventAlertArray.h"
#include "foundation/DateHelpers.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace Col = DomainTableColumns;

namespace {

using Reply = SmallReply;

/// Lets the process write files only up to a size while it lives: a write
/// beyond stops there or fails, as on a full disk.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and leaves the hard one, so the old value can be set again
    // without special rights. The limit holds for the whole process: any file it writes meanwhile
    // is bound by it, not just the change log.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Past the limit the system would end the process with a signal.
        struct sigaction ignore
        {
        };
        // With the signal ignored, a write beyond the limit returns an error instead, which the
        // code under test can report.
        ignore.sa_handler = SIG_IGN;
        EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &m_action), 0);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_limit), 0);
        // Changed as a copy, because m_limit has to keep the values the destructor puts back.
        rlimit limit = m_limit;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // A copy would restore the old limit when it goes, while the first object is still meant to
    // hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // The limit goes back before the signal action. The other way round, a write between the two
    // calls could still end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        ::sigaction(SIGXFSZ, &m_action, nullptr);
    }

private:
    rlimit m_limit{};
    struct sigaction m_action
    {
    };
};

// Keeps one domain row into which the tests store pairs of replies; the alert made by the second
// reply is what they compare.
class WhoisChangeDetectionTest : public WhoisResultFixture
{
protected:
    WhoisChangeDetectionTest()
    {
        useTestTld();
        row = addDomain("example.test");
    }

    /// Stores both replies; the alert text the second one made ("" when none).
    QString alertAfter(const Reply& before, const Reply& after)
    {
        // Alerts pile up over several calls in one test, so the new one is found by its index:
        // with 3 before, it is number 3 of 4.
        const int alerts = table.alerts().count();
        table.SetString(row, Col::RegistryWhois, QString()); // a first reply again
        store.StoreWhoisText(row, before.text(), {}, 1);
        EXPECT_EQ(table.alerts().count(), alerts) << "the first reply makes no alert";
        fakes.clock.advanceMinutes(60);
        store.StoreWhoisText(row, after.text(), {}, 1);
        // Exactly one new alert is returned as text. Should a reply make two, the check below
        // fails instead of one of them being dropped silently.
        if (table.alerts().count() == alerts + 1)
            return table.alerts().at(alerts).GetText();
        EXPECT_EQ(table.alerts().count(), alerts);
        return QString();
    }

    // Reads the lookup time from the row, so it has to be called after the second reply was
    // stored; before that the cell does not yet belong to the alert.
    QString heading() const
    {
        return QStringLiteral("Domain: example.test, Lookup: ") + cell(row, Col::Lookedup) +
               QStringLiteral("\r\n");
    }

    int row = -1;
};

TEST_F(WhoisChangeDetectionTest, ChangeLinesOfTwoReplies)
{
    // Formatted by the program's own helper, so the expected lines hold under whatever locale the
    // test runs.
    const QString expiry = FormatDate(OleDateTime(2030, 1, 2));
    struct Case
    {
        const char* name;
        // Left empty, a reply has the fixture's standard values; a case names only the fields in
        // which it differs.
        Reply before;
        Reply after;
        QString lines; // "" for no alert
    };
    // Each differing field adds one line, in a fixed order: registrar, status, expiry. Name
    // servers are compared without regard to their order, but a change of letter case counts. A
    // missing date is shown as "-", and one missing in both replies is no change.
    const Case cases[] = {
        {"identical", {}, {}, {}},
        {"registrar",
         {},
         {.registrar = "Registrar B"},
         QStringLiteral("Registrars Different (Old:Registrar A, New:Registrar B)\r\n")},
        {"status",
         {},
         {.status = "clientHold"},
         QStringLiteral("Status Different (Old:ok, New:clientHold)\r\n")},
        {"name servers in another order",
         {},
         {.nameServers = "ns2.example.net ns1.example.net"},
         {}},
        {"name server in capitals",
         {},
         {.nameServers = "NS1.example.net ns2.example.net"},
         QStringLiteral("Name Servers Different\r\n")},
        {"expiry gone",
         {},
         {.expiry = ""},
         QStringLiteral("Expiry Different (Old:") + expiry + QStringLiteral(", New:-)\r\n")},
        {"expiry missing in both", {.expiry = ""}, {.expiry = ""}, {}},
        {"several, in test order",
         {},
         {.registrar = "Registrar B", .expiry = "", .status = "x"},
         QStringLiteral("Registrars Different (Old:Registrar A, New:Registrar B)\r\n"
                        "Status Different (Old:ok, New:x)\r\n"
                        "Expiry Different (Old:") +
             expiry + QStringLiteral(", New:-)\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString alert = alertAfter(c.before, c.after);
        // An alert is the heading, the change lines and one blank line; without change lines there
        // is no alert at all, not even a heading.
        EXPECT_EQ(alert,
                  c.lines.isEmpty() ? QString() : heading() + c.lines + QStringLiteral("\r\n"));
    }
}

TEST_F(WhoisChangeDetectionTest, DatesOfChangeLinesKeepTheirCentury)
{
    // A default-constructed QLocale is the current default, kept here so that the end of the test
    // can put it back for the tests that follow.
    const QLocale saved;
    // With two-digit years, 31.12.2299 and 31.12.1999 would both end in 99, and the line would
    // show the same date twice.
    const struct
    {
        QLocale locale;
        const char* before;
        const char* after;
        QString line;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "2028-01-05", "2029-06-30",
         QStringLiteral("Expiry Different (Old:1/5/2028, New:6/30/2029)\r\n")},
        {QLocale(QLocale::German, QLocale::Germany), "2299-12-31", "1999-12-31",
         QStringLiteral("Expiry Different (Old:31.12.2299, New:31.12.1999)\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Has to be set before the replies are stored, since the alert text is made during the
        // second store.
        QLocale::setDefault(c.locale);
        const QString alert = alertAfter({.expiry = c.before}, {.expiry = c.after});
        EXPECT_EQ(alert, heading() + c.line + QStringLiteral("\r\n"));
    }
    QLocale::setDefault(saved);
}

TEST_F(WhoisChangeDetectionTest, SearchTextIsFoundInEveryNewReplyThatHoldsIt)
{
    // The setting is split at "|" and each part is trimmed. "ok" is the standard status and so
    // occurs in the replies, but a part of two letters is ignored.
    WriteProfileString(QStringLiteral("Alert Settings"), QStringLiteral("Whois Search Text"),
                       QStringLiteral(" ok | Pending Delete "));
    const Reply plain;
    const Reply flagged{.extra = "Remark: PENDING DELETE soon\r\n"};
    EXPECT_EQ(alertAfter(plain, plain), QString()) << "the two-letter part never matches";
    // Both replies are the same, so no change line can arise: the search looks at the new reply
    // alone. Letter case is ignored, and the alert quotes the setting's spelling, not the reply's.
    const QString alert = alertAfter(flagged, flagged);
    EXPECT_EQ(alert, heading() + QStringLiteral(
                                     "Search Token Found in Raw Whois (Pending Delete)\r\n\r\n"));
}

TEST_F(WhoisChangeDetectionTest, ANewSearchTextCountsFromTheNextReply)
{
    const Reply flagged{.extra = "Remark: PENDING DELETE soon\r\n"};
    const auto searchFor = [](const char* text) {
        WriteProfileString(QStringLiteral("Alert Settings"), QStringLiteral("Whois Search Text"),
                           QLatin1String(text));
    };
    searchFor("Pending Delete");
    EXPECT_TRUE(alertAfter(flagged, flagged).contains(QStringLiteral("(Pending Delete)")));
    // The same reply holds both texts, so an old search text kept from the last store would show
    // up here by its name.
    searchFor("Remark");
    EXPECT_TRUE(alertAfter(flagged, flagged).contains(QStringLiteral("(Remark)")));
    // An empty setting must switch the search off; as a text to look for, it would be found in
    // every reply.
    searchFor("");
    EXPECT_EQ(alertAfter(flagged, flagged), QString());
}

// Each case appends "a", disturbs the file or its folder, and appends "bcd". The bytes then found
// at the path show whether the second line went to the file now standing there rather than to one
// still held open, and whether the byte order mark was written just where a log starts empty.
TEST_F(WhoisChangeDetectionTest, ChangeLogFollowsItsFileAndFolder)
{
    // Low byte first, then a zero byte, which is right for ASCII text only: "ab" becomes 61 00 62
    // 00.
    const auto utf16 = [](const char* text) {
        QByteArray bytes;
        for (const char* c = text; *c; ++c)
            bytes.append(*c).append('\0');
        return bytes;
    };
    const QByteArray mark("\xFF\xFE", 2);
    const auto logFolder = [] { return QFileInfo(DomainChangeLog::path()).absolutePath(); };
    const auto logSize = [] { return rlim_t(QFileInfo(DomainChangeLog::path()).size()); };
    // Renaming over the log swaps the file behind the path in one step, while a handle opened
    // earlier stays on the old one. The system call is used because QFile::rename refuses a target
    // that exists.
    const auto replaceLog = [](const QByteArray& bytes) {
        const QString path = DomainChangeLog::path();
        QFile other(path + QStringLiteral(".new"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        ASSERT_EQ(other.write(bytes), bytes.size());
        other.close();
        ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(),
                           QFile::encodeName(path).constData()),
                  0);
    };
    // Another writer (another running copy of the program, say) that had
    // the log open before this program's line: its lines raise no event.
    QFile other;
    const auto otherAdds = [&](const char* text) {
        ASSERT_EQ(other.write(utf16(text)), qint64(2 * std::strlen(text)));
        // Without the flush the text could stay in this object's buffer and reach the file only
        // after the program's next line.
        ASSERT_TRUE(other.flush());
    };
    // Lives outside the cases because a limit set in the step between the lines must still hold
    // while "bcd" is written.
    std::optional<FileSizeLimit> full;
    struct Case
    {
        const char* name;
        std::function<void()> between; // right after the line "a"
        // False where the append has to report failure; the log must then be left as it was before
        // that line.
        bool written;                  // the line "bcd" is
        QByteArray atPath;
    };
    const Case cases[] = {
        {"nothing", [] {}, true, mark + utf16("abcd")},
        {"another program added a line", [&] { otherAdds("X"); }, true, mark + utf16("aXbcd")},
        {"log emptied in place",
         [] {
             // The file stays the same one and only its length drops to zero, so a handle held
             // open remains valid but the mark is gone and must be written again.
             ASSERT_EQ(::truncate(QFile::encodeName(DomainChangeLog::path()).constData(), 0), 0);
         },
         true, mark + utf16("bcd")},
        {"log emptied by another program",
         [] {
             QFile same(DomainChangeLog::path());
             ASSERT_TRUE(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         true, mark + utf16("bcd")},
        {"log removed", [] { QFile::remove(DomainChangeLog::path()); }, true, mark + utf16("bcd")},
        {"log deleted and made again",
         [] {
             // The path exists again straight away, but names another file; checking only whether
             // it exists would miss the change.
             ASSERT_TRUE(QFile::remove(DomainChangeLog::path()));
             QFile made(DomainChangeLog::path());
             ASSERT_TRUE(made.open(QIODevice::WriteOnly));
         },
         true, mark + utf16("bcd")},
        {"an empty log moved over it", [&] { replaceLog({}); }, true, mark + utf16("bcd")},
        {"a log with a line moved over it", [&] { replaceLog(mark + utf16("x")); }, true,
         mark + utf16("xbcd")},
        {"log moved away and another put in its place",
         [] {
             const QString path = DomainChangeLog::path();
             QFile::rename(path, path + QStringLiteral(".old"));
             QFile moved(path);
             ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
             // The new file holds one letter and no mark. As it is not empty, the line is just
             // added: the result is "xbcd" without a mark.
             moved.write("x\0", 2);
         },
         true, utf16("xbcd")},
        {"folder removed", [&] { QDir(logFolder()).removeRecursively(); }, true,
         mark + utf16("bcd")},
        {"folder renamed",
         [&] {
             const QString moved = logFolder() + QStringLiteral(".old");
             // A folder left under this name could make the rename below fail.
             QDir(moved).removeRecursively();
             ASSERT_TRUE(QDir().rename(logFolder(), moved));
         },
         true, mark + utf16("bcd")},
        // The log is full; the other writer's line stays.
        {"a line that fails at once after another program added one",
         [&] {
             otherAdds("X");
             // Taken after the other writer's line, so the file is exactly at its limit: 2 bytes
             // of mark, 2 for "a" and 2 for "X" make 6, and not one byte of "bcd" fits.
             full.emplace(logSize());
         },
         false, mark + utf16("aX")},
        {"a line that fails part way after another program added one",
         [&] {
             otherAdds("X");
             // The limit is 9 bytes here, so 3 of the 6 bytes of "bcd" fit, ending in the middle
             // of a character. The expected log shows that this part is cut off again without
             // harming the "X" before it.
             full.emplace(logSize() + 3);
         },
         false, mark + utf16("aX")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(DomainChangeLog::path());
        // The cases about the folder take it away, and the other writer cannot open its file
        // without it.
        QDir().mkpath(logFolder());
        // A QFile must be closed before it gets a name, and this one still holds the log of the
        // case before.
        other.close();
        other.setFileName(DomainChangeLog::path());
        // Opening creates the log empty, so the first line of the program still has to write the
        // mark. Append mode puts "X" behind that line, although this handle was opened earlier.
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("a")));
        c.between();
        EXPECT_EQ(DomainChangeLog::AppendToChangeLog(QStringLiteral("bcd")), c.written);
        // Lifted here, or the next case would start under the limit of this one.
        full.reset();
        EXPECT_EQ(changeLogBytes(), c.atPath);
    }
    other.close();
    // The failed lines' warnings are shown here, not in a later test.
    QCoreApplication::processEvents();

    // Another application-data folder while the program runs: the next line
    // goes there, and back again afterwards.
    QFile::remove(DomainChangeLog::path());
    ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("a")));
    {
        // Hides the QFile of the same name; the end of the block brings the former folder back.
        ScopedDataDir other;
        ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("b")));
        EXPECT_TRUE(DomainChangeLog::path().startsWith(other.path()));
        // The log in the new folder is a separate file and starts with its own mark.
        EXPECT_EQ(changeLogBytes(), mark + utf16("b"));
    }
    ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("c")));
    // The first log is continued where it stopped: no second mark, and no "b" from the other
    // folder.
    EXPECT_EQ(changeLogBytes(), mark + utf16("ac"));
}

// Either switch alone has to suppress the alert for a changed registrar, so each is tested while
// the other allows it.
TEST_F(WhoisChangeDetectionTest, RowFlagAndSettingTurnTheComparisonOff)
{
    const Reply changed{.registrar = "Registrar B"};
    table.SetString(row, Col::DisableAlerts, QStringLiteral("True"));
    EXPECT_EQ(alertAfter({}, changed), QString());
    // Any alert would be allowed by the row again, which leaves the setting below as the only
    // reason for silence.
    table.SetString(row, Col::DisableAlerts, QStringLiteral("no"));
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("On Domain Modifications"), 0);
    EXPECT_EQ(alertAfter({}, changed), QString());
}

TEST_F(WhoisChangeDetectionTest, ASettingChangedBetweenTwoStoresReadsThePreviousReplyAnew)
{
    // The values of the stored reply are kept from when it was stored; a
    // changed setting must not let them stand for the reply read anew.
    const Reply reply{.extra = "Sponsoring Reseller: Registrar Z\r\n"};
    // The first store may teach the server its date order, a setting
    // written while reading; the second is read with settled settings.
    EXPECT_EQ(alertAfter(reply, reply), QString());
    // From now on the registrar is read from the extra line. The stored reply gave Registrar A
    // before and gives Registrar Z now.
    WhoisTokenSettings::current()->store()->writeString(QStringLiteral("whois.nic.test"),
                                                        QStringLiteral("Registrar Token"),
                                                        QStringLiteral("Sponsoring Reseller:"));
    const int alerts = table.alerts().count();
    // Stored only once, against the reply left by the call above. Comparing with the value kept
    // from then would report A to Z, though the text is the same.
    store.StoreWhoisText(row, reply.text(), {}, 1);
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("Registrar Z"));
    EXPECT_EQ(table.alerts().count(), alerts) << "both replies are read with the new setting";

    // The other way round: the same setting, another stored text.
    const Reply other{.registrar = "Registrar B", .extra = "Sponsoring Reseller: Registrar Y\r\n"};
    // The ordinary registrar field says B, but the setting takes Y from the extra line, so the
    // alert must name Z and Y.
    store.StoreWhoisText(row, other.text(), {}, 1);
    ASSERT_EQ(table.alerts().count(), alerts + 1);
    EXPECT_TRUE(table.alerts().at(alerts).GetText().contains(
        QStringLiteral("Registrars Different (Old:Registrar Z, New:Registrar Y)")));
}

TEST_F(WhoisChangeDetectionTest, ChangeLogWritesEveryLineBreakAsCrLf)
{
    const QByteArray mark("\xFF\xFE", 2);
    // CR LF counts as one break only in this order. "\n\r" is therefore two breaks, and "\r\r\n"
    // is a lone CR followed by a pair, which also makes two.
    const std::pair<const char*, const char*> cases[] = {
        {"a\nb", "a\r\nb"},       {"a\rb", "a\r\nb"},         {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"}, {"a\r\r\nb", "a\r\n\r\nb"}, {"\r", "\r\n"},
        {"a\r", "a\r\n"},         {"\n\n", "\r\n\r\n"},       {"plain", "plain"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        QFile::remove(DomainChangeLog::path());
        ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QString::fromLatin1(text)));
        // The encoder adds no mark unless asked to, so the mark is put in front by hand.
        QStringEncoder utf16(QStringConverter::Utf16LE);
        EXPECT_EQ(changeLogBytes(), mark + QByteArray(utf16.encode(QString::fromLatin1(written))));
    }
}

TEST_F(WhoisChangeDetectionTest, ChangeLogStartsWithTheMarkAndAppendsEachAlertWithCrLf)
{
    const QString first = alertAfter({}, {.registrar = "Registrar B"});
    const QString second = alertAfter({}, {.status = "clientHold"});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    QByteArray expected("\xFF\xFE", 2);
    // The mark is expected once, followed by both alerts without anything between them. Each
    // character is split into low and high byte, so characters beyond Latin-1 are compared
    // correctly too.
    for (QChar c : first + second) {
        expected.append(static_cast<char>(c.unicode() & 0xFF));
        expected.append(static_cast<char>(c.unicode() >> 8));
    }
    EXPECT_EQ(changeLogBytes(), expected);
    // Two CRs in a row would mean that the CR LF already in an alert was expanded a second time.
    // The length is given because the text contains zero bytes.
    EXPECT_FALSE(changeLogBytes().contains(QByteArray("\r\0\r\0", 4)));
}

TEST_F(WhoisChangeDetectionTest, LogLineBreaksAreWrittenOnceAsCrLf)
{
    ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("a\nb\r\nc\rd")));
    // The literal is split after the mark, as the "a" would otherwise be read as part of the hex
    // escape. The size of 22 is 2 bytes of mark and 10 characters of 2 bytes, and must be given
    // because of the zeros.
    EXPECT_EQ(changeLogBytes(), QByteArray("\xFF\xFE"
                                           "a\0\r\0\n\0b\0\r\0\n\0c\0\r\0\n\0d\0",
                                           22));
}

} // namespace

// A log that cannot be written (here a folder stands in its place) is told
// to the user once for each run of failed lines, not for every line.
TEST_F(WhoisChangeDetectionTest, AChangeLogThatCannotBeWrittenIsToldOncePerRunOfFailures)
{
    const QString path = DomainChangeLog::path();
    // The file has to go first, since a folder cannot be made where a file stands.
    const auto blockLog = [&] {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    };
    // The message is shown from the event loop, so pending events are run before counting. The
    // count covers the whole test, not just the last failure.
    const auto failures = [&] {
        QCoreApplication::processEvents();
        return std::count_if(fakes.prompter.messages.begin(), fakes.prompter.messages.end(),
                             [](const RecordingPrompter::Shown& shown) {
                                 return shown.text.contains(
                                            QStringLiteral("could not be written")) &&
                                        shown.icon == MessageIcon::Warning;
                             });
    };
    blockLog();
    EXPECT_FALSE(DomainChangeLog::AppendToChangeLog(QStringLiteral("a")));
    EXPECT_FALSE(DomainChangeLog::AppendToChangeLog(QStringLiteral("b")));
    EXPECT_EQ(failures(), 1);

    ASSERT_TRUE(QDir(path).removeRecursively());
    // One line that succeeds ends the run of failures, but shows nothing itself.
    EXPECT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("c")));
    EXPECT_EQ(failures(), 1);

    blockLog();
    EXPECT_FALSE(DomainChangeLog::AppendToChangeLog(QStringLiteral("d")));
    // The run was broken by the line "c", so this failure is told again, although the cause is the
    // same.
    EXPECT_EQ(failures(), 2);
    // Leaves the path free, so that a log file can be made there again.
    ASSERT_TRUE(QDir(path).removeRecursively());
}
