#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The success checks of the XML registrar replies. A reply counts only when
// it is well-formed from start to end and carries no document type
// declaration (so no entity of its own can be declared or expanded); a reply
// cut short or answered by an error page fails the check.

/// The text of the first element reached by `path`, element names from the
/// root down, compared ignoring case; nothing when there is none or the
/// reply does not count.
std::optional<QString> ReadXmlPath(const QString& xml, const QStringList& path);
/// The value of an attribute of the root element; nothing when it is
/// missing or the reply does not count.
std::optional<QString> ReadXmlRootAttribute(const QString& xml, const QString& attribute);
