#include "foundation/DateParser.h"

#include "foundation/TextHelpers.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2299;

const char16_t* const kMonthPrefixes[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                          u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

bool isOneOf(QChar c, QStringView set)
{
    for (const QChar member : set)
        if (member == c)
            return true;
    return false;
}

QStringView trimmed(QStringView text, QStringView set)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isOneOf(text[begin], set))
        ++begin;
    while (end > begin && isOneOf(text[end - 1], set))
        --end;
    return text.sliced(begin, end - begin);
}

/// The pieces of a date text between separators; a date has few, so they
/// are kept without a heap allocation.
using Tokens = QVarLengthArray<QStringView, 16>;

Tokens tokens(QStringView text, QStringView separators)
{
    Tokens out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isOneOf(text[i], separators))
            continue;
        if (i > start)
            out.append(text.sliced(start, i - start));
        start = i + 1;
    }
    return out;
}

// A number that may stand for a year written with two digits: 1..69 are
// 2001..2069 and 70..99 are 1970..1999. Larger numbers count as well (a
// four-digit year outside the range of a year token).
bool isShortYear(int t)
{
    return t >= 1;
}

// The year a short-year number stands for, 0 for none.
int expandYear(int yy)
{
    if (yy >= 1 && yy <= 69)
        return yy + 2000;
    if (yy >= 70 && yy <= 1899)
        return yy + 1900;
    if (yy >= 1900 && yy <= 2999)
        return yy;
    return 0;
}

// "21st" becomes "21": a 3- or 4-character token ending in an ordinal suffix
// (lower case) right after a digit.
QStringView withoutOrdinalSuffix(QStringView token)
{
    if (token.size() < 3 || token.size() > 4)
        return token;
    static constexpr QStringView kSuffixes[] = {u"st", u"nd", u"rd", u"th"};
    for (const QStringView suffix : kSuffixes)
        if (token.endsWith(suffix) && token[token.size() - 3] >= QLatin1Char('0') &&
            token[token.size() - 3] <= QLatin1Char('9'))
            return token.left(token.size() - 2);
    return token;
}

/// The ASCII letter in lower case, else 0.
char16_t asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return char16_t(u + 32);
    return u >= u'a' && u <= u'z' ? u : 0;
}

/// monthFromWord for a head of ASCII characters: compared letter by letter
/// instead of by the general case-insensitive comparison.
int monthFromAsciiHead(QStringView head)
{
    if (head.size() == 2)
        return asciiLower(head[0]) == u'o' && asciiLower(head[1]) == u'c' ? 10 : 0;
    if (head.size() != 3)
        return 0;
    const char16_t a = asciiLower(head[0]);
    const char16_t b = asciiLower(head[1]);
    const char16_t c = asciiLower(head[2]);
    for (int i = 0; i < 12; ++i)
        if (kMonthPrefixes[i][0] == a && kMonthPrefixes[i][1] == b && kMonthPrefixes[i][2] == c)
            return i + 1;
    return 0;
}

int monthFromWord(QStringView token)
{
    const QStringView head = token.left(3);
    // Other characters may fold to ASCII letters: those heads take the
    // general comparison below.
    if (std::all_of(head.begin(), head.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return monthFromAsciiHead(head);
    for (int i = 0; i < 12; ++i)
        if (EqualsNoCase(head, kMonthPrefixes[i]))
            return i + 1;
    // "OCT" loses its "T", which is a separator.
    if (EqualsNoCase(head, u"oc"))
        return 10;
    return 0;
}

/// The value of up to four ASCII digits (as checked by IsAllDigits).
int digitsValue(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

struct Fields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int n1 = 0;
    int n2 = 0;
    int shortYear = 0;
};

void takeNumber(Fields& f, QStringView token, int t, qsizetype index)
{
    if (t >= kFirstYear && t <= kLastYear && f.year == 0) {
        f.year = t;
    } else if (t >= 1 && t <= 31) {
        if (f.n1 == 0)
            f.n1 = t;
        else if (f.n2 == 0)
            f.n2 = t;
    } else if (token == QLatin1String("00")) {
        f.year = 2000;
    } else if (f.n2 == 0 && f.n1 != 0 && f.month != 0 && isShortYear(t) && f.year == 0) {
        f.n2 = t;
    } else if (f.shortYear == 0 && f.n1 != 0 && f.n2 != 0 && isShortYear(t) && f.year == 0) {
        f.shortYear = t;
    }
    // A third number after the two day/month numbers is the short year.
    if (f.shortYear == 0 && f.n1 != 0 && f.n2 != 0 && index >= 2)
        f.shortYear = t;
}

// The yyyymmdd form, tried when nothing else matched. A token whose year
// lies outside the range of usable years is no date at all.
void readCompactDates(Fields& f, const Tokens& parts)
{
    for (const QStringView token : parts) {
        if (token.size() != 8 || !IsAllDigits(token))
            continue;
        const int year = token.left(4).toInt();
        if (year < kFirstYear || year > kLastYear)
            continue;
        if (f.year == 0)
            f.year = year;
        f.n1 = token.mid(4, 2).toInt();
        f.n2 = token.mid(6, 2).toInt();
        if (f.n1 >= 1 && f.n1 <= 12 && f.n2 >= 1 && f.n2 <= 31) {
            f.month = f.n1;
            f.day = f.n2;
        }
    }
}

// Settles day and month from the two numbers, by their size or the hint.
void orderDayAndMonth(Fields& f, DateOrderHint& hint)
{
    if (f.n1 > 12 && f.n2 >= 1 && f.n2 <= 12) {
        f.day = f.n1;
        f.month = f.n2;
        hint = QStringLiteral("ddmm");
    } else if (f.n2 > 12 && f.n1 >= 1 && f.n1 <= 12) {
        f.day = f.n2;
        f.month = f.n1;
        hint = QStringLiteral("mmdd");
    } else if (f.n1 >= 1 && f.n2 >= 1 && hint.size() == 4) {
        if (EqualsNoCase(hint, u"ddmm")) {
            f.day = f.n1;
            f.month = f.n2;
        } else if (EqualsNoCase(hint, u"mmdd")) {
            f.day = f.n2;
            f.month = f.n1;
        }
    }
}

} // namespace

bool ParseDate(QStringView text, OleDateTime& result, DateOrderHint& hint)
{
    static constexpr QStringView kSeparators = u"/- T,.";
    text = trimmed(trimmed(text, u" :\t"), kSeparators);
    if (text.isEmpty())
        return false;
    result = OleDateTime::null();

    Fields f;
    const Tokens parts = tokens(text, kSeparators);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView token = withoutOrdinalSuffix(parts[i]);
        if (token.size() <= 4 && IsAllDigits(token))
            takeNumber(f, token, digitsValue(token), i);
        else if (f.month == 0)
            f.month = monthFromWord(token);
    }

    bool numbersOnly = f.month == 0;
    if (numbersOnly && f.year == 0 && f.n1 == 0 && f.n2 == 0) {
        readCompactDates(f, parts);
        numbersOnly = !(f.month != 0 && f.day != 0);
    }
    if (f.month != 0 && !numbersOnly && f.day == 0 && f.n1 >= 1 && f.n1 <= 31)
        f.day = f.n1;
    if (numbersOnly)
        orderDayAndMonth(f, hint);

    if (f.year == 0)
        f.year = expandYear(f.shortYear);

    if (f.month >= 1 && f.month <= 12) {
        if (f.day >= 1 && f.day <= 31 && f.year >= kFirstYear)
            result.SetDate(f.year, f.month, f.day);
        else if (f.n1 >= 1 && f.n1 <= 31 && isShortYear(f.n2) && f.year == 0)
            result.SetDate(expandYear(f.n2), f.month, f.n1); // year 0: invalid
    } else if (f.month == 0 && f.day == 0 && f.year != 0 && f.n1 >= 1 && f.n1 <= 12 && f.n2 >= 1 &&
               f.n2 <= 31) {
        result.SetDate(f.year, f.n1, f.n2);
    }
    return result.isValid();
}
