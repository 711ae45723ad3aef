// The document's domain operations behind the frame's commands; each one
// that changes data marks the document modified and updates the views.

#include "domaindata/CKestravaDoc.h"

#include "domaindata/DocumentFrame.h"
#include "domaindata/DomainCategories.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

namespace Col = DomainTableColumns;

// An unknown domain gives the same empty string as an empty cell, so the result does not prove
// that the domain exists.
QString CKestravaDoc::GetDomainCell(const QString& domain, const QString& column) const
{
    const int row = m_domainData->FindDomainRow(domain);
    return row < 0 ? QString() : m_domainData->GetString(row, column);
}

// Accepts a category with or without the GRP_ mark. The result is empty for the all-domains entry
// and for a category that is not in the list, and callers take empty as "no category". The
// comparison goes by column name, so a name that differs from the listed one only in spaces still
// matches.
QString CKestravaDoc::GetCategoryColumn(const QString& category) const
{
    QString name = category;
    name.remove(QStringLiteral("GRP_"));
    if (name.isEmpty() ||
        name.compare(CBINDomainManagerData::AllDomainsFilter(), Qt::CaseInsensitive) == 0)
        return QString();
    const QString column = MakeCategoryColumnName(name);
    for (const QString& existing : m_domainData->categories()) {
        if (MakeCategoryColumnName(existing).compare(column, Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

bool CKestravaDoc::NeedsCheck(const QString& domain, const QString& timeColumn, int minutes) const
{
    return m_domainData->IsLookupDue(domain, timeColumn, minutes);
}

bool CKestravaDoc::FinderNeedsCheck(const QString& domain, int minutes) const
{
    return m_finder.NeedsLookup(domain, minutes);
}

QString CKestravaDoc::GetProjectInfoMarkup() const
{
    return QStringLiteral("<TextBlock>Name: <Bold>%1</Bold><LineBreak/>Domains: "
                          "<Bold>%2</Bold><LineBreak/></TextBlock>")
        .arg(GetProjectName().toHtmlEscaped())
        .arg(m_domainData->GetRowCount());
}

// False means nothing changed: the name is empty or already selected in some letter case. The
// selection can therefore not be cleared here; DeleteAllDomains sets the pivot directly.
bool CKestravaDoc::SetSelectedDomain(const QString& name)
{
    if (name.isEmpty() || name.compare(m_domainData->GetPivot(), Qt::CaseInsensitive) == 0)
        return false;
    m_domainData->SetPivot(name);
    refreshFrame(DocumentFrame::RefreshAll);
    return true;
}

bool CKestravaDoc::SetSelectedFinderDomain(const QString& name)
{
    if (name.isEmpty() || name.compare(m_finder.currentDomain(), Qt::CaseInsensitive) == 0)
        return false;
    m_finder.SetCurrentDomain(name);
    refreshFrame(DocumentFrame::RefreshAll);
    return true;
}

// A filter that is not accepted leaves the selection and the views as they were.
bool CKestravaDoc::SelectDomainGroup(const QString& groupName)
{
    if (!m_domainData->SetFilter(groupName))
        return false;
    // The result is ignored: false only says that the placeholder was already selected, and the
    // views need the new filter either way.
    SetSelectedDomain(NoDomainSelectedText());
    UpdateAllViews(ViewUpdateHint::All);
    return true;
}

void CKestravaDoc::SortByColumn(const QString& column, bool direction)
{
    m_domainData->Sort(column, direction);
}

void CKestravaDoc::SortFinderList(const QString& column, bool ascending)
{
    m_finder.SortByField(column, ascending);
}

// Marks the document but sends no view update; the caller sees to that. ModifyDomainName works the
// same way.
bool CKestravaDoc::RenameCategory(int index, const QString& newName)
{
    if (!m_domainData->RenameCategory(index, newName))
        return false;
    SetModifiedFlag();
    return true;
}

// List 1 is the finder list, which takes no category. For the table, calls form a batch:
// BeginBatch must come first, because it clears the added mark and resolves the category; later
// calls use that stored column and ignore their own category argument. The modified flag and the
// view update wait for EndBatch, so adding 500 names updates the views once.
bool CKestravaDoc::AddDomain(const QString& name, int list, const QString& category, int phase)
{
    if (list == 1)
        return AddFinderDomain(name, phase);

    if (phase == CBINDomainManagerData::BeginBatch) {
        m_tableBatchAdded = false;
        m_batchCategoryColumn = GetCategoryColumn(category);
    }
    const bool added = m_domainData->AddDomainBatched(phase, name, m_batchCategoryColumn);
    if (added)
        m_tableBatchAdded = true;
    // A batch with a category counts as a change even when no call reported an added domain.
    if (phase == CBINDomainManagerData::EndBatch &&
        (m_tableBatchAdded || !m_batchCategoryColumn.isEmpty())) {
        SetModifiedFlag();
        // The rebuild comes before the update, so the views draw from the rebuilt rows.
        if (!m_batchCategoryColumn.isEmpty())
            m_domainData->RebuildView();
        UpdateAllViews(ViewUpdateHint::All);
    }
    return added;
}

// Follows the batch order of AddDomain, with a mark of its own, so a finder batch and a table
// batch do not disturb each other's result.
bool CKestravaDoc::AddFinderDomain(const QString& name, int phase)
{
    if (phase == CDomainFinderData::BeginBatch)
        m_finderBatchAdded = false;
    const bool added = m_finder.AddDomainBatched(name, phase);
    if (added)
        m_finderBatchAdded = true;
    if (phase == CDomainFinderData::EndBatch && m_finderBatchAdded) {
        SetModifiedFlag();
        UpdateAllViews(ViewUpdateHint::All);
    }
    return added;
}

// An unknown category is passed on as an empty column name.
bool CKestravaDoc::AddDomainWithCategory(const QString& domain, const QString& category)
{
    return m_domainData->AddDomainWithCategory(domain, GetCategoryColumn(category));
}

int CKestravaDoc::ImportLegacyFile(const QString& path, bool withCategories)
{
    const int count = m_domainData->ImportLegacyFile(path, withCategories);
    if (count != 0) {
        SetModifiedFlag();
        UpdateAllViews(ViewUpdateHint::All);
    }
    return count;
}

// The message comes last, so the views already show the shortened table while it is open.
int CKestravaDoc::RemoveDuplicates()
{
    const int count = m_domainData->RemoveDuplicates();
    if (count == 0)
        return 0;
    SetModifiedFlag();
    UpdateAllViews(ViewUpdateHint::All);
    refreshFrame(DocumentFrame::RefreshAll);
    UiServices::prompter().showMessage(QStringLiteral("%1 duplicate entrie(s) removed").arg(count),
                                       QString(), MessageButtons::Ok, MessageIcon::Information);
    return count;
}

// The count is read before the reset, which empties the table. A table that was already empty is
// still reset, but the document is not marked modified.
int CKestravaDoc::DeleteAllDomains()
{
    const int count = m_domainData->GetRowCount();
    m_domainData->Reset(false);
    m_domainData->SetPivot(QString());
    if (count > 0) {
        SetModifiedFlag();
        UpdateAllViews(ViewUpdateHint::All);
        refreshFrame(DocumentFrame::RefreshAll);
    }
    return count;
}

bool CKestravaDoc::ClearFinderList()
{
    m_finder.RemoveAll();
    m_finder.SetCurrentDomain(QString());
    SetModifiedFlag();
    UpdateAllViews(ViewUpdateHint::All);
    refreshFrame(DocumentFrame::RefreshAll);
    return true;
}

bool CKestravaDoc::ModifyDomainName(const QString& oldName, const QString& newName)
{
    if (!m_domainData->ModifyDomainName(oldName, newName))
        return false;
    SetModifiedFlag();
    return true;
}

// Takes a table row and turns it into a view index. The result tells whether the current view
// holds the row; the update is sent in both cases.
bool CKestravaDoc::refreshRow(int row)
{
    if (row < 0)
        return false;
    const int viewIndex = m_domainData->FindViewIndexOfRow(row);
    UpdateAllViews(ViewUpdateHint::Row, viewIndex);
    return viewIndex >= 0;
}

bool CKestravaDoc::RefreshSelectedDomain()
{
    const QString selected = m_domainData->GetPivot();
    return !selected.isEmpty() && refreshRow(m_domainData->FindDomainRow(selected));
}

bool CKestravaDoc::RefreshDomainRow(const QString& domain)
{
    return !domain.isEmpty() && refreshRow(m_domainData->FindDomainRow(domain));
}
