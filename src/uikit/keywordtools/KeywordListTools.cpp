/*
 * Rewrites lists of keyword phrases in place, showing progress that lets the user stop a long run.
 * Tools that edit entries mostly hand a small function to forEachForward, and tools that remove
 * entries mark them first and let dropMarked close the gaps in one pass. Tools that multiply
 * entries compare a forecast with kMaxKeywordListEntries before touching the list and return -1 if
 * it is exceeded, so the counting functions have to mirror the building ones. A cancelled run
 * keeps what was done up to then; nothing is rolled back.
 */
#include "uikit/keywordtools/KeywordListTools.h"

#include "foundation/StringListUtils.h"
#include "uikit/list/ListProgress.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

// Phrases are built for this many characters; counts and case changes look
// no further, and what lies beyond is kept as it is.
constexpr qsizetype kPhraseLength = 256;
// A set of this size or more is ignored by RemoveCharacters, so 999 characters are the longest
// that work.
constexpr qsizetype kMaxCharacterSet = 1000;
// Seven words have 5040 orderings and eight would have 40320, so longer phrases are kept as they
// are.
constexpr int kMaxRecombinedWords = 7;

// Stripped from both ends before wrapping, so a new pair replaces an old one instead of nesting
// around it.
const QString kWrapTrim = QStringLiteral("\r\n\t \"[];'`");

/// Runs `change` on every entry, first to last, with the progress window.
template <typename Change>
int forEachForward(QStringList& list, const QString& status, Change change)
{
    // Taken once, so the function passed in may rewrite an entry but must not add or remove any.
    const int count = int(list.size());
    if (count == 0)
        return 0;
    ListProgress progress(true, status);
    for (int i = 0; i < count; ++i) {
        change(list[i]);
        // Asked after the change, so a cancel at the third entry leaves three changed and the rest
        // as they were. The return value is the full count even then.
        if (progress.stepCancelled(i + 1, count))
            break;
    }
    return count;
}

/// Removes the marked entries in one pass, keeping the order of the rest.
void dropMarked(QStringList& list, const std::vector<char>& gone)
{
    // Needs a mark for every entry. With marks 0, 1, 0, 0 the third entry moves to slot 1 and the
    // fourth to slot 2, and the resize to 3 cuts off the emptied last slot.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (gone[size_t(i)])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}

/// Removes, last to first, the entries `remove` names, with the progress
/// window. A cancel keeps the entries not yet looked at. The list is
/// compacted once at the end, so removals cost no shifting per entry.
template <typename Remove>
int removeBackward(QStringList& list, const QString& status, Remove remove)
{
    const int count = int(list.size());
    if (count == 0)
        return 0;
    // Starts out all zero, which is what keeps the entries a cancelled run never reached.
    std::vector<char> gone(size_t(count), 0);
    {
        ListProgress progress(true, status);
        for (int i = count - 1; i >= 0; --i) {
            gone[size_t(i)] = remove(list.at(i)) ? 1 : 0;
            // The loop runs backwards while progress counts up: of ten entries, index 9 reports 1
            // and index 0 reports 10.
            if (progress.stepCancelled(count - i, count))
                break;
        }
    }
    dropMarked(list, gone);
    return int(list.size());
}

bool inSet(QStringView set, QChar c)
{
    return set.contains(c);
}

// Measures the runs of set characters at both ends first, then cuts according to the position
// code. Any code outside 0 to 4 returns the entry unchanged.
QString removeCharacters(const QString& entry, QStringView set, int position)
{
    qsizetype lead = 0;
    while (lead < entry.size() && inSet(set, entry.at(lead)))
        ++lead;
    qsizetype trail = 0;
    // Stops where the leading run ends, so the two runs cannot overlap and the length in case 4
    // cannot turn negative.
    while (trail < entry.size() - lead && inSet(set, entry.at(entry.size() - 1 - trail)))
        ++trail;
    switch (position) {
    case 0:
        return entry.mid(lead);
    case 1:
        return entry.left(entry.size() - trail);
    case 4:
        return entry.mid(lead, entry.size() - lead - trail);
    case 2:
    // Position 2 leaves the end runs alone and filters what lies between; position 3 filters
    // everything. With the set "-", the entry "-a-b-" becomes "-ab-" for 2 and "ab" for 3.
    case 3: {
        const qsizetype from = position == 2 ? lead : 0;
        const qsizetype to = position == 2 ? entry.size() - trail : entry.size();
        QString out = entry.left(from);
        for (qsizetype i = from; i < to; ++i) {
            if (!inSet(set, entry.at(i)))
                out.append(entry.at(i));
        }
        out.append(QStringView(entry).mid(to));
        return out;
    }
    default:
        return entry;
    }
}

/// Drops each character of the first 256 that `skip` names given the one
/// before it; the rest of the entry is kept as it is.
template <typename Skip> void collapse(QString& entry, Skip skip)
{
    const qsizetype end = std::min(entry.size(), kPhraseLength);
    qsizetype i = 1;
    // Looks for the first character to drop before building anything, so an entry with none
    // returns untouched and without a copy.
    while (i < end && !skip(entry.at(i - 1), entry.at(i)))
        ++i;
    if (i >= end)
        return;
    QString out = entry.left(i);
    for (; i < end; ++i) {
        // Compares with the neighbour in the original entry, not with the last character kept, so
        // a run of any length shrinks to its first character: "ccc" gives "c".
        if (!skip(entry.at(i - 1), entry.at(i)))
            out.append(entry.at(i));
    }
    out.append(QStringView(entry).mid(end));
    entry = out;
}

// A plain, case-sensitive text search that ignores word boundaries, so "red" is also found in
// "tired".
bool wordStandsAt(const QString& entry, const QString& word, int position)
{
    const qsizetype e = entry.indexOf(word);
    if (e < 0)
        return false;
    // Where the word would start if it closed the entry. For "red shoes" and "shoes" that is 9 - 5
    // = 4, which is also where it is found, so positions 1 and 4 match. Position 2 demands other
    // text on both sides.
    const qsizetype d = entry.size() - word.size();
    return position == 3 || ((position == 0 || position == 4) && e == 0) ||
           ((position == 1 || position == 4) && e == d) || (position == 2 && e > 0 && e < d);
}

void removeSubstring(QString& entry, const QString& word, int position)
{
    const qsizetype length = word.size();
    // An empty word is found at index 0 of any text and removing it shortens nothing, so the loop
    // below would not end.
    if (length == 0)
        return;
    if (position == 0 || position == 4) {
        // Repeats as long as the entry still begins with the word: removing "ab" from "ababc"
        // leaves "c".
        while (!entry.isEmpty() && entry.indexOf(word) == 0)
            entry.remove(0, length);
    }
    if (position == 1 || position == 4) {
        // "Not found" (-1) equals the end position of an entry one character
        // shorter than the word; only a word that is there may be dropped.
        for (qsizetype at = entry.indexOf(word); at >= 0 && at == entry.size() - length;
             at = entry.indexOf(word))
            entry.chop(length);
    }
    if (position == 2) {
        // Searches afresh after each cut, because the shorter text can move the next hit to an
        // edge, where the loop stops. Removing "ab" from "xababy" gives "xaby", then "xy".
        for (qsizetype at = entry.indexOf(word); at > 0 && at < entry.size() - length;
             at = entry.indexOf(word))
            entry.remove(at, length);
    }
    if (position == 3)
        entry.remove(word, Qt::CaseSensitive);
}

QString titleCase(const QString& entry)
{
    QString out = entry;
    const qsizetype end = std::min(entry.size(), kPhraseLength);
    for (qsizetype i = 0; i < end; ++i) {
        // Only a blank starts a new word, so "red-hot SHOES" becomes "Red-hot Shoes". The test
        // reads the original text, which the writes to the copy do not affect.
        const bool upper = i == 0 || entry.at(i - 1) == QLatin1Char(' ');
        out[i] = upper ? entry.at(i).toUpper() : entry.at(i).toLower();
    }
    return out;
}

/// The keys around each letter a to z, the letter's own key first.
constexpr std::array<const char*, 26> kQwertyRows{
    "aszqw",   "bvngh",   "cxvdf",   "dsferxc", "ewrsd34", "fdgrtcv", "gfhtyvb",
    "hgjyubn", "iuojk89", "jhkuinm", "kjliom",  "lkop",    "mnjk",    "nbmhj",
    "oip90kl", "po0l",    "qw12a",   "ret45df", "sadwezx", "try56fg", "uyi78hj",
    "vcbfg",   "wqe23as", "xzcsd",   "ytu67gh", "zxas"};

/// The row of an ASCII letter, else null.
const char* qwertyRow(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    // The test on the original character is needed besides the range: some characters outside
    // ASCII, such as the Kelvin sign, have an ASCII letter as their lower case.
    if (lower < u'a' || lower > u'z' || c.unicode() > 0x7F)
        return nullptr;
    return kQwertyRows[size_t(lower - u'a')];
}

// The count and the tool both split through here, so they agree on the number of words. Dots,
// colons and semicolons separate like blanks do, which makes "red.shoes" two words.
QStringList recombineWords(const QString& entry)
{
    static const QString separators = QStringLiteral(" .:;");
    QStringList words;
    SplitString(entry.trimmed(), words, separators);
    return words;
}

// Gives 1 for 0 and 1. Callers pass at most kMaxRecombinedWords; the 64-bit result would hold up
// to 20 factorial.
quint64 factorial(int n)
{
    quint64 result = 1;
    for (int i = 2; i <= n; ++i)
        result *= quint64(i);
    return result;
}

} // namespace

QString KeywordListTooLargeText(quint64 resultCount)
{
    const QLocale locale;
    return QStringLiteral("This would make a list of %1 keywords, but a keyword list holds at "
                          "most %2.\n\nPlease use fewer keywords or fewer words.")
        .arg(locale.toString(resultCount), locale.toString(kMaxKeywordListEntries));
}

QStringList SplitToolWords(const QString& text)
{
    QStringList words;
    // A blank is not a delimiter, so a line such as "red shoes" stays one search term.
    SplitString(text, words, u"\r\n\t");
    return words;
}

void RemoveEntriesAt(QStringList& list, const QList<int>& rows)
{
    // Marks instead of removing at once, so the rows may come in any order and repeat: rows 3, 1,
    // 3 of five entries leave 0, 2 and 4.
    std::vector<char> gone(size_t(list.size()), 0);
    for (const int row : rows) {
        if (row >= 0 && row < list.size())
            gone[size_t(row)] = 1;
    }
    dropMarked(list, gone);
}

int CountWordsTrimmed(const QString& text)
{
    return CountWords(text.trimmed());
}

int SplitStringWithProgress(QStringView text, QStringList& list, QStringView delimiters)
{
    ListProgress progress(true, QStringLiteral("Extracting Data..."));
    const qsizetype length = text.size();
    qsizetype start = 0;
    while (start < length) {
        while (start < length && delimiters.contains(text.at(start)))
            ++start;
        qsizetype end = start;
        while (end < length && !delimiters.contains(text.at(end)))
            ++end;
        // Nothing is left to add when the text ends in delimiters, so no empty entry arises. New
        // entries go behind those the list already holds, and the returned size includes both.
        if (end > start)
            list.append(text.mid(start, end - start).toString());
        start = end;
        // The share of the text consumed, counted in whole percent steps.
        if (progress.stepCancelled(int(qint64(start) * 100 / std::max<qsizetype>(length, 1)) + 1,
                                   100))
            break;
    }
    return int(list.size());
}

int TrimEntries(QStringList& list, QStringView characters)
{
    if (characters.isEmpty())
        return int(list.size());
    return forEachForward(list, QStringLiteral("Trimming Entries..."), [characters](QString& e) {
        qsizetype from = 0;
        qsizetype to = e.size();
        while (from < to && characters.contains(e.at(from)))
            ++from;
        // Bounded by the front index, so an entry made up of trimmed characters alone becomes
        // empty instead of letting the two ends cross.
        while (to > from && characters.contains(e.at(to - 1)))
            --to;
        if (from > 0 || to < e.size())
            e = e.mid(from, to - from);
    });
}

int RemoveCharacters(QStringList& list, QStringView characters, int position)
{
    if (characters.isEmpty() || characters.size() >= kMaxCharacterSet)
        return int(list.size());
    return forEachForward(
        list, QStringLiteral("Removing Characters..."),
        [characters, position](QString& e) { e = removeCharacters(e, characters, position); });
}

int CollapseSpaces(QStringList& list)
{
    return forEachForward(list, QStringLiteral("Removing Duplicate Spaces..."), [](QString& e) {
        // Concerns the blank character alone, so neighbouring tabs stay. Three blanks in a row
        // become one.
        collapse(e, [](QChar before, QChar c) {
            return c == QLatin1Char(' ') && before == QLatin1Char(' ');
        });
    });
}

int CollapseRepeatedCharacters(QStringList& list)
{
    // Exact comparison, so "Aa" is not a repetition.
    return forEachForward(list, QStringLiteral("Removing Duplicate Characters..."),
                          [](QString& e) { collapse(e, [](QChar b, QChar c) { return b == c; }); });
}

int RemoveEntriesContaining(QStringList& list, const QString& words, int position)
{
    const QStringList split = SplitToolWords(words);
    if (split.isEmpty())
        return int(list.size());
    return removeBackward(list, QStringLiteral("Removing Entries..."),
                          [&split, position](const QString& e) {
                              // One matching word is enough to remove the entry; the rest are not
                              // tried.
                              for (const QString& word : split) {
                                  if (wordStandsAt(e, word, position))
                                      return true;
                              }
                              return false;
                          });
}

int RemoveSubstrings(QStringList& list, const QString& words, int position)
{
    const QStringList split = SplitToolWords(words);
    if (split.isEmpty() || list.isEmpty())
        return int(list.size());
    const int count = int(list.size());
    ListProgress progress(true, QStringLiteral("Cleaning Entries..."));
    for (int i = count - 1; i >= 0; --i) {
        QString& entry = list[i];
        // The words act one after another on the same text, so their order counts: removing "b"
        // and then "ac" anywhere empties "abc", while the reverse order leaves "ac".
        for (const QString& word : split)
            removeSubstring(entry, word, position);
        if (progress.stepCancelled(count - i, count))
            break;
    }
    return count;
}

int WrapEntries(QStringList& list, QStringView pair)
{
    // A missing character of the pair becomes a null QChar, and that side is then left bare.
    const QChar before = pair.size() > 0 ? pair.at(0) : QChar();
    const QChar after = pair.size() > 1 ? pair.at(1) : QChar();
    return forEachForward(list, QStringLiteral("Wrapping Data..."), [before, after](QString& e) {
        qsizetype from = 0;
        qsizetype to = e.size();
        while (from < to && kWrapTrim.contains(e.at(from)))
            ++from;
        while (to > from && kWrapTrim.contains(e.at(to - 1)))
            --to;
        QString out;
        out.reserve(to - from + 2);
        // Added even if stripping left nothing, so an empty entry turns into the bare pair.
        if (!before.isNull())
            out.append(before);
        out.append(QStringView(e).mid(from, to - from));
        if (!after.isNull())
            out.append(after);
        e = out;
    });
}

quint64 AppendWordsResultCount(const QStringList& list, const QString& words, bool replace)
{
    const quint64 entries = quint64(list.size());
    const quint64 made = entries * quint64(SplitToolWords(words).size());
    // With 100 entries and 3 words this gives 300 when replacing and 400 when the originals stay.
    return (replace ? 0 : entries) + made;
}

int AppendWords(QStringList& list, const QString& words, int position, bool replace)
{
    const QStringList split = SplitToolWords(words);
    if (split.isEmpty() || list.isEmpty())
        return int(list.size());
    // Tested before any work, so -1 means the list is unchanged.
    if (AppendWordsResultCount(list, words, replace) > kMaxKeywordListEntries)
        return -1;
    const int count = int(list.size());
    // New entries gather apart and join the list once: the list then is the
    // same as appending each at once, without moving the rest per removal.
    QStringList made;
    made.reserve(qsizetype(count) * split.size());
    int firstDone = count;
    {
        ListProgress progress(true, QStringLiteral("Appending Words..."));
        for (int i = count - 1; i >= 0; --i) {
            const QString& entry = list.at(i);
            // Joins without a blank between the parts. Position 0 puts the word in front and any
            // other value puts it behind. As entries are taken last to first, "a", "b" with words
            // "x", "y" give bx, by, ax, ay.
            for (const QString& word : split)
                made.append(position == 0 ? word + entry : entry + word);
            firstDone = i;
            if (progress.stepCancelled(count - i, count))
                break;
        }
    }
    // The treated entries are the tail from firstDone on. After a cancel at three of ten,
    // firstDone is 7: the last three originals go and the first seven, not yet treated, stay.
    if (replace)
        list.resize(firstDone);
    list.append(made);
    return int(list.size());
}

int ChangeCase(QStringList& list, int mode)
{
    return forEachForward(list, QStringLiteral("Changing Case..."), [mode](QString& e) {
        // Modes 0 and 1 convert the whole entry, mode 2 its first 256 characters; another mode
        // changes nothing.
        if (mode == 0)
            e = e.toLower();
        else if (mode == 1)
            e = e.toUpper();
        else if (mode == 2)
            e = titleCase(e);
    });
}

int RemoveByWordCount(QStringList& list, int n, int comparison)
{
    return removeBackward(
        list, QStringLiteral("Removing Entries..."), [n, comparison](const QString& e) {
            // Comparison 0 removes entries with fewer than n words, 1 those with exactly n, 2
            // those with more. With n = 3 and comparison 0, entries of one or two words go.
            const int words = CountWordsTrimmed(e);
            return (comparison == 0 && words < n) || (comparison == 1 && words == n) ||
                   (comparison == 2 && words > n);
        });
}

int ReplaceInEntries(const QString& find, const QString& replace, QStringList& list)
{
    // An empty search text is contained in every entry, so it is turned away before it can match
    // everywhere.
    if (find.isEmpty())
        return int(list.size());
    return forEachForward(list, QStringLiteral("Search && Replace..."), [&](QString& e) {
        if (e.contains(find))
            e.replace(find, replace);
    });
}

int AddReplacedCopies(QStringList& list, const QString& find, const QString& replace)
{
    if (find.isEmpty() || list.isEmpty())
        return int(list.size());
    // Counted first, both to enforce the limit and to size the buffer for the copies.
    const quint64 matching = quint64(std::count_if(
        list.cbegin(), list.cend(), [&find](const QString& e) { return e.contains(find); }));
    if (quint64(list.size()) + matching > kMaxKeywordListEntries)
        return -1;
    QStringList copies;
    copies.reserve(qsizetype(matching));
    const int count = int(list.size());
    {
        ListProgress progress(true, QStringLiteral("Search && Replace..."));
        for (int i = 0; i < count; ++i) {
            if (list.at(i).contains(find)) {
                QString copy = list.at(i);
                // QString::replace alters the copy and returns it, so the original entry stays.
                // The copies wait in their own list and are therefore not searched themselves.
                copies.append(copy.replace(find, replace));
            }
            if (progress.stepCancelled(i + 1, count))
                break;
        }
    }
    list.append(copies);
    return int(list.size());
}

qsizetype JoinStringsWithProgress(const QStringList& list, QString& out, const QString& separator)
{
    if (list.isEmpty())
        return out.size();
    // The exact final length, counting text already in the output, so the appends need no further
    // growth.
    qsizetype total = out.size();
    for (const QString& e : list)
        total += e.size() + separator.size();
    out.reserve(total);
    const int count = int(list.size());
    ListProgress progress(true, QStringLiteral("Converting List..."));
    for (int i = 0; i < count; ++i) {
        out.append(list.at(i));
        // Follows the last entry too, which the reserved length allows for.
        out.append(separator);
        if (progress.stepCancelled(i + 1, count))
            break;
    }
    return out.size();
}

// Must apply the same conditions as AddMisspellings. For "ab" with all four kinds, a counts 1 + 1
// + 1 + 4 = 7 and b, which has no right neighbour to swap with, 1 + 0 + 1 + 4 = 6, so the result
// is 13.
quint64 MisspellingCount(const QString& word, const MisspellKinds& kinds)
{
    quint64 count = 0;
    const qsizetype end = std::min(word.size(), kPhraseLength);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = word.at(i);
        if (!c.isLetterOrNumber())
            continue;
        // Dropping the character of a one-letter word would leave an empty entry, so that case is
        // not counted.
        count += (kinds.missing && word.size() > 1) ? 1 : 0;
        count += (kinds.swapped && i + 1 < word.size()) ? 1 : 0;
        count += kinds.duplicate ? 1 : 0;
        // The row starts with the letter itself, which is no typo, hence one less than its length.
        if (const char* row = kinds.qwerty ? qwertyRow(c) : nullptr)
            count += quint64(qstrlen(row) - 1);
    }
    return count;
}

// Appends without a limit or a check for duplicates, so the caller has to test the size first, as
// MisspellEntries does.
int AddMisspellings(QStringList& list, const QString& word, const MisspellKinds& kinds)
{
    const qsizetype before = list.size();
    const qsizetype end = std::min(word.size(), kPhraseLength);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = word.at(i);
        if (!c.isLetterOrNumber())
            continue;
        if (kinds.missing && word.size() > 1)
            list.append(QString(word).remove(i, 1));
        // Swaps with whatever follows, a blank included; the last character has no partner.
        if (kinds.swapped && i + 1 < word.size()) {
            QString swapped = word;
            swapped[i] = word.at(i + 1);
            swapped[i + 1] = c;
            list.append(swapped);
        }
        if (kinds.duplicate)
            list.append(QString(word).insert(i, c));
        const char* row = kinds.qwerty ? qwertyRow(c) : nullptr;
        // Begins behind the letter's own key. Characters without a row, such as digits, skip the
        // loop.
        for (const char* key = row ? row + 1 : nullptr; key && *key; ++key) {
            QString typo = word;
            const QChar neighbour = QLatin1Char(*key);
            // Keeps the case of the letter replaced, so "Ab" gives "Sb" and "Zb" rather than
            // lower-case starts.
            typo[i] = c.isUpper() ? neighbour.toUpper() : neighbour;
            list.append(typo);
        }
    }
    return int(list.size() - before);
}

int MisspellEntries(QStringList& list, const MisspellKinds& kinds)
{
    if (list.isEmpty())
        return 0;
    quint64 made = 0;
    for (const QString& e : std::as_const(list))
        made += MisspellingCount(e, kinds);
    if (quint64(list.size()) + made > kMaxKeywordListEntries)
        return -1;
    // Fixed before the loop, so the misspellings appended on the way are not misspelled in turn.
    const int count = int(list.size());
    list.reserve(qsizetype(quint64(count) + made));
    int appended = 0;
    ListProgress progress(true, QStringLiteral("Creating Misspelled Words..."));
    for (int i = 0; i < count; ++i) {
        // A copy, not a reference, since the appends in AddMisspellings go to this same list and
        // could move its storage.
        const QString entry = list.at(i);
        appended += AddMisspellings(list, entry, kinds);
        if (progress.stepCancelled(i + 1, count))
            break;
    }
    return appended;
}

int AddPermutations(const QStringList& words, QStringList& list)
{
    if (words.isEmpty())
        return int(list.size());
    // Each word first in list order, then every ordering of the rest: the
    // orderings of the word positions in lexicographic order.
    std::vector<int> order(size_t(words.size()));
    // Ascending order is where next_permutation has to start in order to visit every ordering.
    // Permuting positions instead of words keeps the count at exactly n factorial even if words
    // repeat: "a a" yields two equal phrases.
    std::iota(order.begin(), order.end(), 0);
    // One blank fewer than there are words, to which the words' own lengths are added.
    qsizetype length = words.size() - 1;
    for (const QString& word : words)
        length += word.size();
    do {
        QString phrase;
        phrase.reserve(length);
        for (size_t k = 0; k < order.size(); ++k) {
            if (k > 0)
                phrase.append(QLatin1Char(' '));
            phrase.append(words.at(order[k]));
        }
        list.append(std::move(phrase));
    } while (std::next_permutation(order.begin(), order.end()));
    return int(list.size());
}

quint64 RecombineResultCount(const QStringList& list)
{
    quint64 total = 0;
    for (const QString& e : list) {
        const int words = int(recombineWords(e).size());
        // A phrase above the word limit stays as one entry and one without words vanishes. Phrases
        // of 3, 9 and 0 words thus make 6 + 1 + 0 = 7.
        total += words > kMaxRecombinedWords ? 1 : (words == 0 ? 0 : factorial(words));
    }
    return total;
}

int RecombineWords(QStringList& list)
{
    if (list.isEmpty())
        return 0;
    const quint64 total = RecombineResultCount(list);
    if (total > kMaxKeywordListEntries)
        return -1;
    const int count = int(list.size());
    std::vector<char> gone(size_t(count), 0);
    QStringList made;
    made.reserve(qsizetype(total));
    {
        ListProgress progress(true, QStringLiteral("Recombining Words..."));
        for (int i = count - 1; i >= 0; --i) {
            const QStringList words = recombineWords(list.at(i));
            // An entry without words passes this test too: it adds no orderings but is marked, so
            // it disappears. The original order is among the orderings, rebuilt with single
            // blanks, so "red.shoes" returns as "red shoes".
            if (words.size() <= kMaxRecombinedWords) {
                AddPermutations(words, made);
                gone[size_t(i)] = 1;
            }
            if (progress.stepCancelled(count - i, count))
                break;
        }
    }
    // Unmarked entries, meaning long phrases and those a cancel left untouched, move to the front
    // in their old order, and the new phrases follow them.
    dropMarked(list, gone);
    list.append(made);
    return int(list.size());
}
