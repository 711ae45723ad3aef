/*
 * Lists the document's user categories as tickable rows and keeps the names ticked when OK is
 * pressed. The constructor fills the list once and takes the starting ticks from the document;
 * accept() later turns the ticks into the result. Nothing here writes to the document.
 */
#include "views/categories/CDomainCatDlg.h"

#include "domaindata/CKestravaDoc.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CDomainCatDlg::CDomainCatDlg(CKestravaDoc* doc, const QString& domainName, const QString& prompt,
                             QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(prompt, this)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("DomainCategories"));
    setWindowTitle(tr("Domain Categories"));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("CategoryCheckList"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDomainCatDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDomainCatDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(300, 360);

    if (!doc)
        return;
    // An empty name skips the search and leaves row -1, which is no domain's row, for the tick
    // test below.
    const int row = domainName.isEmpty() ? -1 : doc->FindDomainRow(domainName);
    for (const QString& name : doc->UserCategories()) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(doc->IsDomainInCategory(row, name) ? Qt::Checked : Qt::Unchecked);
    }
    if (!domainName.isEmpty())
        setWindowTitle(tr("%1 : Edit Categories").arg(domainName));
}

CDomainCatDlg::~CDomainCatDlg() = default;

void CDomainCatDlg::accept()
{
    // Starts from an empty list so that a repeated OK cannot add names twice. The base accept
    // comes last because it closes the dialog and signals listeners, who must find the result
    // complete.
    m_checked.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            m_checked << m_list->item(i)->text();
    }
    QDialog::accept();
}
