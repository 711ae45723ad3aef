// Domain pad edits. The pad belongs to the data store, not to the project:
// edits leave the project's modified flag alone and are written at once.

#include "domaindata/CKestravaDoc.h"

#include "domaindata/DocumentFrame.h"
#include "foundation/TextHelpers.h"

bool CKestravaDoc::savePadAfterChange()
{
    QString failure;
    if (SerializeDomainPad(true, &failure))
        return true;
    ReportSaveFailure(failure);
    return false;
}

int CKestravaDoc::AddToDomainPad(const QStringList& names)
{
    int added = 0;
    for (const QString& name : names) {
        if (AddStringIfAbsent(name, m_domainPad))
            ++added;
    }
    if (added > 0) {
        savePadAfterChange();
        refreshFrame(DocumentFrame::RefreshDomainPad);
    }
    return added;
}

int CKestravaDoc::RemoveFromDomainPad(const QStringList& names)
{
    int removed = 0;
    for (const QString& name : names) {
        if (RemoveStringNoCase(name, m_domainPad))
            ++removed;
    }
    if (removed > 0) {
        savePadAfterChange();
        refreshFrame(DocumentFrame::RefreshDomainPad);
    }
    return removed;
}
