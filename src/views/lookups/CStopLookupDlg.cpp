/*
 * Lets the user tick the kinds of lookup to take out of the queue. On OK the ticked rows are
 * turned into the queue's kind words and kept in m_kinds; the dialog itself removes nothing.
 * Unlike CLookupDlg it neither loads nor stores the ticks.
 */
#include "views/lookups/CStopLookupDlg.h"

#include "views/lookups/LookupKindCheckList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CStopLookupDlg::CStopLookupDlg(QWidget* parent)
    : QDialog(parent), m_items(new LookupKindCheckList(this)),
      m_selectAll(new QCheckBox(tr("Select / Unselect All"), this))
{
    setWindowTitle(tr("Stop Lookups"));
    connect(m_selectAll, &QCheckBox::toggled, m_items, &LookupKindCheckList::setAllChecked);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Items to remove from the lookup queue."), this));
    layout->addWidget(m_items);
    layout->addWidget(m_selectAll);
    layout->addWidget(buttons);
}

void CStopLookupDlg::accept()
{
    // The queue's kind words of the list items, in list order.
    const QString kinds[] = {QStringLiteral("whois"), QStringLiteral("dns")};
    // Cleared first so that words from an earlier OK do not remain.
    m_kinds.clear();
    // The second bound keeps row inside the two-word array, whatever the list's count. If only the
    // second row is ticked, the result is just "dns"; with no tick it is empty.
    for (int row = 0; row < m_items->count() && row < 2; ++row)
        if (m_items->isItemChecked(row))
            m_kinds.append(kinds[row]);
    QDialog::accept();
}
