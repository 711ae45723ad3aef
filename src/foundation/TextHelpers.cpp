/*
 * Small text routines: searching and comparing without regard to case, cleaning names and labels,
 * checking for digits, parsing colors and keeping lists of strings free of duplicates.
 * CollapseSpaces, PunctuationToSpaces and MakeDomainLabel rewrite their argument in place, while
 * CleanWhoisProfileName works on a copy. AddStringIfAbsent and RemoveStringNoCase both search with
 * FindStringNoCase, so they agree on which entries are equal. Nothing is stored between calls;
 * RandomString alone also depends on the clock.
 */
#include "foundation/TextHelpers.h"

#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The characters PunctuationToSpaces turns into spaces.
constexpr char16_t kPunctuation[] =
    u".-+=*^:;|\\/[]{}&?!><\u00BB\u00AB,\")(\u00AF\u00B4\u00B7\u201C\u201D\u2014";

bool isPunctuation(QChar c)
{
    // The array includes the literal's terminating zero, which is skipped so that a U+0000 in the
    // text does not count as punctuation.
    for (char16_t p : kPunctuation)
        if (p != 0 && c.unicode() == p)
            return true;
    return false;
}

bool isAsciiDigit(QChar c)
{
    // Narrower than QChar::isDigit, which also accepts the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The leading decimal integer of a text as the C library's atoi reads it:
// optional blanks and sign, then digits; no digits give 0.
qint64 leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Keeping 32 bits at each step stops a long run of digits from overflowing; the low byte, all
    // that ParseRgbColor uses, is unaffected.
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        value = (value * 10 + (text[i].unicode() - u'0')) & 0xFFFFFFFF;
    return negative ? -value : value;
}

} // namespace

qsizetype IndexOfNoCase(QStringView text, QStringView needle, qsizetype from)
{
    // An empty needle is found at `from`, so ContainsNoCase is true for it.
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}

bool ContainsNoCase(QStringView text, QStringView needle)
{
    return IndexOfNoCase(text, needle) >= 0;
}

bool EqualsNoCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void CollapseSpaces(QString& text)
{
    QString out;
    out.reserve(text.size());
    bool lastSpace = false;
    for (QChar c : text) {
        // Only U+0020 counts; tabs and other blanks are copied unchanged.
        const bool space = c == QLatin1Char(' ');
        if (!(space && lastSpace))
            out += c;
        lastSpace = space;
    }
    text = out;
}

void PunctuationToSpaces(QString& text)
{
    for (QChar& c : text)
        if (isPunctuation(c))
            c = QLatin1Char(' ');
    // Must follow the replacement, which creates new runs: "a, b" first becomes "a" and "b" with
    // two spaces between, then "a b".
    CollapseSpaces(text);
    text = text.trimmed();
}

QString CleanWhoisProfileName(const QString& text)
{
    QString name = text;
    name.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
    PunctuationToSpaces(name);
    return name;
}

void MakeDomainLabel(QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            out += c;
    // Hyphens are trimmed after the filter because dropping characters can expose them: "_-ab c-!"
    // is filtered to "-abc-" and ends as "abc". Dots at the ends stay, and the result may be
    // empty.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out[begin] == QLatin1Char('-'))
        ++begin;
    while (end > begin && out[end - 1] == QLatin1Char('-'))
        --end;
    text = out.mid(begin, end - begin);
}

bool IsFoldedAscii(QStringView text)
{
    // True for an empty text, unlike IsAllDigits.
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z'); });
}

bool IsAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

bool IsPhoneNumber(QStringView text)
{
    // Measured before the plus sign is removed, so the sign and the separators count towards the
    // 10 to 15 characters.
    if (text.size() < 10 || text.size() > 15)
        return false;
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    for (QChar c : text)
        if (!isAsciiDigit(c) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    return true;
}

qsizetype CountChar(QStringView text, QChar ch)
{
    return text.count(ch);
}

quint32 ParseRgbColor(const QString& text, quint32 defaultColor)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    // Empty parts are dropped before counting, so "255,,128,0" still has three.
    const QStringList parts = cleaned.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return defaultColor;
    quint32 color = 0;
    // The first number lands in the lowest byte: "255,128,0" gives 0x0080FF. Each is cut to 8
    // bits, so 256 becomes 0 and -1 becomes 255, and a part without leading digits gives 0.
    for (int i = 0; i < 3; ++i)
        color |= (static_cast<quint32>(leadingInteger(parts[i])) & 0xFF) << (8 * i);
    return color;
}

QString RandomString(int count)
{
    // The clock value is in days, hence the factor 86400; the seed is a whole second, so the
    // result depends only on that second and `count`.
    const double seconds = std::floor(UiServices::clock().nowUtc().linear() * 86400.0);
    std::minstd_rand generator(
        static_cast<std::minstd_rand::result_type>(static_cast<qint64>(seconds) & 0x7FFFFFFF));
    QString out;
    out.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        // r runs from 0 to 35: 0 to 25 give a to z, and 26 to 35 give the digits, so 28 becomes
        // '2'.
        const auto r = static_cast<char16_t>(generator() % 36);
        out += QChar(r < 26 ? char16_t(u'a' + r) : char16_t(u'0' + (r - 26)));
    }
    return out;
}

bool MatchText(MatchMode mode, int number, QChar op, const QString& text, const QString& secondText,
               const QString& needle)
{
    // Contains and StartsWith test `text`, while EndsWith and LengthCompare test `secondText`.
    // `number` and `op` matter only for LengthCompare: '<' with 5 accepts "abc", and an unknown
    // operator matches nothing.
    switch (mode) {
    case MatchMode::Contains:
        return ContainsNoCase(text, needle);
    case MatchMode::EndsWith:
        return secondText.endsWith(needle, Qt::CaseInsensitive);
    case MatchMode::StartsWith:
        return text.startsWith(needle, Qt::CaseInsensitive);
    case MatchMode::LengthCompare:
        if (op == QLatin1Char('='))
            return secondText.size() == number;
        if (op == QLatin1Char('<'))
            return secondText.size() < number;
        if (op == QLatin1Char('>'))
            return secondText.size() > number;
        return false;
    }
    return false;
}

qsizetype FindStringNoCase(const QString& text, const QStringList& list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (EqualsNoCase(list[i], text))
            return i;
    return -1;
}

qsizetype FindStringPrefix(const QString& prefix, const QStringList& list)
{
    // A null prefix finds nothing, but an empty one that is not null matches the first entry. The
    // comparison below is case-sensitive, unlike FindStringNoCase.
    if (prefix.isNull())
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].startsWith(prefix))
            return i;
    return -1;
}

bool AddStringIfAbsent(const QString& text, QStringList& list)
{
    // The spelling already in the list wins: adding "ABC" where "abc" is present changes nothing.
    if (FindStringNoCase(text, list) >= 0)
        return false;
    list.append(text);
    return true;
}

bool RemoveStringNoCase(const QString& text, QStringList& list)
{
    const qsizetype i = FindStringNoCase(text, list);
    if (i < 0)
        return false;
    // Removes just the first match, which is the only one if the list was filled through
    // AddStringIfAbsent.
    list.removeAt(i);
    return true;
}
