/*
 * Runs a dialog for a search text and its replacement. The constructor loads the last texts from
 * the profile, DoModal fills the combos and shows the dialog, and OnOK copies the entries back to
 * the public members, the histories and the profile. Calling exec directly would skip filling the
 * combos.
 */
#include "uikit/keywordtools/CFindAndReplaceDlg.h"

#include "platform/RegistryProfile.h"
#include "uikit/CPersistentComboBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// Both names serve twice: as a key in the settings section and as the section of the combo's own
// history.
const QString kFind = QStringLiteral("Find");
const QString kReplaceWith = QStringLiteral("Replace With");
constexpr int kFindAndReplaceDlgHistoryLength = 100;

} // namespace

CFindAndReplaceDlg::CFindAndReplaceDlg(QWidget* parent)
    : QDialog(parent), m_find(new CPersistentComboBox), m_replace(new CPersistentComboBox)
{
    setWindowTitle(QStringLiteral("Search and Replace"));
    findText = GetProfileString(kSettingsSection, kFind, QString());
    replaceText = GetProfileString(kSettingsSection, kReplaceWith, QString());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFindAndReplaceDlg::OnOK);
    // Cancel goes straight to reject, so the public texts and their stored values stay as they
    // were.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Find: "), m_find);
    form->addRow(QStringLiteral("Replace with: "), m_replace);
    // Installing the layout on the dialog makes it the parent of the combos and buttons, which it
    // then deletes.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

CFindAndReplaceDlg::~CFindAndReplaceDlg() = default;

void CFindAndReplaceDlg::OnInitDialog()
{
    initCombo(*m_find, kFind, findText);
    initCombo(*m_replace, kReplaceWith, replaceText);
}

void CFindAndReplaceDlg::initCombo(CPersistentComboBox& combo, const QString& section,
                                   const QString& text)
{
    // The history brings back the text last in the combo; without one the
    // stored text stays rather than the newest history entry.
    combo.Init(section, kFindAndReplaceDlgHistoryLength, false);
    if (GetProfileString(section, QStringLiteral("Selection"), QString()).isEmpty())
        combo.setEditText(text);
}

void CFindAndReplaceDlg::OnOK()
{
    findText = m_find->currentText();
    replaceText = m_replace->currentText();
    // AddEntry gets a copy, so whatever it does to its argument, findText stays as entered.
    QString offered = findText;
    m_find->AddEntry(offered);
    offered = replaceText;
    m_replace->AddEntry(offered);
    WriteProfileString(kSettingsSection, kFind, findText);
    WriteProfileString(kSettingsSection, kReplaceWith, replaceText);
    // done is called directly because accept is overridden to call OnOK and would recurse without
    // end.
    done(QDialog::Accepted);
}

int CFindAndReplaceDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
