/*
 * Collects a set of characters and a position, keeping the public members, the controls and the
 * profile in step. The constructor loads the members from the profile and OnInitDialog fills the
 * controls. After that each handler first reads all controls into the members, changes what its
 * event calls for, and then writes to the controls or, on OK, to the profile. The returned set is
 * put together at OK, apart from the visible characters.
 */
#include "uikit/keywordtools/CMultiCharEntryDlg.h"

#include "platform/RegistryProfile.h"
#include "uikit/CPersistentComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace {

const QString kAddTab = QStringLiteral("Add Tab Char");
const QString kAddCR = QStringLiteral("Add CR Char");
const QString kAddLF = QStringLiteral("Add LF Char");
const QString kPreselect = QStringLiteral("Preselect Char");
const QString kCharPosition = QStringLiteral("Char Position");
const QString kHistorySection = QStringLiteral("Cleanup Char");
constexpr int kHistoryLength = 100;

struct Preset
{
    const char16_t* name;
    const char16_t* characters;
};

// The row number is what the combo reports and the profile stores, so reordering rows changes the
// meaning of saved choices. Custom must stay at index kCustomPreset, 6, because the handlers treat
// the rows below it as the ones that fill the field.
constexpr std::array<Preset, 7> kPresets{{
    {u"All Alphabets", u"abcdefghijklmnopqrstuvwxyz"},
    {u"All Digits", u"0123456789"},
    {u"All Alphabets & Digits", u"abcdefghijklmnopqrstuvwxyz0123456789"},
    {u"Special Characters", u"`~,.<>/;:'\"[]}{|\\()_*^&%#@$!+=-?"},
    {u"Punctuations", u".?!:;-()[]'`/,"},
    {u"All Uppercase Alphabets", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {u"Custom", u""},
}};

// The order must follow the values of WordPosition, since the chosen row is used directly as the
// position: "In Middle" is row 2, InTheMiddle.
QStringList positionTexts()
{
    return {QStringLiteral("At Start"), QStringLiteral("At End"), QStringLiteral("In Middle"),
            QStringLiteral("Anywhere"), QStringLiteral("At Start or End")};
}

} // namespace

QStringList CMultiCharEntryDlg::PresetNames()
{
    QStringList names;
    for (const Preset& p : kPresets)
        names << QString::fromUtf16(p.name);
    return names;
}

QString CMultiCharEntryDlg::PresetCharacters(int preset)
{
    // Covers -1, which a combo without a selection reports, as well as numbers past the last row.
    if (preset < 0 || preset >= int(kPresets.size()))
        return QString();
    return QString::fromUtf16(kPresets[size_t(preset)].characters);
}

CMultiCharEntryDlg::CMultiCharEntryDlg(QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(QStringLiteral(
          "Please type in the characters you want to remove from the keyword phrases"))),
      m_characters(new CPersistentComboBox), m_preset(new QComboBox), m_position(new QComboBox),
      m_tab(new QCheckBox(QStringLiteral("Include <Tab>"))),
      m_cr(new QCheckBox(QStringLiteral("Include <Carriage Return>"))),
      m_lf(new QCheckBox(QStringLiteral("Include <Line Feed>")))
{
    setWindowTitle(QStringLiteral("Remove Characters From Keywords"));
    addTab = GetProfileInt(kSettingsSection, kAddTab, 0);
    addCR = GetProfileInt(kSettingsSection, kAddCR, 0);
    addLF = GetProfileInt(kSettingsSection, kAddLF, 0);
    // Without stored values the dialog starts at "Special Characters" and, below, at "Anywhere",
    // both row 3.
    preset = GetProfileInt(kSettingsSection, kPreselect, 3);
    position = GetProfileInt(kSettingsSection, kCharPosition, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMultiCharEntryDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so writeControls
    // does not set off this handler again.
    connect(m_preset, &QComboBox::activated, this, [this] { OnPresetChanged(); });
    // Only the user's typing switches to Custom, not a preset filling the field.
    connect(m_characters->lineEdit(), &QLineEdit::textEdited, this,
            [this] { OnCharactersEdited(); });

    m_prompt->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Characters:"), m_characters);
    form->addRow(QStringLiteral("Preset:"), m_preset);
    form->addRow(QStringLiteral("Position:"), m_position);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addLayout(form);
    layout->addWidget(m_tab);
    layout->addWidget(m_cr);
    layout->addWidget(m_lf);
    layout->addWidget(buttons);
}

CMultiCharEntryDlg::~CMultiCharEntryDlg() = default;

void CMultiCharEntryDlg::OnInitDialog()
{
    // Emptied first so that a second DoModal on the same dialog does not list the entries twice.
    m_preset->clear();
    m_preset->addItems(PresetNames());
    m_preset->setCurrentIndex(preset);
    m_position->clear();
    m_position->addItems(positionTexts());
    m_position->setCurrentIndex(position);
    m_characters->Init(kHistorySection, kHistoryLength, false);
    // A text brought back by the history wins; the caller's characters fill in when there is none.
    if (m_characters->currentText().isEmpty())
        m_characters->setEditText(characters);
    m_tab->setChecked(addTab != 0);
    m_cr->setChecked(addCR != 0);
    m_lf->setChecked(addLF != 0);
    // Takes the combo's text into the members before the preset is applied. With Custom that text
    // stays; with presets 0 to 5 the preset's characters replace it.
    readControls();
    if (preset >= 0 && preset < kCustomPreset)
        characters = PresetCharacters(preset);
    writeControls();
    // Must follow writeControls, which would put the remembered position back. The disabled combo
    // still reports its row, so readControls delivers the fixed position to the caller.
    if (fixedPosition >= 0) {
        m_position->setCurrentIndex(fixedPosition);
        m_position->setEnabled(false);
    }
}

// Overwrites each member that has a control. A handler must therefore call it before changing a
// member, or the change is lost.
void CMultiCharEntryDlg::readControls()
{
    characters = m_characters->currentText();
    preset = m_preset->currentIndex();
    position = m_position->currentIndex();
    addTab = m_tab->isChecked() ? 1 : 0;
    addCR = m_cr->isChecked() ? 1 : 0;
    addLF = m_lf->isChecked() ? 1 : 0;
}

void CMultiCharEntryDlg::writeControls()
{
    // Silences the combo's own signals while its text is replaced. The line edit is a separate
    // object, but its textEdited signal does not fire for text set by code.
    const QSignalBlocker blocker(m_characters);
    m_characters->setEditText(characters);
    m_preset->setCurrentIndex(preset);
    m_position->setCurrentIndex(position);
    m_tab->setChecked(addTab != 0);
    m_cr->setChecked(addCR != 0);
    m_lf->setChecked(addLF != 0);
}

void CMultiCharEntryDlg::OnPresetChanged()
{
    // Reading first keeps the position and the ticks the user has set, which writeControls would
    // otherwise reset to older values.
    readControls();
    if (preset >= 0 && preset < kCustomPreset)
        characters = PresetCharacters(preset);
    writeControls();
}

void CMultiCharEntryDlg::OnCharactersEdited()
{
    readControls();
    // Any edit leaves the preset: with "All Digits" chosen, deleting the 9 keeps "012345678" and
    // moves the preset to 6.
    if (preset != kCustomPreset)
        preset = kCustomPreset;
    writeControls();
}

void CMultiCharEntryDlg::OnOK()
{
    readControls();
    QString offered = characters;
    m_characters->AddEntry(offered);
    WriteProfileInt(kSettingsSection, kAddTab, addTab);
    WriteProfileInt(kSettingsSection, kAddCR, addCR);
    WriteProfileInt(kSettingsSection, kAddLF, addLF);
    WriteProfileInt(kSettingsSection, kPreselect, preset);
    WriteProfileInt(kSettingsSection, kCharPosition, position);
    // The extras go into result alone, so the field, the history and characters stay free of
    // control characters. With "ab" typed and tab and LF ticked, result is "ab", a tab and a line
    // feed.
    result = characters;
    if (addTab)
        result += QLatin1Char('\t');
    if (addCR)
        result += QLatin1Char('\r');
    if (addLF)
        result += QLatin1Char('\n');
    // Ends the dialog through done because accept is routed to OnOK.
    done(QDialog::Accepted);
}

int CMultiCharEntryDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
