/*
 * Checks a typed address step by step and hands it to the URL opener only when it is a web address
 * with a host. Each refusal shows its own warning and returns at once, so the opener runs last.
 */
#include "foundation/OpenUrlInBrowser.h"

#include "foundation/HiddenText.h"
#include "foundation/SiteInfoHelpers.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "platform/UrlOpener.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

void tell(const QString& text)
{
    UiServices::prompter().showMessage(text, GetProductTitle(), MessageButtons::Ok,
                                       MessageIcon::Warning);
}

// "name:" at the start is a scheme unless only a port number follows it
// ("example.com:8080/page").
QString leadingScheme(const QString& address)
{
    // The lookahead rejects digits that run up to "/", "?", "#" or the end: "host:80" has no
    // scheme, while "tel:12-34" has the scheme "tel".
    static const QRegularExpression scheme(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(?:[/?#]|$))"));
    const QRegularExpressionMatch m = scheme.match(address);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

int OpenUrlInBrowser(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty()) {
        tell(QStringLiteral("No URL Specified"));
        return kUrlRefused;
    }
    text.replace(QLatin1Char(' '), QLatin1String("%20"));
    if (IsAdClickUrl(text)) {
        tell(QStringLiteral("Unable to open URL\nIt appears to be a PPC advertisement."));
        return kUrlRefused;
    }

    // Only web addresses reach the browser: another scheme could start a
    // mail program, a file manager or a script.
    const QString scheme = leadingScheme(text);
    if (scheme.isEmpty()) {
        text.prepend(QStringLiteral("http://"));
    } else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        tell(QStringLiteral("Unable to open URL\n%1\nOnly web addresses (http:// or https://) "
                            "are opened.")
                 .arg(address.trimmed()));
        return kUrlRefused;
    }

    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty()) {
        tell(QStringLiteral("Unable to open URL\n%1\nThe address names no web site.")
                 .arg(address.trimmed()));
        return kUrlRefused;
    }
    if (UiServices::urlOpener().openUrl(url))
        return kUrlOpened;
    tell(QStringLiteral("Unable to open URL\nNo web browser could be started for %1").arg(text));
    return kUrlOpenFailed;
}
