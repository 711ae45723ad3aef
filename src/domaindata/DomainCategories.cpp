/*
 * Turns a typed category name into a permitted one and into its flag column's heading, both
 * starting from collapsed spaces.
 */
#include "domaindata/DomainCategories.h"

#include "domaindata/DomainTableColumns.h"
#include "foundation/TextHelpers.h"

QString MakeCategoryColumnName(const QString& category)
{
    QString name = category;
    CollapseSpaces(name);
    return DomainTableColumns::CategoryFlagColumn(name.trimmed());
}

bool RemoveInvalidCategoryChars(QString& name)
{
    CollapseSpaces(name);
    QString invalid;
    // The characters are gathered first, since removing them here would change the string being
    // walked.
    for (QChar c : std::as_const(name)) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
            continue;
        if (!invalid.contains(c))
            invalid += c;
    }
    for (QChar c : std::as_const(invalid))
        name.remove(c);
    return !invalid.isEmpty();
}
