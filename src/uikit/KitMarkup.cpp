/*
 * Rewrites dialog markup as rich text in one pass from left to right. The scanner copies the text
 * between tags and hands the inside of each tag to a lookup, which answers with HTML or an empty
 * string. No state is kept from tag to tag, so nesting and pairing come out just as the markup has
 * them.
 */
#include "uikit/KitMarkup.h"

#include <QRegularExpression>

namespace {

/// The rich text of one tag ("Bold", "/Bold", "LineBreak/", "Run ..."); ""
/// for a tag that is not known.
QString TagToHtml(const QString& tag)
{
    const bool closing = tag.startsWith(QLatin1Char('/'));
    const QString body = closing ? tag.mid(1) : tag;
    // The name ends at the first space and loses its slash: "LineBreak/" gives "LineBreak", "Run
    // Foreground='Red'" gives "Run".
    const QString name = body.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('/'));
    struct Simple
    {
        const char* name;
        const char* html;
    };
    static constexpr Simple kSimple[] = {
        {"TextBlock", "p"}, {"Bold", "b"}, {"Italic", "i"}, {"Underline", "u"}};
    for (const Simple& s : kSimple) {
        if (name == QLatin1String(s.name))
            return (closing ? QStringLiteral("</") : QStringLiteral("<")) + QLatin1String(s.html) +
                   QLatin1Char('>');
    }
    if (name == QLatin1String("LineBreak"))
        return closing ? QString() : QStringLiteral("<br>");
    if (name == QLatin1String("Run")) {
        if (closing)
            return QStringLiteral("</span>");
        // Only a plain colour word or #hex passes into the style.
        static const QRegularExpression colour(
            QStringLiteral("Foreground\\s*=\\s*['\"]([A-Za-z]+|#[0-9A-Fa-f]{3,8})['\"]"));
        const QRegularExpressionMatch m = colour.match(body);
        // A Run without an accepted colour still opens a span, so that its closing tag has a
        // partner.
        return m.hasMatch() ? QStringLiteral("<span style=\"color:%1\">").arg(m.captured(1))
                            : QStringLiteral("<span>");
    }
    return QString();
}

} // namespace

QString KitMarkupToHtml(const QString& markup)
{
    QString html;
    html.reserve(markup.size());
    qsizetype at = 0;
    while (at < markup.size()) {
        const qsizetype open = markup.indexOf(QLatin1Char('<'), at);
        if (open < 0) {
            html += markup.mid(at);
            break;
        }
        html += markup.mid(at, open - at);
        const qsizetype close = markup.indexOf(QLatin1Char('>'), open);
        // With no ">" left there can be no further tag, so the rest is copied and the scan ends.
        if (close < 0) {
            // A lone "<" is text.
            html += QStringLiteral("&lt;") + markup.mid(open + 1);
            break;
        }
        html += TagToHtml(markup.mid(open + 1, close - open - 1).trimmed());
        at = close + 1;
    }
    return html;
}
