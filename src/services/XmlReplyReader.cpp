/*
 * Answers single questions about an XML reply, either the text at an element path or an attribute
 * of the root, through one shared walk. Each public reader passes an empty value for the part it
 * does not ask for and takes one field of the result. The walk reads to the end before it returns,
 * so a hit near the start is dropped when the rest turns out broken.
 */
#include "services/XmlReplyReader.h"

#include <QXmlStreamReader>

namespace {

struct XmlWalk
{
    std::optional<QString> pathText;
    std::optional<QString> rootAttribute;
};

/// Reads the whole reply once; empty results unless it is well-formed and
/// has no DTD.
XmlWalk walkXml(const QString& xml, const QStringList& path, const QString& attribute)
{
    XmlWalk found;
    QXmlStreamReader reader(xml);
    QStringList open;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return {};
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen && !attribute.isEmpty()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                if (a.name().compare(attribute, Qt::CaseInsensitive) == 0)
                    found.rootAttribute = a.value().toString();
        }
        rootSeen = true;
        open.append(reader.name().toString());
        // Depth is compared before names: for a path of two names, only elements at the second
        // level are tested. The first match keeps its text.
        if (found.pathText || path.isEmpty() || open.size() != path.size())
            continue;
        bool match = true;
        for (qsizetype i = 0; i < path.size() && match; ++i)
            match = open.at(i).compare(path.at(i), Qt::CaseInsensitive) == 0;
        if (match) {
            // IncludeChildElements joins the text of nested elements, which would otherwise raise
            // an error.
            found.pathText = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            open.removeLast(); // readElementText consumed the end element
        }
    }
    if (reader.hasError())
        return {};
    return found;
}

} // namespace

std::optional<QString> ReadXmlPath(const QString& xml, const QStringList& path)
{
    return walkXml(xml, path, QString()).pathText;
}

std::optional<QString> ReadXmlRootAttribute(const QString& xml, const QString& attribute)
{
    return walkXml(xml, QStringList(), attribute).rootAttribute;
}
