/*
 * Formats dates and times from a list of parts worked out once, when the writer is constructed.
 * The constructor compiles the format and fetches the locale's month names and AM/PM texts if they
 * are used; both text() overloads then walk the parts and append each value. Where the format, the
 * locale or the value doesn't fit the direct way, they hand the value and the original format to
 * QLocale, so callers need not know which way was taken.
 */
#include "foundation/LocaleDateWriter.h"

namespace {

// Within this range a year has exactly four digits, so it needs neither padding nor a sign.
constexpr int kFirstDirectYear = 1000;
constexpr int kLastDirectYear = 9999;

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// Decides whether a run of equal format letters can be written directly. "ddd" and "MMMM", which
// ask for names, fail the two-digit limit, and "yy" fails the four-digit one; the first four
// fields ignore the width.
bool LocaleDateWriter::directWidth(Field field, int width)
{
    switch (field) {
    case Field::Text:
    case Field::AmPmUpper:
    case Field::AmPmLower:
    case Field::MonthName:
        return true;
    case Field::Year:
        return width == 4;
    default:
        return width <= 2;
    }
}

LocaleDateWriter::LocaleDateWriter(const QLocale& locale, const QString& format)
    : m_locale(locale), m_format(format)
{
    m_direct = compile();
    // compile() may give up halfway and leave the parts read up to then.
    if (!m_direct)
        m_parts.clear();
}

// Reads the format one run of equal characters at a time, so "dd.MM.yyyy" gives Day 2, text, Month
// 2, text and Year 4. Month names, AM/PM texts and the meaning of "h" are settled after the loop,
// when the whole format is known.
bool LocaleDateWriter::compile()
{
    if (m_locale.zeroDigit() != QStringLiteral("0"))
        return false;
    bool amPm = false;
    bool monthNames = false;
    const QString& f = m_format;
    for (qsizetype i = 0; i < f.size();) {
        const char16_t c = f[i].unicode();
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run] == f[i])
            ++run;
        const int width = int(run);
        Part part;
        switch (c) {
        case u'd':
            part = {Field::Day, width, {}};
            break;
        case u'M':
            part = {width == 3 ? Field::MonthName : Field::Month, width, {}};
            monthNames = monthNames || width == 3;
            break;
        case u'y':
            part = {Field::Year, width, {}};
            break;
        case u'h':
            part = {Field::Hour12, width, {}};
            break;
        case u'H':
            part = {Field::Hour24, width, {}};
            break;
        case u'm':
            part = {Field::Minute, width, {}};
            break;
        case u's':
            part = {Field::Second, width, {}};
            break;
        case u'A':
        case u'a': {
            if (run > 1)
                return false;
            const char16_t p = c == u'A' ? u'P' : u'p';
            if (i + 1 < f.size() && f[i + 1].toLower() == u'p') {
                // "AP" and "ap" are taken as one field; a pair of mixed case such as "Ap" is left
                // to QLocale.
                if (f[i + 1] != p)
                    return false;
                // The p belongs to this field; left for the next turn, it would count as an
                // unknown letter and refuse the format.
                run = 2;
            }
            part = {c == u'A' ? Field::AmPmUpper : Field::AmPmLower, 0, {}};
            amPm = true;
            break;
        }
        default:
            // Quotes and the other letters mean something to QLocale.
            if (c == u'\'' || isAsciiLetter(c))
                return false;
            part = {Field::Text, 0, f.sliced(i, run)};
            break;
        }
        if (!directWidth(part.field, width))
            return false;
        // Neighbouring plain characters share one part: ", " is two runs but is appended in one
        // go.
        if (part.field == Field::Text && !m_parts.empty() && m_parts.back().field == Field::Text)
            m_parts.back().text += part.text;
        else
            m_parts.push_back(std::move(part));
        i += run;
    }
    // "h" is the hour of the 12-hour clock only beside an AM/PM field.
    if (!amPm) {
        // This has to wait for the end of the format because AM/PM usually follows the hour. 15:05
        // is "3:05 PM" with "h:mm AP" but "15:05" with "h:mm".
        for (Part& part : m_parts)
            if (part.field == Field::Hour12)
                part.field = Field::Hour24;
    }
    if (monthNames) {
        for (int month = 1; month <= 12; ++month)
            m_monthNames[size_t(month - 1)] = m_locale.monthName(month, QLocale::ShortFormat);
    }
    if (amPm) {
        const QString am = m_locale.amText();
        const QString pm = m_locale.pmText();
        // Their case is changed here as QLocale does for ASCII only.
        for (const QString* text : {&am, &pm})
            for (const QChar ch : *text)
                if (ch.unicode() >= 0x80)
                    return false;
        // text(QTime) picks from this array by position, so the order must match its indexes.
        m_amPm = {am.toUpper(), pm.toUpper(), am.toLower(), pm.toLower()};
    }
    return true;
}

// Width is a minimum: 7 with width 2 gives "07", while 12 with width 1 stays "12".
void LocaleDateWriter::appendNumber(QString& out, int value, int width)
{
    // The values written here are never negative.
    char16_t digits[12];
    int count = 0;
    auto rest = unsigned(value);
    // Digits come out last first, hence the buffer and the backward copy below. Testing at the end
    // lets 0 produce one digit.
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int pad = count; pad < width; ++pad)
        out += u'0';
    while (count > 0)
        out += QChar(digits[--count]);
}

QString LocaleDateWriter::text(QDate date) const
{
    if (!m_direct || !date.isValid())
        return m_locale.toString(date, m_format);
    // The calendar date is worked out from the day number once.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // This applies even when the format shows no year.
    if (year < kFirstDirectYear || year > kLastDirectYear)
        return m_locale.toString(date, m_format);
    QString out;
    out.reserve(16);
    for (const Part& part : m_parts) {
        switch (part.field) {
        case Field::Text:
            out += part.text;
            break;
        case Field::Day:
            appendNumber(out, day, part.width);
            break;
        case Field::Month:
            appendNumber(out, month, part.width);
            break;
        case Field::MonthName:
            out += m_monthNames[size_t(month - 1)];
            break;
        case Field::Year:
            appendNumber(out, year, part.width);
            break;
        // What was gathered in out is dropped, since QLocale writes the whole text anew.
        default:
            // A time field in a date format: QLocale knows what to write.
            return m_locale.toString(date, m_format);
        }
    }
    return out;
}

QString LocaleDateWriter::text(QTime time) const
{
    if (!m_direct || !time.isValid())
        return m_locale.toString(time, m_format);
    QString out;
    out.reserve(16);
    const int hour = time.hour();
    for (const Part& part : m_parts) {
        switch (part.field) {
        case Field::Text:
            out += part.text;
            break;
        case Field::Hour12:
            // Hours 0 and 12 are both written as 12, and 15 as 3.
            appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, part.width);
            break;
        case Field::Hour24:
            appendNumber(out, hour, part.width);
            break;
        case Field::Minute:
            appendNumber(out, time.minute(), part.width);
            break;
        case Field::Second:
            appendNumber(out, time.second(), part.width);
            break;
        case Field::AmPmUpper:
            // Noon counts as PM: hours 0 to 11 take the first text of the pair, 12 to 23 the
            // second.
            out += m_amPm[hour < 12 ? 0 : 1];
            break;
        case Field::AmPmLower:
            out += m_amPm[hour < 12 ? 2 : 3];
            break;
        default:
            // A date field in a time format: QLocale knows what to write.
            return m_locale.toString(time, m_format);
        }
    }
    return out;
}
