/*
 * Splits a name at its dots and tests the labels one by one, so a leading, trailing or doubled dot
 * fails through the empty label it makes. Lists are filtered with the same test, and duplicates
 * are kept.
 */
#include "services/ImportedDomainName.h"

#include <QList>
#include <QStringView>

namespace {

constexpr qsizetype kMaxName = 253;
constexpr qsizetype kMaxLabel = 63;

bool validLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > kMaxLabel || label.front() == u'-' ||
        label.back() == u'-')
        return false;
    // The test is by Unicode class, so letters outside ASCII pass as well.
    for (const QChar c : label)
        if (!c.isLetterOrNumber() && c != u'-')
            return false;
    return true;
}

} // namespace

bool IsImportableDomainName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxName)
        return false;
    int labels = 0;
    for (const QStringView label : QStringView(name).split(u'.')) {
        if (!validLabel(label))
            return false;
        ++labels;
    }
    // A single label such as "localhost" is refused.
    return labels >= 2;
}

int AppendImportableDomainNames(const QStringList& names, QStringList& list)
{
    int added = 0;
    for (const QString& name : names)
        if (IsImportableDomainName(name)) {
            list.append(name);
            ++added;
        }
    return added;
}
