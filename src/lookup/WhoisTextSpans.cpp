#include "lookup/WhoisTextSpans.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QStringView TrimLeadingChars(QStringView text, QStringView set)
{
    qsizetype start = 0;
    while (start < text.size() && IsOneOf(text[start], set))
        ++start;
    return text.sliced(start);
}

QStringView TrimTrailingChars(QStringView text, QStringView set)
{
    qsizetype end = text.size();
    while (end > 0 && IsOneOf(text[end - 1], set))
        --end;
    return text.first(end);
}

QStringView TrimChars(QStringView text, QStringView set)
{
    return TrimTrailingChars(TrimLeadingChars(text, set), set);
}

qsizetype IndexOfLineBreak(QStringView text, qsizetype from)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#ifdef __SSE2__
    // Eight characters at a time: every value read is searched to its line
    // end, a few dozen characters on.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (found != 0)
            return i + std::countr_zero(unsigned(found)) / 2;
    }
#endif
    for (; i < size; ++i)
        if (data[i] == u'\r' || data[i] == u'\n')
            return i;
    return -1;
}

qsizetype IndexOfBlankLine(QStringView text)
{
    // Line feeds are far fewer than characters: each is found by the
    // library's fast search for one character, then its follower looked at.
    for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'\n', at + 1)) {
        if (text[at + 1] == u'\n')
            return at;
    }
    return -1;
}
