/*
 * Collects domain names and ticked TLDs and hands them back through public fields. DoModal copies
 * the fields into the widgets and runs the dialog; OnOK copies the widgets back and either closes
 * it or keeps it open. The caller therefore sets the fields before DoModal and reads them after it
 * returns Accepted.
 */
#include "views/adding/CAddDomainsDlg.h"

#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "views/adding/CTLDCheckListBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kEnableIdn = QStringLiteral("Enable IDN Support");

} // namespace

CAddDomainsDlg::CAddDomainsDlg(QWidget* parent)
    : QDialog(parent), m_namesEdit(new QPlainTextEdit), m_checkList(new CTLDCheckListBox),
      m_checkAllBox(new QCheckBox(QStringLiteral("Check / Uncheck All"))),
      m_editList(new QPushButton(QStringLiteral("Edit TLD List..."))),
      m_idnBox(new QCheckBox(QStringLiteral("Enable IDN (International Domain Names)")))
{
    setWindowTitle(QStringLiteral("Add Domains"));
    // Read here and not in OnInitDialog, so a caller can still change the switch before DoModal. A
    // missing value counts as on.
    idnSupport = GetProfileInt(kSettingsSection, kEnableIdn, 1) != 0;

    auto* group = new QGroupBox(QStringLiteral("Select TLDs / ccTLDs"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_checkList, 1);
    groupLayout->addWidget(m_checkAllBox);
    groupLayout->addWidget(m_editList);

    auto* entry = new QHBoxLayout;
    entry->addWidget(m_namesEdit, 2);
    entry->addWidget(group, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddDomainsDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The clicked signal is not sent by setChecked, so setting the box in OnInitDialog leaves the
    // single ticks alone.
    connect(m_checkAllBox, &QCheckBox::clicked, this, &CAddDomainsDlg::OnCheckAll);
    connect(m_editList, &QPushButton::clicked, m_checkList, &CTLDCheckListBox::EditTldList);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Please type in the domain names into the box below.")));
    layout->addLayout(entry, 1);
    layout->addWidget(m_idnBox);
    layout->addWidget(buttons);
}

CAddDomainsDlg::~CAddDomainsDlg() = default;

void CAddDomainsDlg::OnInitDialog()
{
    m_namesEdit->setPlainText(names.left(kMaxNamesLength));
    m_checkAllBox->setChecked(checkAll);
    m_idnBox->setChecked(idnSupport);
    // Ticks come from the profile, so checkAll presets only its own box and not the entries.
    m_checkList->FillTldList();
}

void CAddDomainsDlg::OnOK()
{
    names = m_namesEdit->toPlainText().left(kMaxNamesLength);
    checkAll = m_checkAllBox->isChecked();
    idnSupport = m_idnBox->isChecked();
    WriteProfileInt(kSettingsSection, kEnableIdn, idnSupport ? 1 : 0);
    // GetCheckedTlds appends, so ticks of an earlier run must go first. It also stores the ticks,
    // even when the names are refused below.
    tlds.clear();
    m_checkList->GetCheckedTlds(tlds);
    // The test covers the text as a whole: "shop" alone is refused, while a dot anywhere, as in
    // "shop example.com", or an empty text passes.
    if (tlds.isEmpty() && !names.isEmpty() && !names.contains(QLatin1Char('.'))) {
        UiServices::prompter().showMessage(
            QStringLiteral("Please select some TLDs in the check list."), QString(),
            MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Calls done() because accept() is overridden to run OnOK and would recurse.
    done(QDialog::Accepted);
}

void CAddDomainsDlg::OnCheckAll()
{
    checkAll = m_checkAllBox->isChecked();
    m_checkList->CheckAll(checkAll);
}

int CAddDomainsDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
