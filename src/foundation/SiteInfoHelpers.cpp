#include "foundation/SiteInfoHelpers.h"

#include "foundation/TextHelpers.h"
#include "platform/OleDateTime.h"

#include <array>
#include <initializer_list>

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

} // namespace

bool IsAdClickUrl(const QString& url)
{
    if (holds(url, kFirstEngineHost)) {
        for (const char16_t* marker : kFirstEngineMarkers)
            if (holds(url, marker))
                return true;
    }
    if (holds(url, kSecondEngineHost) && holds(url, kSecondEngineMarker))
        return true;
    return holds(url, kThirdEngineHost) && holds(url, kThirdEngineAdHost);
}
