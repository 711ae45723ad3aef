/*
 * Asks for four yes-or-no choices and remembers them. Each choice lives in a profile value, a
 * public int and a check box: the constructor loads the ints, OnInitDialog ticks the boxes from
 * them, and OnOK carries the boxes back to ints and profile. A caller can change the ints between
 * construction and DoModal.
 */
#include "uikit/keywordtools/CMisspellGenDlg.h"

#include "platform/RegistryProfile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

const QString kDuplicate = QStringLiteral("Duplicate Chars");
const QString kSwapped = QStringLiteral("Swapped Chars");
const QString kMissing = QStringLiteral("Missing Chars");
const QString kQwerty = QStringLiteral("Qwerty Errors");

} // namespace

CMisspellGenDlg::CMisspellGenDlg(QWidget* parent)
    : QDialog(parent), m_duplicate(new QCheckBox(QStringLiteral("Duplicate Characters"))),
      m_swapped(new QCheckBox(QStringLiteral("Swapped Characters"))),
      m_missing(new QCheckBox(QStringLiteral("Missing Characters"))),
      m_qwerty(new QCheckBox(QStringLiteral("QWERTY Keyboard Errors")))
{
    setWindowTitle(QStringLiteral("Misspelling Generator"));
    // The fallback of 1 means that a profile without these values starts with each box ticked.
    duplicateChars = GetProfileInt(kSettingsSection, kDuplicate, 1);
    swappedChars = GetProfileInt(kSettingsSection, kSwapped, 1);
    missingChars = GetProfileInt(kSettingsSection, kMissing, 1);
    qwertyErrors = GetProfileInt(kSettingsSection, kQwerty, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMisspellGenDlg::OnOK);
    // Cancel bypasses OnOK, so neither the ints nor the profile take up changed ticks.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_duplicate, m_swapped, m_missing, m_qwerty})
        layout->addWidget(box);
    layout->addWidget(buttons);
}

CMisspellGenDlg::~CMisspellGenDlg() = default;

void CMisspellGenDlg::OnInitDialog()
{
    // Any nonzero value counts as ticked; a stored 5 comes back from OnOK as 1.
    m_duplicate->setChecked(duplicateChars != 0);
    m_swapped->setChecked(swappedChars != 0);
    m_missing->setChecked(missingChars != 0);
    m_qwerty->setChecked(qwertyErrors != 0);
}

void CMisspellGenDlg::OnOK()
{
    // With no box ticked all four ints become 0 and the dialog still closes as accepted, so a
    // caller has to cope with an empty choice.
    duplicateChars = m_duplicate->isChecked() ? 1 : 0;
    swappedChars = m_swapped->isChecked() ? 1 : 0;
    missingChars = m_missing->isChecked() ? 1 : 0;
    qwertyErrors = m_qwerty->isChecked() ? 1 : 0;
    WriteProfileInt(kSettingsSection, kDuplicate, duplicateChars);
    WriteProfileInt(kSettingsSection, kSwapped, swappedChars);
    WriteProfileInt(kSettingsSection, kMissing, missingChars);
    WriteProfileInt(kSettingsSection, kQwerty, qwertyErrors);
    // Calling accept here would lead back into OnOK, since the class overrides it that way.
    done(QDialog::Accepted);
}

int CMisspellGenDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
