/*
 * Asks which lookups to queue, for which domains and above what data age, and remembers the
 * answers in the profile. The constructor fills the controls from the stored values. On OK,
 * accept() checks the interval, stores the choices and builds the mask that the caller reads
 * through the getters. Cancel writes nothing and leaves the mask at 0.
 */
#include "views/lookups/CLookupDlg.h"

#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "views/lookups/LookupKindCheckList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// This one is a profile section with one value for each list item; the two names below are values
// within kSettingsSection.
const QString kItems = QStringLiteral("Lookup Items");
const QString kMode = QStringLiteral("Lookup Mode");
const QString kLookupInterval = QStringLiteral("Lookup Interval");
} // namespace

CLookupDlg::CLookupDlg(QWidget* parent)
    : QDialog(parent), m_lookupMode(GetProfileInt(kSettingsSection, kMode, 0)),
      m_lookupInterval(GetProfileInt(kSettingsSection, kLookupInterval, 1440)),
      m_items(new LookupKindCheckList(this)),
      m_selectAll(new QCheckBox(tr("Select / Unselect All"), this)), m_mode(new QComboBox(this)),
      m_interval(new QLineEdit(this))
{
    setWindowTitle(tr("Domain Lookups"));
    m_mode->addItems({tr("Only highlighted domains"), tr("All domains")});
    // A stored value other than 1 selects the first entry, so the combo box always starts on a
    // valid choice.
    m_mode->setCurrentIndex(m_lookupMode == 1 ? 1 : 0);
    m_interval->setText(QString::number(m_lookupInterval));
    m_interval->setMaximumWidth(80);
    const QStringList texts = LookupKindCheckList::ItemTexts();
    for (int row = 0; row < texts.size(); ++row)
        m_items->setItemChecked(row, GetProfileInt(kItems, texts[row], 0) != 0);
    connect(m_selectAll, &QCheckBox::toggled, m_items, &LookupKindCheckList::setAllChecked);

    auto* group = new QGroupBox(tr("Lookup"), this);
    auto* age = new QHBoxLayout;
    age->addWidget(new QLabel(tr("Lookup only if the data is older than "), group));
    age->addWidget(m_interval);
    age->addWidget(new QLabel(tr("minutes."), group));
    age->addStretch();
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(m_mode);
    inGroup->addLayout(age);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_items);
    layout->addWidget(m_selectAll);
    layout->addWidget(buttons);
}

void CLookupDlg::accept()
{
    bool whole = false;
    // Spaces around the number are accepted: " 60 " gives 60. An empty field, "1.5" or a number
    // too large for int leaves whole false.
    const int interval = m_interval->text().trimmed().toInt(&whole);
    if (!whole) {
        UiServices::prompter().showMessage(tr("Enter an integer."), QString(), MessageButtons::Ok,
                                           MessageIcon::Warning);
        m_interval->setFocus();
        // Returns before anything is stored, so the dialog stays open and the earlier settings
        // remain.
        return;
    }
    m_lookupInterval = interval;
    m_lookupMode = m_mode->currentIndex();
    WriteProfileInt(kSettingsSection, kLookupInterval, m_lookupInterval);
    WriteProfileInt(kSettingsSection, kMode, m_lookupMode);
    // Starts from 0 because the loop only adds bits.
    m_lookupMask = 0;
    const QStringList texts = LookupKindCheckList::ItemTexts();
    // One bit for each list item, in the order of ItemTexts(); a further item needs its bit here.
    // With both rows ticked the mask becomes 0x1 | 0x2 = 0x3. With none ticked it stays 0 and the
    // dialog still closes with OK.
    const quint32 bits[] = {0x1, 0x2};
    for (int row = 0; row < texts.size(); ++row) {
        const bool ticked = m_items->isItemChecked(row);
        WriteProfileInt(kItems, texts[row], ticked ? 1 : 0);
        if (ticked)
            m_lookupMask |= bits[row];
    }
    QDialog::accept();
}
