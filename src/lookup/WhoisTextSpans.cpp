#include "lookup/WhoisTextSpans.h"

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
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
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
