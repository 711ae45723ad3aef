/*
 * Checks the two name generators, the template expander and the keyword merge, first as plain
 * functions and then through the dialogs that drive them. The dialogs are not run modally: a
 * fixture calls OnInitDialog, and the tests fill the edits and call the button handlers directly.
 * The keyword dialog merges inside OnOK and lets events through meanwhile, while the template
 * dialog generates on a worker, so its tests wait for generationFinished before they read the
 * names. Refusals and hints end up in the prompter, whose recorded messages the tests compare.
 */
#include "ViewsTestSupport.h"

#include "foundation/TextFiles.h"
#include "platform/RegistryProfile.h"
#include "support/WaitUntil.h"
#include "views/adding/CTLDCheckListBox.h"
#include "views/finder/CCharTemplGenDlg.h"
#include "views/finder/CKeywordListDlg.h"
#include "views/finder/CharTemplateExpander.h"
#include "views/finder/KeywordMerge.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

QStringList Expanded(const QString& templateText)
{
    // The flag stays false, so the expansion runs to its end and the list is complete.
    std::atomic<bool> abort{false};
    QStringList names;
    CharTemplateExpander::Expand(templateText, abort, {}, names);
    return names;
}

QStringList Sorted(QStringList names)
{
    // Sorting first is enough for a stable result: removeDuplicates keeps the first of equal
    // entries and compares with case, so "Big" and "big" would both stay.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

QStringList Words(const char* text)
{
    // Skipping empty parts makes a text without words an empty list, not a list with one empty
    // word that a merge would then combine.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

/// Ticks exactly the named TLDs of a check list.
void TickOnly(CTLDCheckListBox& list, const QStringList& tlds)
{
    // The ticks the dialog started with, or those of an earlier call, have to go first, or they
    // would add to the named ones.
    list.CheckAll(false);
    // A TLD that the list doesn't hold is passed over silently, because value(0) of an empty
    // result is a null pointer. A wrong name therefore shows up only in the expectations that
    // follow.
    for (const QString& tld : tlds)
        if (QListWidgetItem* item = list.findItems(tld, Qt::MatchExactly).value(0))
            item->setCheckState(Qt::Checked);
}

} // namespace

// Checks the order of expansion by sampling the first, the eleventh and the last name. The
// rightmost placeholder changes fastest, like the last digit of a counter.
TEST(CharTemplateExpander, ExpandsPlaceholdersLeftmostSlowest)
{
    struct Case
    {
        const char* templateText;
        // The product of the choices of each placeholder; fixed characters count as one.
        qsizetype count;
        const char* first;
        const char* tenth; // index 10, or the last name for smaller sets
        const char* last;
    };
    const Case cases[] = {
        {"???web", 46656, "000web", "00aweb", "zzzweb"},
        {"?#", 360, "00", "10", "z9"},
        {"plain", 1, "plain", "plain", "plain"},
        {"x^%", 105, "xab", "xan", "xuz"},
        {"&-&", 676, "a-a", "a-k", "z-z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        const QStringList names = Expanded(QString::fromLatin1(c.templateText));
        // This has to stop the test on a mismatch, since first() and last() below need a list that
        // isn't empty.
        ASSERT_EQ(names.size(), c.count);
        // The count is worked out without expanding, so it has to agree with the list that the
        // expansion really made.
        EXPECT_EQ(CharTemplateExpander::CountNames(QString::fromLatin1(c.templateText)),
                  std::uint64_t(c.count));
        EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
        // With fewer than eleven names, as for "plain", value() falls back to the last name.
        EXPECT_EQ(names.value(10, names.last()), QString::fromLatin1(c.tenth));
        EXPECT_EQ(names.last(), QString::fromLatin1(c.last));
    }
}

TEST(CharTemplateExpander, CountsInSixtyFourBitsAndRefusesBeyondTheCap)
{
    // 36^12 still fits in 64 bits, 36^13 does not.
    EXPECT_EQ(CharTemplateExpander::CountNames(QString(12, QLatin1Char('?'))),
              std::uint64_t(4738381338321616896ULL));
    // 36^13 is about 1.7e20 and the 64-bit limit about 1.8e19, so there is no count to give and
    // the result is empty instead of a wrapped number.
    EXPECT_EQ(CharTemplateExpander::CountNames(QString(13, QLatin1Char('?'))), std::nullopt);
    // A product this long would have wrapped many times over, so the overflow has to be noticed at
    // the step where it happens and not from the final value.
    EXPECT_EQ(CharTemplateExpander::CountNames(QString(16, QLatin1Char('?'))), std::nullopt);

    // Four placeholders give 36^4 = 1,679,616 names, below the cap of 5,000,000; a fifth gives
    // 60,466,176, above it. An empty text means the template is accepted.
    EXPECT_TRUE(CharTemplateExpander::RefusalText(QStringLiteral("????")).isEmpty());
    const QString refusal = CharTemplateExpander::RefusalText(QStringLiteral("?????"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("60,466,176"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("5,000,000")));
    // With 20 placeholders there is no 64-bit count to put in the message, but the template still
    // has to be refused.
    EXPECT_FALSE(CharTemplateExpander::RefusalText(QString(20, QLatin1Char('?'))).isEmpty());

    // A flag that is already raised when the expansion starts has to yield no names at all.
    std::atomic<bool> abort{true};
    QStringList names;
    EXPECT_EQ(CharTemplateExpander::Expand(QStringLiteral("??"), abort, {}, names), 0u);
}

// A name takes at most one word from each list, keeps the order of the lists and may leave lists
// out. With hyphens, a combination appears once joined directly and once with a hyphen at each
// joint.
TEST(KeywordMerge, MergesOneWordOfEachList)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* c;
        bool hyphens;
        const char* names; // sorted, unique
    };
    // One word in each list gives 3 single words, 3 pairs and 1 triple, so 7 names. With hyphens
    // the pairs and the triple double to 3 + 6 + 2 = 11; mixed forms such as "a-bc" are not made.
    // Expected names are written in the order Sorted gives, where the hyphen comes before the
    // letters.
    const Case cases[] = {
        {"big red", "", "cat", false, "big bigcat cat red redcat"},
        {"", "", "one two", false, "one two"},
        {"a", "b", "", true, "a a-b ab b"},
        {"a", "b", "c", false, "a ab abc ac b bc c"},
        {"a", "b", "c", true, "a a-b a-b-c a-c ab abc ac b b-c bc c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const QStringList names =
            KeywordMerge::Merge({Words(c.a), Words(c.b), Words(c.c)}, c.hyphens);
        EXPECT_EQ(Sorted(names), Words(c.names));
        // The comparison uses the merge's own list, before Sorted could drop a repeated name, so
        // the count has to match what was really produced.
        EXPECT_EQ(KeywordMerge::CountNames({Words(c.a), Words(c.b), Words(c.c)}, c.hyphens),
                  std::uint64_t(names.size()));
    }
}

// Line ends, semicolons, commas, tabs, equals signs and bars separate words, but a space doesn't,
// so "red car" stays one entry. Separators in a row, as in ";;" or "\r\n", leave no empty word
// behind.
TEST(KeywordMerge, SplitsWordListsAtTheirSeparatorsOnly)
{
    EXPECT_EQ(
        KeywordMerge::SplitWordList(QStringLiteral("red car\r\nblue;;green,\tpink=x|y")),
        (QStringList{QStringLiteral("red car"), QStringLiteral("blue"), QStringLiteral("green"),
                     QStringLiteral("pink"), QStringLiteral("x"), QStringLiteral("y")}));
}

TEST(KeywordMerge, StopsAfterTheCurrentLeadingWord)
{
    // A full merge of these lists would give a, b, c, x, ax, bx and cx. The callback refuses to go
    // on at its first call, so the names with b and c are missing and the callback isn't asked
    // again.
    int calls = 0;
    const QStringList names =
        KeywordMerge::Merge({Words("a b c"), Words("x"), {}}, false, [&calls](int, int) {
            ++calls;
            return false;
        });
    EXPECT_EQ(calls, 1);
    // The result is compared unsorted: a stopped merge returns what it has in the order it was
    // made.
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("ax")}));
}

// Holds a keyword dialog set up as if it had just been opened. The base is constructed before the
// dialog member, so the test environment is in place when the dialog is built.
class KeywordListDlgTest : public ViewsTest
{
protected:
    KeywordListDlgTest() { dialog.OnInitDialog(); }
    CKeywordListDlg dialog;
};

TEST_F(KeywordListDlgTest, OkMergesSortsAndRemembersTheLists)
{
    dialog.listEdit(0)->setPlainText(QStringLiteral("Big\r\nred"));
    dialog.listEdit(1)->setPlainText(QStringLiteral("dog"));
    dialog.listEdit(2)->setPlainText(QStringLiteral("cat"));
    dialog.dontUseBox(1)->setChecked(true);
    TickOnly(*dialog.checkList(), {QStringLiteral("net")});
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // List 2 is switched off, so list 3 takes its place.
    EXPECT_EQ(dialog.names, Words("Big Bigcat cat red redcat"));
    EXPECT_EQ(dialog.tlds, QStringList{QStringLiteral("net")});

    QString saved;
    // The edit hands its text back with bare \n line ends, so the \r\n expected here is put in on
    // the way through the file.
    ReadTextFile(CKeywordListDlg::WordListFolder() + QStringLiteral("w-1.txt"), saved);
    EXPECT_EQ(saved, QStringLiteral("Big\r\nred"));
    // A second dialog reads the remembered state: the texts, the switched-off list and, following
    // from that, the disabled edit of that list.
    CKeywordListDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.listEdit(2)->toPlainText(), QStringLiteral("cat"));
    EXPECT_TRUE(again.dontUseBox(1)->isChecked());
    EXPECT_FALSE(again.listEdit(1)->isEnabled());
}

TEST_F(KeywordListDlgTest, SecondOkAbortsTheMergeAndCancels)
{
    dialog.listEdit(0)->setPlainText(QStringLiteral("a\nb\nc\nd"));
    dialog.listEdit(1)->setPlainText(QStringLiteral("x"));
    // The second press arrives while the merge lets events through.
    QMetaObject::invokeMethod(
        &dialog, [this] { dialog.OnOK(); }, Qt::QueuedConnection);
    // The second press is already queued, so it is delivered from inside this call, which returns
    // only when the merge has stopped.
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.tlds.isEmpty());
    // The names made up to the stop are kept: a full merge would have given 4 x 2 + 1 = 9, but
    // only those of the leading word "a" and the lone "x" are here. The rejected result and the
    // empty TLD list tell the caller not to use them.
    EXPECT_EQ(dialog.names, Words("a ax x"));
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
}

TEST_F(KeywordListDlgTest, RefusesListsThatWouldMakeTooManyNames)
{
    // 200 x (1 + 200 x (2 + 200 x 4)) = 32,080,200 names.
    QStringList words;
    // The three lists get the same 200 words, which matters for the count of unique names at the
    // end.
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("w%1").arg(i);
    for (int list = 0; list < 3; ++list)
        dialog.listEdit(list)->setPlainText(words.join(QLatin1Char('\n')));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_TRUE(dialog.names.isEmpty());
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
    // The test has to stop here if nothing was reported, because the next line reads the first
    // message.
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_TRUE(ui.prompter.messages[0].text.contains(QStringLiteral("32,080,200 names")))
        << ui.prompter.messages[0].text.toStdString();

    // Switching a list off brings the merge under the cap.
    dialog.dontUseBox(2)->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Lists 1 and 2 hold the same words, so each single word counts once: 200 + 40,000 = 40,200
    // names, well below the cap.
    EXPECT_EQ(dialog.names.size(), 200 + 200 * 200); // the words and every pair
    // Still the one message of the refusal, so the second attempt reported nothing.
    EXPECT_EQ(ui.prompter.messages.size(), 1u);
}

TEST_F(KeywordListDlgTest, AutoLoadsTheBuiltInWordLists)
{
    // The number of words in the built-in list of each position, which GetWordList returns along
    // with the words.
    const qsizetype sizes[] = {26, 24, 10};
    for (int list = 0; list < 3; ++list) {
        dialog.OnAuto(list);
        QStringList words;
        EXPECT_EQ(dialog.GetWordList(list, words), sizes[list]);
    }
    QStringList suffixes;
    dialog.GetWordList(2, suffixes);
    EXPECT_EQ(suffixes.first(), QStringLiteral("account"));
    EXPECT_EQ(suffixes.last(), QStringLiteral("zone"));
    dialog.OnClearList(2);
    // Only the returned count matters here; the list passed in still held words from the call
    // above.
    EXPECT_EQ(dialog.GetWordList(2, suffixes), 0);
}

// Holds a template dialog whose export goes into a list of the fixture instead of a project, with
// helpers for a complete generation and for an export of a range.
class TemplateDlgTest : public ViewsTest
{
protected:
    TemplateDlgTest() { dialog.OnInitDialog(); }

    bool generate(const QString& templateText)
    {
        // The spy has to be connected before the generation starts, and wait() then runs the event
        // loop in which the worker's end is reported. The result is false if that takes longer
        // than 10 seconds.
        QSignalSpy finished(&dialog, &CCharTemplGenDlg::generationFinished);
        dialog.templateEdit()->setText(templateText);
        dialog.OnGenerate();
        return finished.wait(10000);
    }
    void exportRange(const char* from, const char* to)
    {
        dialog.fromEdit()->setText(QString::fromLatin1(from));
        dialog.toEdit()->setText(QString::fromLatin1(to));
        // Emptied before each export, so an export that does nothing is seen as an empty list and
        // not as the result of the one before.
        exported.clear();
        dialog.OnExportToList();
    }

    // Declared before the dialog, so it is built earlier and destroyed later than the callback's
    // owner that writes to it.
    QStringList exported;
    // Stands for the project's add function: it takes the finished domain names and returns how
    // many it accepted.
    CCharTemplGenDlg dialog{[this](const QStringList& names) {
        exported = names;
        return int(names.size());
    }};
};

TEST_F(TemplateDlgTest, GeneratesOnTheWorkerAndReportsTheCount)
{
    ASSERT_TRUE(generate(QStringLiteral("???web")));
    EXPECT_FALSE(dialog.isGenerating());
    EXPECT_EQ(dialog.names().size(), 46656);
    // The status line, the button's caption and the saved template are all settled by the time the
    // signal arrives, so no further waiting is needed.
    EXPECT_EQ(dialog.statusLine()->text(), QStringLiteral("46656 words generated."));
    EXPECT_EQ(dialog.generateButton()->text(), QStringLiteral("&Generate"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Name Gen Template"),
                               QString()),
              QStringLiteral("???web"));
}

TEST_F(TemplateDlgTest, RefusesATemplateBeyondTheCap)
{
    // These placeholders go far beyond the twelve that still have a 64-bit count. The refusal has
    // to come before a worker is started.
    dialog.templateEdit()->setText(QStringLiteral("???????????????????web"));
    dialog.OnGenerate();
    EXPECT_FALSE(dialog.isGenerating());
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(QStringLiteral("This template gives")));
}

TEST_F(TemplateDlgTest, AbortKeepsTheNamesMadeAndCloseWaitsForIt)
{
    QSignalSpy finished(&dialog, &CCharTemplGenDlg::generationFinished);
    // 36^4 = 1,679,616 is the most that a row of ? can give below the cap, which leaves time to
    // act while the worker runs.
    dialog.templateEdit()->setText(QStringLiteral("????"));
    dialog.OnGenerate();
    ASSERT_TRUE(dialog.isGenerating());
    // Closing is refused with a message while the worker runs, so the dialog isn't taken away from
    // under it.
    dialog.reject();
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text,
              QStringLiteral("Busy!\r\nPlease abort the word generation first."));
    dialog.OnExportToList();
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("Busy!\r\nPlease wait for the word generation to end."));
    // Once the first progress arrived, the button (now "&Abort") stops it.
    ASSERT_TRUE(waitUntil([this] { return dialog.statusLine()->text().contains(u" / "); }));
    dialog.OnGenerate();
    ASSERT_TRUE(finished.wait(10000));
    // Progress had been reported at least once before the abort, so at least one full reporting
    // step of names must exist, and fewer than the complete 1,679,616.
    EXPECT_GE(dialog.names().size(), CharTemplateExpander::kReportEvery);
    EXPECT_LT(dialog.names().size(), 36 * 36 * 36 * 36);
    EXPECT_EQ(dialog.names().value(0), QStringLiteral("0000"));
}

TEST_F(TemplateDlgTest, ExportsTheChosenRangeWithTheTickedTlds)
{
    dialog.OnExportToList();
    EXPECT_EQ(ui.prompter.messages.back().text, QStringLiteral("Please generate the words first!"));

    // The template gives the ten names 0 to 9, at positions 1 to 10.
    ASSERT_TRUE(generate(QStringLiteral("#")));
    TickOnly(*dialog.checkList(), {QStringLiteral("com"), QStringLiteral("net")});
    // A range that ends before it starts exports nothing.
    exportRange("5", "3");
    EXPECT_TRUE(exported.isEmpty());
    // Zero for both ends stands for the whole list: 10 names x 2 ticked TLDs = 20.
    exportRange("0", "0");
    EXPECT_EQ(exported.size(), 20);
    // Positions count from 1, so 9 is the name "8", and an end beyond the list is cut back to 10,
    // the name "9". Each name is followed by its TLDs before the next name comes.
    exportRange("9", "100");
    EXPECT_EQ(exported, (QStringList{QStringLiteral("8.com"), QStringLiteral("8.net"),
                                     QStringLiteral("9.com"), QStringLiteral("9.net")}));

    ASSERT_TRUE(generate(QStringLiteral("a.b#")));
    exportRange("1", "2");
    // A name with a dot is a domain already: once, without a TLD.
    EXPECT_EQ(exported, (QStringList{QStringLiteral("a.b0"), QStringLiteral("a.b1")}));
}

TEST_F(TemplateDlgTest, ExportsToAUnicodeTextFile)
{
    // Positions 1 and 2 are "x0" and "x1". Each goes out with the ticked TLD on a line of its own,
    // and the last line is ended as well.
    ASSERT_TRUE(generate(QStringLiteral("x#")));
    TickOnly(*dialog.checkList(), {QStringLiteral("org")});
    dialog.fromEdit()->setText(QStringLiteral("1"));
    dialog.toEdit()->setText(QStringLiteral("2"));
    const QString path = dataDir.path() + QStringLiteral("/names.txt");
    // The path has to be waiting before the export starts, because the export asks for it within
    // the call.
    ui.fileDialogs.answers.push_back(path);
    dialog.OnExportToFile();
    QString text;
    ASSERT_GT(ReadTextFile(path, text), 0);
    EXPECT_EQ(text, QStringLiteral("x0.org\r\nx1.org\r\n"));
}
