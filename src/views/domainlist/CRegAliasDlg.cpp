/*
 * Edits a registrar's display alias in a modal dialog. DoModal copies the public registrar and
 * alias strings into the controls before showing them, and OnOK copies the typed text back, adds
 * it to the box's history and saves the window placement. Cancel goes straight to reject, so alias
 * keeps its old value.
 */
#include "views/domainlist/CRegAliasDlg.h"

#include "uikit/CPersistentComboBox.h"
#include "uikit/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kHistorySection = QStringLiteral("Registrar Alias");
const QString kPlacementSection = QStringLiteral("Registrar Alias Dialog");
constexpr int kHistoryLimit = 100;

} // namespace

CRegAliasDlg::CRegAliasDlg(QWidget* parent)
    : QDialog(parent), m_name(new QLabel(QStringLiteral("<Registrar>"))),
      m_alias(new CPersistentComboBox)
{
    setWindowTitle(QStringLiteral("Edit Registrar Alias"));
    setSizeGripEnabled(true);
    // Shows names literally; as rich text, something like the "<Registrar>" placeholder would be
    // taken for a tag and vanish.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFrameShape(QFrame::StyledPanel);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRegAliasDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Registrar Name in Whois Records")));
    layout->addWidget(m_name);
    layout->addWidget(
        new QLabel(QStringLiteral("Registrar Name Alias (for display purpose only)")));
    layout->addWidget(m_alias);
    layout->addStretch();
    layout->addWidget(buttons);
}

CRegAliasDlg::~CRegAliasDlg() = default;

int CRegAliasDlg::DoModal()
{
    // Runs on each call, so a dialog object shown again picks up changed strings.
    OnInitDialog();
    return exec();
}

QString CRegAliasDlg::shownRegistrar() const
{
    return m_name->text();
}

void CRegAliasDlg::OnInitDialog()
{
    m_name->setText(registrar);
    m_alias->Init(kHistorySection, kHistoryLimit, false);
    // Set after Init, so the box shows the current alias whatever Init left in its edit field.
    m_alias->setEditText(alias);
    // Typing replaces the alias shown rather than adding to it.
    m_alias->setFocus();
    m_alias->lineEdit()->selectAll();
    RestoreWindowPlacement(*this, kPlacementSection);
}

void CRegAliasDlg::OnOK()
{
    alias = m_alias->currentText();
    // "<clear>" empties the history; the typed text is still the alias.
    QString entry = alias;
    m_alias->AddEntry(entry);
    SaveWindowPlacement(*this, kPlacementSection);
    done(QDialog::Accepted);
}
