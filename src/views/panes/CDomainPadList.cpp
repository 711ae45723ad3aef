/*
 * Reads the rows of the pad from the open project's document on request, and runs the delete and
 * browser commands on the selection, which is looked up by the caption of the text column.
 */
#include "views/panes/CDomainPadList.h"

#include "domaindata/CKestravaDoc.h"
#include "foundation/OpenUrlInBrowser.h"

CDomainPadList::CDomainPadList(std::function<CKestravaDoc*()> document, QWidget* parent)
    : PaneList(kControlId, QStringLiteral("Domain"), parent), m_document(std::move(document))
{
    setMenuResource(kMenuResource);
}

QString CDomainPadList::rowText(int row)
{
    const CKestravaDoc* doc = m_document();
    if (!doc || row < 0 || row >= doc->domainPad().size())
        return QString();
    return doc->domainPad().at(row);
}

void CDomainPadList::DeleteSelected()
{
    CKestravaDoc* doc = m_document();
    if (!doc)
        return;
    QStringList names;
    if (GetSelectedColumnValues(textCaption(), names) > 0)
        doc->RemoveFromDomainPad(names);
}

QString CDomainPadList::BrowserAddress(const QString& entry)
{
    if (entry.size() > 3 && !entry.contains(QStringLiteral("http://"), Qt::CaseInsensitive))
        return QStringLiteral("http://") + entry;
    return entry;
}

void CDomainPadList::OpenInBrowser()
{
    QString entry;
    if (!GetSelectedCellText(textCaption(), entry))
        return;
    if (const QString address = BrowserAddress(entry); !address.isEmpty())
        OpenUrlInBrowser(address);
}
