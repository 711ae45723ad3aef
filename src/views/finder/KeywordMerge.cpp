/*
 * Turns list texts into words and joins the words of up to three lists into names. CountNames()
 * works out the size of the result from the list sizes alone, so a caller can pass it to
 * RefusalText() before Merge() allocates anything. The count mirrors the loops of Merge(): a
 * change to the forms made there must change the factors here too.
 */
#include "views/finder/KeywordMerge.h"

#include "foundation/StringListUtils.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// Carriage return, line feed, ";", tab and the punctuation of word lists;
// a blank is not one of them.
constexpr char16_t kKeywordMergeSeparators[] = u"\r\n;\t<>,\"?&\\()[]{}*|~`=";

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b)
{
    // Testing by division keeps the product from wrapping to a small number, which would pass the
    // limit in RefusalText().
    return (a != 0 && b > kSaturated / a) ? kSaturated : a * b;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return b > kSaturated - a ? kSaturated : a + b;
}

} // namespace

QStringList KeywordMerge::SplitWordList(const QString& text)
{
    QStringList words;
    SplitString(text, words, kKeywordMergeSeparators);
    // An empty string equals a null one in Qt, so this drops the gaps between adjacent separators.
    words.removeAll(QString());
    return words;
}

QStringList KeywordMerge::Merge(std::array<QStringList, 3> lists, bool hyphens,
                                const AfterWord& afterWord)
{
    // Filled lists move to the front in their given order: {empty, x, y} becomes {x, y, empty}.
    // The nested loops need this, since an empty list in front would hide those after it.
    std::stable_partition(lists.begin(), lists.end(),
                          [](const QStringList& list) { return !list.isEmpty(); });
    const QStringList& a = lists[0];
    const QStringList& b = lists[1];
    const QStringList& c = lists[2];
    const QChar dash = QLatin1Char('-');
    QStringList names;
    // One word per list, x, y and z, gives x, y, xy, z, xz, yz and xyz; hyphens add x-y, x-z, y-z
    // and x-y-z.
    for (int i = 0; i < a.size(); ++i) {
        const QString& wa = a.at(i);
        names << wa;
        for (const QString& wb : b) {
            names << wb << wa + wb;
            if (hyphens)
                names << wa + dash + wb;
            for (const QString& wc : c) {
                names << wc << wa + wc << wb + wc << wa + wb + wc;
                if (hyphens)
                    names << wa + dash + wc << wb + dash + wc << wa + dash + wb + dash + wc;
            }
        }
        // Asked only after all names of the leading word are in, so a stopped merge still returns
        // complete groups.
        if (afterWord && !afterWord(i, int(a.size())))
            break;
    }
    return names;
}

std::uint64_t KeywordMerge::CountNames(const std::array<QStringList, 3>& lists, bool hyphens)
{
    // Sizes of missing lists stay 0 and cancel their terms. Lists of 2, 3 and 4 words without
    // hyphens give 2 + 4 * 4 = 18 per second word, 1 + 3 * 18 = 55 per first word and 110 in all.
    std::array<std::uint64_t, 3> sizes{};
    int filled = 0;
    for (const QStringList& list : lists) {
        if (!list.isEmpty())
            sizes[size_t(filled++)] = std::uint64_t(list.size());
    }
    // Per leading word: the word; per second word: the word, the pair and
    // its hyphenated form; per third word: the word, three joins and their
    // three hyphenated forms.
    const std::uint64_t perThird = hyphens ? 7 : 4;
    const std::uint64_t perSecond =
        saturatingAdd(hyphens ? 3 : 2, saturatingMultiply(sizes[2], perThird));
    const std::uint64_t perFirst = saturatingAdd(1, saturatingMultiply(sizes[1], perSecond));
    return saturatingMultiply(sizes[0], perFirst);
}

QString KeywordMerge::RefusalText(std::uint64_t count)
{
    if (count <= kMaxNames)
        return {};
    const QLocale english(QLocale::English);
    return QStringLiteral("These word lists would make %1 names; at most %2 can be made at once."
                          "\r\nPlease use fewer words, or tick \"Don't use\" for a list.")
        .arg(english.toString(qulonglong(count)), english.toString(qulonglong(kMaxNames)));
}
