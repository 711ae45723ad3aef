/*
 * Shows registrars as a check list and remembers each tick in the profile under the registrar's
 * name. The field `registrars` is both input and output: filling the list reads it, and OK
 * replaces it with the ticked names. Ticks are read from the profile at each fill and written only
 * on OK; until then they live in the list items.
 */
#include "views/adding/CRegistrarSelectDlg.h"

#include "platform/RegistryProfile.h"
#include "services/RegistrarName.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("Registrar API Get");

} // namespace

CRegistrarSelectDlg::CRegistrarSelectDlg(QWidget* parent)
    : QDialog(parent),
      m_list(new QListWidget),
      m_selectAll(new QCheckBox(tr("Select / Unselect All"))),
      m_settings(new QPushButton(tr("Registrar API Settings...")))
{
    setObjectName(QStringLiteral("CRegistrarSelectDlg"));
    setWindowTitle(tr("Select Registrars"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Vertical);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addWidget(buttons, 0, 1, Qt::AlignTop);
    layout->addWidget(m_selectAll, 1, 0);
    layout->addWidget(m_settings, 2, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRegistrarSelectDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_selectAll, &QCheckBox::clicked, this, &CRegistrarSelectDlg::OnSelectAll);
    connect(m_settings, &QPushButton::clicked, this,
            &CRegistrarSelectDlg::OnRegistrarApiSettings);
}

CRegistrarSelectDlg::~CRegistrarSelectDlg() = default;

void CRegistrarSelectDlg::OnInitDialog()
{
    // Decided once per DoModal, so openApiSettings has to be set before that call.
    m_settings->setEnabled(static_cast<bool>(openApiSettings));
    fillList();
}

int CRegistrarSelectDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CRegistrarSelectDlg::fillList()
{
    m_list->clear();
    for (const QString& name : registrars) {
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // deletes it.
        auto* entry = new QListWidgetItem(name, m_list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // A registrar without a stored value starts unticked.
        entry->setCheckState(GetProfileInt(kSection, name, 0) != 0 ? Qt::Checked
                                                                   : Qt::Unchecked);
    }
}

void CRegistrarSelectDlg::OnOK()
{
    // Can be emptied first because the names are read back from the list items.
    registrars.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* entry = m_list->item(i);
        const bool checked = entry->checkState() == Qt::Checked;
        if (checked)
            registrars.append(entry->text());
        // Unticked entries are written as 0 too; an older 1 would otherwise bring the tick back.
        WriteProfileInt(kSection, entry->text(), checked ? 1 : 0);
    }
    // Names the base class because this class's accept() calls OnOK again.
    QDialog::accept();
}

void CRegistrarSelectDlg::OnSelectAll()
{
    const Qt::CheckState state = m_selectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(state);
}

void CRegistrarSelectDlg::OnRegistrarApiSettings()
{
    if (openApiSettings)
        openApiSettings();
    GetConfiguredRegistrars(registrars);
    // Refilling takes the ticks from the profile, so ticks not yet confirmed with OK return to
    // their stored state.
    fillList();
}
