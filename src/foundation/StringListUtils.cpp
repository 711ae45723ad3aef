/*
 * Compares, sorts, splits and searches lists of texts. The comparison functions share one sign
 * convention, so sortBy can take any of those for texts and turn it into the "comes before" test
 * that std::sort needs. InsertSorted relies on the order that SortUnique gives without its ordinal
 * flag; on a list in another order its binary search can miss an equal entry.
 */
#include "foundation/StringListUtils.h"

#include <algorithm>

namespace {

constexpr qsizetype kCountedLength = 256;

int sign(int v)
{
    return (v > 0) - (v < 0);
}

template <typename Compare> void sortBy(QStringList& list, Compare compare)
{
    std::sort(list.begin(), list.end(),
              [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
}

} // namespace

int CompareStringsNoCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

int CompareStringsNoCaseReversed(const QString& a, const QString& b)
{
    return QString::compare(b, a, Qt::CaseInsensitive);
}

int CompareStringsOrdinal(const QString& a, const QString& b)
{
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

int CompareWordCount(const QString& a, const QString& b)
{
    return CountWords(a) - CountWords(b);
}

int CompareWordCountReversed(const QString& a, const QString& b)
{
    return CountWords(b) - CountWords(a);
}

int CompareUInt(unsigned int a, unsigned int b)
{
    // Compared rather than subtracted, since an unsigned difference wraps round: 1 - 2 would be a
    // huge positive number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareUIntReversed(unsigned int a, unsigned int b)
{
    return CompareUInt(b, a);
}

int CompareLength(const QString& a, const QString& b)
{
    // The cap keeps the difference within -256 to 256; texts of 300 and 400 characters count as
    // equal.
    return static_cast<int>(std::min(a.size(), kCountedLength) -
                            std::min(b.size(), kCountedLength));
}

int CompareLengthReversed(const QString& a, const QString& b)
{
    return CompareLength(b, a);
}

int SplitString(QStringView text, QStringList& list, QStringView delimiters)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The end of the text acts as a last delimiter, tested first so that text[i] is not read
        // past the end. In "a,,b" the empty piece between the commas is skipped.
        if (i == text.size() || delimiters.contains(text[i])) {
            if (i > start)
                list.append(text.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    return static_cast<int>(list.size());
}

int SortUnique(bool ordinal, QStringList& list)
{
    const auto compare = ordinal ? CompareStringsOrdinal : CompareStringsNoCase;
    // The sort is not stable, so among entries that differ only in case it is not settled which
    // spelling comes last and is kept.
    sortBy(list, compare);
    // Keeps the last of each run of equal entries, compacting in one pass:
    // removing entries one at a time would move the rest of a long list
    // for each duplicate.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i + 1 < list.size() && compare(list.at(i), list.at(i + 1)) == 0)
            continue;
        // An entry is not moved onto itself. As kept never passes i, the entries still to be
        // compared are untouched.
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
    return static_cast<int>(list.size());
}

int InsertSorted(const QString& text, QStringList& list)
{
    qsizetype lo = 0;
    qsizetype hi = list.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const int c = QString::compare(text, list.at(mid), Qt::CaseInsensitive);
        if (c == 0)
            return static_cast<int>(mid);
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    list.insert(lo, text);
    // The complement is negative even for position 0, which gives -1. Adding "b" to "a", "c" ends
    // with lo at 1 and returns -2.
    return ~static_cast<int>(lo);
}

int SortByLength(QStringList& list, bool shorterFirst)
{
    sortBy(list, shorterFirst ? CompareLength : CompareLengthReversed);
    return static_cast<int>(list.size());
}

int CountWords(QStringView text)
{
    const qsizetype length = std::min(text.size(), kCountedLength);
    if (length == 0)
        return 0;
    int words = 1;
    // Stopping at length - 2 keeps text[i + 1] in range. "a  b" gives 2, as only the second blank
    // precedes a non-blank, and a text of blanks alone still gives 1.
    for (qsizetype i = 1; i <= length - 2; ++i) {
        if (text[i] == QLatin1Char(' ') && text[i + 1] != QLatin1Char(' '))
            ++words;
    }
    return words;
}
