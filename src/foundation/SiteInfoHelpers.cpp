/*
 * Recognises paid-listing click addresses and picks three values out of a site-information reply.
 * Both jobs are plain text searches: no address is split into parts and no XML parser runs, so
 * only the exact markers count. The reply is read through `valueAfter` and `quotedAfter`, which
 * find a quoted value, and `leadingNumber`, which turns it into a number.
 */
#include "foundation/SiteInfoHelpers.h"

#include "foundation/DateHelpers.h"
#include "foundation/TextHelpers.h"
#include "platform/OleDateTime.h"

#include <QRegularExpression>

#include <array>

namespace {

// The hosts of three well-known search engines and the markers of their
// paid-listing click addresses.
constexpr char16_t kFirstEngineHost[] = u"google.";
constexpr std::array<const char16_t*, 2> kFirstEngineMarkers = {u"pagead/", u"url?sa="};
constexpr char16_t kSecondEngineHost[] = u"bing.com";
constexpr char16_t kSecondEngineMarker[] = u"act2.aspx?";
constexpr char16_t kThirdEngineHost[] = u"yahoo.com";
constexpr char16_t kThirdEngineAdHost[] = u"overture.com/";

bool holds(const QString& url, const char16_t* part)
{
    return ContainsNoCase(url, QStringView(part));
}

// The text between the double quote that follows `from` and the next one;
// false when either quote is missing.
bool quotedAfter(const QString& reply, qsizetype from, QString& value)
{
    // The opening quote must stand exactly at `from`; a blank before it makes the lookup fail.
    // `value` is written only on success.
    if (from < 0 || from >= reply.size() || reply[from] != QLatin1Char('"'))
        return false;
    const qsizetype close = reply.indexOf(QLatin1Char('"'), from + 1);
    if (close < 0)
        return false;
    value = reply.mid(from + 1, close - from - 1);
    return true;
}

// Only the first occurrence of `marker` is tried; if no quoted value follows it directly, later
// ones are not looked at.
bool valueAfter(const QString& reply, const QString& marker, QString& value)
{
    const qsizetype at = reply.indexOf(marker);
    return at >= 0 && quotedAfter(reply, at + marker.size(), value);
}

// Reads a number the way the C library's atoi does: blanks, a sign, digits,
// and whatever follows ignored; 0 without digits.
int leadingNumber(const QString& text)
{
    // At most nine digits are taken, so toInt cannot overflow: "1234567890" gives 123456789. A
    // thousands separator ends the number, so "1,234" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

bool IsAdClickUrl(const QString& url)
{
    // Host and marker may stand anywhere in the address. Without a marker the test falls through
    // to the other engines rather than returning false.
    if (holds(url, kFirstEngineHost)) {
        for (const char16_t* marker : kFirstEngineMarkers)
            if (holds(url, marker))
                return true;
    }
    if (holds(url, kSecondEngineHost) && holds(url, kSecondEngineMarker))
        return true;
    return holds(url, kThirdEngineHost) && holds(url, kThirdEngineAdHost);
}

bool ParseSiteInfoReply(const QString& reply, int& linksIn, int& rank, int& thirdNumber,
                        OleDateTime& created, QStringList& list)
{
    linksIn = 0;
    rank = 0;
    thirdNumber = 0;
    created = OleDateTime::null();
    list.clear();
    bool found = false;

    QString value;
    if (valueAfter(reply, QStringLiteral("<LINKSIN NUM="), value)) {
        linksIn = leadingNumber(value);
        found = true;
    }

    // The rank sits in a later attribute than the one this marker ends in, so TEXT= is searched
    // for from there. The element counts as found only when a quoted TEXT value follows.
    const QString popularity = QStringLiteral("<POPULARITY URL=\"");
    const qsizetype popularityAt = reply.indexOf(popularity);
    if (popularityAt >= 0) {
        const QString text = QStringLiteral("TEXT=");
        const qsizetype textAt = reply.indexOf(text, popularityAt + popularity.size());
        if (textAt >= 0 && quotedAfter(reply, textAt + text.size(), value)) {
            rank = leadingNumber(value);
            found = true;
        }
    }

    if (valueAfter(reply, QStringLiteral("<CREATED DATE="), value)) {
        // Set before the date is checked: a value without exactly three parts still counts as
        // found and leaves `created` null. "05-Mar-2004" is passed on in reverse order, as year
        // 2004, the month for "Mar" and day 5.
        found = true;
        const QStringList parts = value.split(QLatin1Char('-'));
        if (parts.size() == 3)
            created.SetDate(leadingNumber(parts[2]), MonthFromName(parts[1]),
                            leadingNumber(parts[0]));
    }
    return found;
}
