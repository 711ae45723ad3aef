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

int CKestravaDoc::editDomainPad(const QStringList& names,
                                bool (*edit)(const QString&, QStringList&))
{
    int changed = 0;
    for (const QString& name : names) {
        if (edit(name, m_domainPad))
            ++changed;
    }
    if (changed > 0) {
        savePadAfterChange();
        refreshFrame(DocumentFrame::RefreshDomainPad);
    }
    return changed;
}

int CKestravaDoc::AddToDomainPad(const QStringList& names)
{
    return editDomainPad(names, &AddStringIfAbsent);
}

int CKestravaDoc::RemoveFromDomainPad(const QStringList& names)
{
    return editDomainPad(names, &RemoveStringNoCase);
}
