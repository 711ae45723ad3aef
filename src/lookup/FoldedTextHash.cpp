/*
 * Hashes a text's case-folded code points as a polynomial modulo 2^64, so that hashes of adjacent
 * parts can be joined arithmetically.
 */
#include "lookup/FoldedTextHash.h"

#include <QChar>

namespace {

constexpr quint64 kPrime = 1099511628211ull;

char32_t foldedCodePoint(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    return QChar::toCaseFolded(c);
}

} // namespace

FoldedTextHash FoldedTextHash::of(QStringView text)
{
    quint64 sum = 0;
    quint64 scale = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair counts as one code point; an unpaired surrogate is hashed as it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        sum = sum * kPrime + foldedCodePoint(c);
        scale *= kPrime;
    }
    return {sum, scale};
}
