#pragma once

#include <QString>
#include <QStringList>

#include <span>

/// One row of the domain field table: a category (type "CATEGORY", size
/// "EDIT" when its fields may be edited) or a field of the domain table
/// with its type ("text", "date", "bool", "number") and a size figure.
struct DomainField
{
    QString name;
    QString type;
    QString size;
};

/// The domain's fields in the order the details grid shows them: eight
/// categories, each followed by its fields.
std::span<const DomainField> DomainFieldTable();

/// The table as the triples of name, type and size that the field exchange
/// of the domain table reads.
const QStringList& DomainFieldDefs();

/// The type of the row with that name, ignoring case ("CATEGORY" for a
/// category); "" when there is none.
QString GetDomainFieldType(const QString& name);
