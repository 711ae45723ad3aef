/*
 * Converts a small XML text markup into HTML that Qt's rich text understands, and into plain text.
 * One pass over the XML builds both forms, and each public converter picks one, falling back to
 * the source text when the XML is malformed. IsMarkupText is a cheap first test that looks only at
 * the opening characters and does not prove the rest well-formed.
 */
#include "uikit/propertygrid/MarkupText.h"

#include <QColor>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

struct Converted
{
    QString rich;
    QString plain;
    bool ok = false;
};

Converted convert(const QString& markup)
{
    Converted out;
    QXmlStreamReader reader(markup);
    QStringList closers;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.name();
            QString closer;
            if (name == u"Bold") {
                out.rich += QLatin1String("<b>");
                closer = QStringLiteral("</b>");
            } else if (name == u"Italic") {
                out.rich += QLatin1String("<i>");
                closer = QStringLiteral("</i>");
            } else if (name == u"Underline") {
                out.rich += QLatin1String("<u>");
                closer = QStringLiteral("</u>");
            } else if (name == u"LineBreak") {
                out.rich += QLatin1String("<br>");
                out.plain += QLatin1Char('\n');
            } else if (name == u"Run") {
                const QString colour =
                    reader.attributes().value(QLatin1String("Foreground")).toString();
                // Only a colour name or #rgb form reaches the style.
                if (QColor::isValidColorName(colour)) {
                    // name() writes the colour back as #rrggbb, so "red" becomes #ff0000 and the
                    // attribute's own text never enters the HTML.
                    out.rich += QStringLiteral("<span style=\"color:%1\">")
                                    .arg(QColor::fromString(colour).name());
                    closer = QStringLiteral("</span>");
                }
            }
            // Every start element pushes one entry, empty if it opened no HTML tag, so that each
            // end element pops its own. An unknown element thus loses its tag but keeps its text.
            closers << closer;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!closers.isEmpty())
                out.rich += closers.takeLast();
            break;
        case QXmlStreamReader::Characters:
            out.rich += reader.text().toString().toHtmlEscaped();
            out.plain += reader.text();
            break;
        default:
            break;
        }
    }
    // After an error the loop stops early and rich may hold unclosed tags, so callers use the
    // result only when ok is true.
    out.ok = !reader.hasError();
    return out;
}

} // namespace

bool IsMarkupText(const QString& text)
{
    return text.startsWith(QLatin1String("<TextBlock"));
}

QString MarkupToRichText(const QString& markup)
{
    const Converted converted = convert(markup);
    return converted.ok ? converted.rich : markup.toHtmlEscaped();
}

QString MarkupToPlainText(const QString& markup)
{
    const Converted converted = convert(markup);
    return converted.ok ? converted.plain : markup;
}
