/*
 * Splits word lists and combines up to three of them into candidate names, looping from the
 * leading list inwards.
 */
#include "views/KeywordMerge.h"

#include "foundation/StringListUtils.h"

#include <algorithm>

namespace {

// Carriage return, line feed, ";", tab and the punctuation of word lists;
// a blank is not one of them.
constexpr char16_t kKeywordMergeSeparators[] = u"\r\n;\t<>,\"?&\\()[]{}*|~`=";

} // namespace

QStringList KeywordMerge::SplitWordList(const QString& text)
{
    QStringList words;
    SplitString(text, words, kKeywordMergeSeparators);
    words.removeAll(QString());
    return words;
}

QStringList KeywordMerge::Merge(std::array<QStringList, 3> lists, bool hyphens,
                                const AfterWord& afterWord)
{
    // Moves empty lists to the back and keeps the others in order: {}, x, y becomes x, y, {}. An
    // empty leading list would otherwise end the merge with no names.
    std::stable_partition(lists.begin(), lists.end(),
                          [](const QStringList& list) { return !list.isEmpty(); });
    const QStringList& a = lists[0];
    const QStringList& b = lists[1];
    const QStringList& c = lists[2];
    const QChar dash = QLatin1Char('-');
    QStringList names;
    for (int i = 0; i < a.size(); ++i) {
        const QString& wa = a.at(i);
        names << wa;
        // One word per list (a, b, c) without hyphens gives a, b, ab, c, ac, bc, abc.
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
        // Stopping keeps the names gathered so far.
        if (afterWord && !afterWord(i, int(a.size())))
            break;
    }
    return names;
}
