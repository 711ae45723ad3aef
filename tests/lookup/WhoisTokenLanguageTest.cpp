/*
 * Pins down the small language that tells how to find a value in a whois reply. A setting is split
 * into alternatives, tried in order, each with a label and perhaps an anchor before "@@", and the
 * extract functions run them over a reply. Tables of setting, reply and expected text drive the
 * parameterized tests for single values, blocks and multi-line lists. The single tests cover what
 * a table row cannot show: how the text passed in changes between calls, how a setting is parsed,
 * and the search between pairs of tokens.
 */
#include "lookup/WhoisTokenLanguage.h"

#include "lookup/WhoisReply.h"
#include "lookup/WhoisTokenSetting.h"

#include "ParamTestName.h"

#include <gtest/gtest.h>

namespace {

// Reads up to the terminating zero, so the tables can hold plain pointers to literals, but no case
// text can contain a zero character.
QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// One row of the value table. A row without a rest is read in keep mode only, on the plain text
// and on the prepared reply.
struct ValueCase
{
    const char* name;
    const char16_t* setting;
    const char16_t* reply;
    // Empty where nothing may be found. QString compares a null string equal to an empty one, so
    // either result passes.
    const char16_t* value;
    /// With a text left: read in consume mode too, which must leave this text.
    const char16_t* rest = nullptr;
};

// Each case runs on the plain text and on a prepared reply, which must agree.
const ValueCase kValueCases[] = {
    {"label inside a longer label, final full stop dropped", u"Expiration Date:",
     u"Domain: example.test\nRegistrar Registration Expiration Date: "
     u"2026-05-01T00:00:00Z.\nStatus: ok\n",
     u"2026-05-01T00:00:00Z"},
    {"blank own line, value on an indented following line", u"Registrar:",
     u"Registrar:\n\n   Example Registrar, Inc.\nStatus: ok\n", u"Example Registrar, Inc"},
    {"bracketed label loses the closing bracket", u"[Expires on",
     u"[Expires on]        2026/03/31\n", u"2026/03/31"},
    {"anchor and line number", u"Registrant [@@#L#2",
     u"Registrant [ABC1]\n\n   Jane Doe\n   Some Street\n", u"Jane Doe"},
    {"anchor limits the label search", u"Tech Contact@@Email:",
     u"Admin Contact\nEmail: admin@example.test\nTech Contact\nEmail: tech@example.test\n",
     u"tech@example.test"},
    {"missing anchor fails its alternative", u"Tech Contact@@Email:",
     u"Admin Contact\nEmail: admin@example.test\n", u""},
    {"csv field", u"csv[3]", u"example.test,ok,2026-01-02,other", u"2026-01-02"},
    {"csv skips empty fields", u"csv[3]", u"a,,b,c", u"c"},
    {"csv prefix in any case", u"CSV[2]", u"a,b,c", u"b"},
    {"csv needs two fields", u"csv[1]", u"single", u""},
    {"csv on several lines falls back to the label", u"csv[2]", u"a,b\ncsv[2]: labelled\n",
     u"labelled"},
    {"csv field number out of range", u"csv[7]", u"a,b,c", u""},
    {"csv with a huge field number", u"csv[99999999999999999999]", u"a,b,c", u""},
    {"first alternative wins over an earlier label", u"{lf}Domain Status:\n{lf}Status:",
     u"Status: first\nDomain Status: second\n", u"second"},
    {"second alternative when the first is missing", u"{lf}Domain Status:\n{lf}Status:",
     u"x\nStatus: only\n", u"only"},
    {"label at the very end gives nothing", u"Name:", u"Other: 1\nName:", u""},
    {"label at the end, next alternative tried", u"Name:\nOther:", u"Other: 1\nName:", u"1"},
    {"value on the last line is not taken", u"Owner:", u"Owner:\nJane Doe", u""},
    {"value followed by another line is taken", u"Owner:", u"Owner:\nJane Doe\nx", u"Jane Doe"},
    {"own line of dashes ends the search", u"Owner:", u"Owner: ---\nJane\nx\n", u""},
    {"following lines lose leading dashes", u"Owner:", u"Owner:\n-----\nJane\nx\n", u"Jane"},
    {"line of tabs ends the search", u"Owner:", u"Owner:\t\t\nJane\nx\n", u""},
    {"single dash is no value", u"Owner: ", u"Owner: -\n", u""},
    {"inner spaces stay, edges trimmed", u"Owner:", u"Owner: - Jane  Doe. \n", u"Jane  Doe"},
    {"labels are case-sensitive", u"Expiry date:", u"Expiry Date: 2026-01-01\n", u""},
    {"CR LF line ends", u"Registrar:", u"Registrar:\r\n\r\n  Example Ltd\r\nx\r\n", u"Example Ltd"},
    {"{lf} demands a line start", u"{lf}Status:", u"Status: first\nDomain Status: x\nStatus: ok\n",
     u"ok"},
    {"#L#0 is no line number: the label is searched after the anchor", u"Contact@@#L#0",
     u"Contact #L#0 value\n", u"value"},
    {"#L#10 is no line number", u"Contact@@#L#10", u"Contact\none\n#L#10: ten\n", u"ten"},
    {"any three characters before the number", u"Contact@@Fax2", u"Contact\n first\n second \n",
     u"second"},
    {"fewer lines than the number: label search", u"Contact@@Fax9", u"Contact\nFax9: 12\nend\n",
     u"12"},
    {"consumed past the anchor of the last alternative without its label", u"Contact@@Fax:",
     u"Fax: 1\nContact\nend\n", u"", u"\nend\n"},
    // A prepared reply passes over an alternative by the runs of three
    // characters of its label: labels of one, two and no such runs.
    {"label of one run", u"Zq#\nNS:", u"x\nNS: ns1.example.test\ny\n", u"ns1.example.test"},
    {"label of two runs", u"Zq#\nNSv:", u"x\nNSv: ns1.example.test\ny\n", u"ns1.example.test"},
    {"label too short for a run", u"Zq#\nNS", u"x\nNS ns1.example.test\ny\n",
     u"ns1.example.test"},
    {"consumed text whole again when the last alternative cannot occur",
     u"Contact@@Fax:\nPhone:", u"Fax: 1\nContact\nend\n", u"", u"Fax: 1\nContact\nend\n"},
};

class ExtractTokenValueTable : public ::testing::TestWithParam<ValueCase>
{
};

// Reads each case up to four times: plain and prepared in keep mode, then both again in consume
// mode if the case names a rest. The prepared reads also get the WhoisReply, which lets
// alternatives be passed over, and that shortcut must change neither the value nor the text left.
TEST_P(ExtractTokenValueTable, ReadsTheValue)
{
    const ValueCase& c = GetParam();
    const WhoisTokenSetting setting(q(c.setting));
    QString text = q(c.reply);
    EXPECT_EQ(ExtractTokenValue(text, setting, true), q(c.value));

    // The view points into this reply, so the reply has to outlive each use of the view.
    const WhoisReply reply(q(c.reply));
    QStringView view = reply.view();
    EXPECT_EQ(ExtractTokenValue(view, setting, true, &reply), q(c.value)) << "prepared reply";
    if (!c.rest)
        return;

    // A fresh copy, because even a keep-mode read may change its text, as the csv and line number
    // forms do.
    QString consumed = q(c.reply);
    EXPECT_EQ(ExtractTokenValue(consumed, setting, false), q(c.value));
    EXPECT_EQ(consumed, q(c.rest));
    // Taken anew for the same reason: the keep-mode read above was given this view by reference
    // and may have moved it.
    view = reply.view();
    EXPECT_EQ(ExtractTokenValue(view, setting, false, &reply), q(c.value)) << "prepared reply";
    EXPECT_EQ(view.toString(), q(c.rest)) << "prepared reply";
}

// GoogleTest accepts only letters, digits and underscores in a test name and wants each name once
// per suite, so the free-text case names go through ParamTestName.
INSTANTIATE_TEST_SUITE_P(WhoisTokenLanguage, ExtractTokenValueTable,
                         ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return ParamTestName(info.param.name); });

// In consume mode the text is cut right after the label, not after the value. The first read
// leaves " a" at the front, and the line feed behind it is what lets the label, which begins with
// {lf}, match again for "b". After the second read " b\nend\n" is left, which holds no label, so
// the third read gives an empty string.
TEST(WhoisTokenLanguage, KeepModeLeavesTheTextAndConsumeModeMovesPastTheLabel)
{
    const WhoisTokenSetting setting(QStringLiteral("{lf}Domain Status:"));
    const QString reply = QStringLiteral("x\nDomain Status: a\nDomain Status: b\nend\n");

    QString kept = reply;
    EXPECT_EQ(ExtractTokenValue(kept, setting, true), QStringLiteral("a"));
    EXPECT_EQ(kept, reply);

    QString consumed = reply;
    EXPECT_EQ(ExtractTokenValue(consumed, setting, false), QStringLiteral("a"));
    EXPECT_EQ(consumed, QStringLiteral(" a\nDomain Status: b\nend\n"));
    EXPECT_EQ(ExtractTokenValue(consumed, setting, false), QStringLiteral("b"));
    EXPECT_EQ(ExtractTokenValue(consumed, setting, false), QString());
}

// Both forms work on the caller's text itself, so a caller that needs the original must keep a
// copy, whatever the mode.
TEST(WhoisTokenLanguage, CsvAndLineNumberValuesLeaveTheTextChangedEvenInKeepMode)
{
    QString csv = QStringLiteral("  a,b,c \n");
    EXPECT_EQ(ExtractTokenValue(csv, WhoisTokenSetting(QStringLiteral("csv[2]")), true),
              QStringLiteral("b"));
    // The csv form trims the whole text, here two leading spaces and the trailing space and line
    // feed, before it splits the fields.
    EXPECT_EQ(csv, QStringLiteral("a,b,c"));

    QString lines = QStringLiteral("head\nAnchor one\ntwo\n");
    EXPECT_EQ(ExtractTokenValue(lines, WhoisTokenSetting(QStringLiteral("Anchor@@#L#1")), true),
              QStringLiteral("one"));
    EXPECT_EQ(lines, QStringLiteral(" one\ntwo\n"));
}

// The setting is split before the escapes are replaced, so {lf} puts a line feed inside a label
// without starting a new alternative. Blank lines give no alternative: the seven line breaks and
// escapes here leave just three, and a setting of line breaks alone is empty.
TEST(WhoisTokenLanguage, SettingSplitsAtLineBreaksAndReplacesEscapes)
{
    const WhoisTokenSetting setting(QStringLiteral("\r\nA{lf}B\r\n\r\nP@@#L#3\n{rf}C"));
    ASSERT_EQ(setting.alternatives().size(), 3u);
    EXPECT_EQ(setting.alternatives()[0].label.text, QStringLiteral("A\nB"));
    EXPECT_TRUE(setting.alternatives()[1].hasAnchor);
    EXPECT_EQ(setting.alternatives()[1].anchor.text, QStringLiteral("P"));
    // The 3 after "#L#" is read as a line number, not kept as a label to search for.
    EXPECT_EQ(setting.alternatives()[1].lineNumber, 3);
    EXPECT_EQ(setting.alternatives()[2].label.text, QStringLiteral("\rC"));
    EXPECT_TRUE(WhoisTokenSetting(QStringLiteral("\r\n\n")).isEmpty());
}

// Leading spaces and one sign are taken, and reading stops at the first character that is no
// digit, so "  12]" gives 12. Text without a leading number gives 0, which a caller cannot tell
// from a written 0.
TEST(WhoisTokenLanguage, LeadingNumbersAreReadWithinBounds)
{
    EXPECT_EQ(ReadLeadingNumber(u"  12]"), 12);
    EXPECT_EQ(ReadLeadingNumber(u"-3"), -3);
    EXPECT_EQ(ReadLeadingNumber(u"+4x"), 4);
    EXPECT_EQ(ReadLeadingNumber(u"x4"), 0);
    EXPECT_EQ(ReadLeadingNumber(u""), 0);
    // Numbers too long for an int stop at its limits instead of wrapping round, so a huge field
    // number stays out of range.
    EXPECT_EQ(ReadLeadingNumber(u"99999999999999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(ReadLeadingNumber(u"-99999999999999999999999"), std::numeric_limits<int>::min());
}

// One row of the block table; the block is the text from the label to the first blank line,
// trimmed at both ends.
struct BlockCase
{
    const char* name;
    const char16_t* setting;
    const char16_t* reply;
    const char16_t* block;
};

// A block ends at two line feeds in a row. In a CR LF reply a carriage return stands between them,
// so the block runs on to the end of the text. The anchor is also looser than for single values:
// if it is missing, the label is still searched in the whole text.
const BlockCase kBlockCases[] = {
    {"block up to the blank line", u"Administrative Contact:",
     u"Administrative Contact:\n  Jane\n  +1.5555551234\n\nTechnical Contact:\n  Joe\n",
     u"Jane\n  +1.5555551234"},
    {"missing anchor leaves the whole text", u"Nowhere@@Technical Contact:",
     u"Technical Contact:\n  Joe\n\nmore", u"Joe"},
    {"anchor moves the search", u"Tech@@Contact:", u"Contact: a\n\nTech\nContact: b\n\n", u"b"},
    {"CR LF replies run to the end", u"Contact:", u"Contact:\r\n a\r\n\r\n b\r\n", u"a\r\n\r\n b"},
    {"found label with nothing after it ends the search", u"Contact:\nOther:",
     u"Other: x\n\nContact:", u""},
    {"no line number form in blocks", u"Contact@@#L#1", u"Contact\n#L#1 block\n\nx", u"block"},
};

class ExtractTokenBlockTable : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(ExtractTokenBlockTable, ReadsTheBlock)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(ExtractTokenBlock(q(c.reply), WhoisTokenSetting(q(c.setting))), q(c.block));
}

INSTANTIATE_TEST_SUITE_P(WhoisTokenLanguage, ExtractTokenBlockTable,
                         ::testing::ValuesIn(kBlockCases));

// One row of the multi-line table; the expected lines are joined by single line feeds, also when
// the reply has CR LF.
struct MultiLineCase
{
    const char* name;
    const char16_t* setting;
    const char16_t* reply;
    const char16_t* value;
};

// After "#ML#" the labels stand between "#" signs, and each is searched from where the one before
// it stopped. With B before A, the reply "A: 1\nB: 2" gives only "2", as A lies behind the search
// by then. An alternative without "#ML#" reads a block, which ends at the blank line even with CR
// LF, unlike in the block table.
const MultiLineCase kMultiLineCases[] = {
    {"labels in order, repeated labels collected",
     u"#ML#Registrant Street:#Registrant City:#Registrant Country:#",
     u"Registrant Street: 1 Main Road\nRegistrant Street: Suite 2\nRegistrant City: Springfield\n"
     u"Registrant Country: NL\nend\n",
     u"1 Main Road\nSuite 2\nSpringfield\nNL"},
    {"first label missing gives nothing for the alternative",
     u"#ML#Registrant Street:#Registrant City:#", u"Registrant City: Springfield\nend\n", u""},
    {"anchored list moves past the anchor", u"nic-hdl:@@#ML#contact:#address:#country:#",
     u"contact: Wrong\nnic-hdl: H1\ncontact: Jane Doe\naddress: 1 Road\naddress: Town\ncountry: "
     u"NL\nx\n",
     u"Jane Doe\n1 Road\nTown\nNL"},
    {"labels out of order are not found", u"#ML#B:#A:#", u"A: 1\nB: 2\nend\n", u"2"},
    {"block alternative", u"#ML#Nothing:#\nRegistrant:",
     u"Registrant:\n  Jane Doe\n\n  1 Road  \n\nTail", u"Jane Doe"},
    {"block of a CR LF reply is cut at the blank line", u"Registrant:",
     u"Registrant:\r\n  Jane Doe\r\n  1 Road\r\n\r\nTech: x\r\n", u"Jane Doe\n1 Road"},
    {"at most eight values per label", u"#ML#S:#",
     u"S: 1\nS: 2\nS: 3\nS: 4\nS: 5\nS: 6\nS: 7\nS: 8\nS: 9\nend\n", u"1\n2\n3\n4\n5\n6\n7\n8"},
};

class ExtractMultiLineTable : public ::testing::TestWithParam<MultiLineCase>
{
};

TEST_P(ExtractMultiLineTable, CollectsTheLines)
{
    const MultiLineCase& c = GetParam();
    const WhoisReply reply(q(c.reply));
    EXPECT_EQ(ExtractMultiLineValues(reply.view(), WhoisTokenSetting(q(c.setting)), &reply),
              q(c.value));
}

INSTANTIATE_TEST_SUITE_P(WhoisTokenLanguage, ExtractMultiLineTable,
                         ::testing::ValuesIn(kMultiLineCases));

// The outer pair picks a section and the inner pair reads the value inside it. The registrant's
// "Owner" stands first and has the same inner start, so only the outer start keeps it out. The
// reply has "REGISTRAR" in capitals, so the outer start is matched in any case.
TEST(WhoisTokenLanguage, ValueAfterTokenPairReadsWithinTheOuterSection)
{
    const QString outerStart = QStringLiteral("entities:roles: registrar");
    const QString outerEnd = QStringLiteral("entities:roles: ");
    // Spans three lines, so that only the text entry straight after an "fn" line matches; the
    // value follows up to the line feed in innerEnd.
    const QString innerStart =
        QStringLiteral("entities:vcardArray: fn\nentities:vcardArray: text\nentities:vcardArray: ");
    const QString innerEnd = QStringLiteral("\n");
    const QString rdap = QStringLiteral(
        "RDAP: x\n\nentities:roles: registrant\nentities:vcardArray: fn\nentities:vcardArray: "
        "text\n"
        "entities:vcardArray: Owner\nentities:roles: REGISTRAR\nentities:vcardArray: fn\n"
        "entities:vcardArray: text\nentities:vcardArray: Example Registrar\nentities:roles: "
        "abuse\n");
    QString result = QStringLiteral("unchanged");
    EXPECT_TRUE(
        ExtractValueAfterTokenPair(rdap, result, outerStart, outerEnd, innerStart, innerEnd));
    EXPECT_EQ(result, QStringLiteral("Example Registrar"));

    // No outer end: the section runs to the end of the text.
    const QString last = QStringLiteral(
        "entities:roles: registrar\nentities:vcardArray: fn\nentities:vcardArray: text\n"
        "entities:vcardArray: Last One\n");
    EXPECT_TRUE(
        ExtractValueAfterTokenPair(last, result, outerStart, outerEnd, innerStart, innerEnd));
    EXPECT_EQ(result, QStringLiteral("Last One"));

    // On failure the result keeps its old text, so callers must go by the return value.
    result = QStringLiteral("unchanged");
    EXPECT_FALSE(ExtractValueAfterTokenPair(QStringLiteral("nothing"), result, outerStart, outerEnd,
                                            innerStart, innerEnd));
    EXPECT_EQ(result, QStringLiteral("unchanged"));
}

} // namespace
