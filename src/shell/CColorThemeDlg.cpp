/*
 * Lets the user choose the style file, the colour scheme and the toolbar look, and keeps the
 * settings, the list and the main window in step. The handlers store a choice first and then have
 * it applied through SkinManager or the frame. The stored scheme index links the parts:
 * FillSchemeCombo reads it back to select a row, both when the dialog is built and after a style
 * file was loaded. The boxes for labels and large buttons are available only while the ribbon is
 * off.
 */
#include "shell/CColorThemeDlg.h"

#include "foundation/CsvTextFunctions.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/CTarnwickFrame.h"
#include "shell/SkinManager.h"
#include "shell/StyleFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QCheckBox* settingCheck(const QString& text, const QString& key, int defaultValue, QWidget* parent)
{
    auto* check = new QCheckBox(text, parent);
    check->setChecked(GetProfileInt(kSettingsSection, key, defaultValue) != 0);
    return check;
}

} // namespace

CColorThemeDlg::CColorThemeDlg(const QStringList& schemes, QWidget* parent)
    : QDialog(parent), m_schemes(schemes), m_combo(new QComboBox(this)),
      m_styleFile(new QLabel(this)),
      m_labels(settingCheck(tr("Show Toolbar Labels"), QStringLiteral("Toolbar Labels"), 1, this)),
      m_large(settingCheck(tr("Large Toolbar Buttons"), QStringLiteral("Large Toolbar Buttons"), 0,
                           this)),
      m_ribbon(settingCheck(tr("Use Ribbonbar"), QStringLiteral("Use Ribbon"), 0, this))
{
    setWindowTitle(tr("Select Color Scheme"));
    m_combo->setObjectName(QStringLiteral("schemes"));
    m_styleFile->setTextFormat(Qt::PlainText);
    auto* defaultStyle = new QPushButton(tr("Default Style"), this);
    auto* loadStyle = new QPushButton(tr("Load Style From File..."), this);
    auto* close = new QPushButton(tr("Close"), this);
    close->setDefault(true);
    auto* note =
        new QLabel(tr("Any customized toolbar buttons  /  custom toolbars will be lost if "
                      "you switch your interface from the current to ribbon or vice versa."),
                   this);
    note->setWordWrap(true);

    auto* files = new QHBoxLayout;
    files->addWidget(defaultStyle);
    files->addWidget(loadStyle);
    files->addWidget(m_styleFile, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(new QLabel(tr("Please select a color scheme from the list below."), this));
    layout->addWidget(m_combo);
    layout->addWidget(m_labels);
    layout->addWidget(m_large);
    layout->addWidget(m_ribbon);
    layout->addWidget(note);
    layout->addLayout(bottom);

    FillSchemeCombo();
    QString styleFile;
    QString scheme;
    // Only the style file is shown from here; the scheme's row was already chosen by
    // FillSchemeCombo from the stored index.
    SkinManager::GetSkinSettings(styleFile, scheme);
    m_styleFile->setText(QFileInfo(styleFile).fileName());
    UpdateRibbonDependentChecks();

    connect(defaultStyle, &QPushButton::clicked, this, &CColorThemeDlg::OnDefaultStyle);
    connect(loadStyle, &QPushButton::clicked, this, &CColorThemeDlg::OnLoadStyleFile);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // activated and clicked are emitted for the user's own actions, not for setCurrentIndex or
    // setChecked, so code that sets these controls does not write settings.
    connect(m_combo, &QComboBox::activated, this, &CColorThemeDlg::OnSchemeSelected);
    connect(m_labels, &QCheckBox::clicked, this, &CColorThemeDlg::OnToolbarLabels);
    connect(m_large, &QCheckBox::clicked, this, &CColorThemeDlg::OnLargeButtons);
    connect(m_ribbon, &QCheckBox::clicked, this, &CColorThemeDlg::OnUseRibbon);
}

CColorThemeDlg::~CColorThemeDlg() = default;

// Both removals are case-sensitive and take out every occurrence: "normalblue.ini" becomes "blue"
// before TitleCase changes the letters in place.
QString CColorThemeDlg::SchemeDisplayText(const QString& scheme)
{
    QString text = scheme;
    text.remove(QStringLiteral("normal")).remove(QStringLiteral(".ini"));
    TitleCase(text);
    return text;
}

QString CColorThemeDlg::styleFileText() const
{
    return m_styleFile->text();
}

// Appends the system default entry to m_schemes as well as to the list, so that row numbers and
// m_schemes indexes stay equal. m_schemes must be set afresh before each call, as ApplyStyleFile
// does; a second call on the same list would append the entry again.
void CColorThemeDlg::FillSchemeCombo()
{
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    m_schemes.append(SkinManager::kSystemDefault);
    for (const QString& scheme : m_schemes)
        m_combo->addItem(scheme == SkinManager::kSystemDefault ? scheme
                                                               : SchemeDisplayText(scheme));
    // With three schemes from the file the list has four rows: a stored 3 selects the system
    // default, and a stored 4 falls back to row 0.
    const int index = GetProfileInt(kSettingsSection, QStringLiteral("Color Scheme Selection"), 0);
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : 0);
}

// The scheme name is stored here because ApplyStyleFile writes the path and the index but leaves
// the name alone.
void CColorThemeDlg::OnDefaultStyle()
{
    const QString path = SkinManager::DefaultStyleFile();
    WriteProfileString(kSettingsSection, QStringLiteral("Skin Style"), path);
    WriteProfileString(kSettingsSection, QStringLiteral("Color Scheme"),
                       SkinManager::kSystemDefault);
    ApplyStyleFile(path);
}

void CColorThemeDlg::OnLoadStyleFile()
{
    const QString path = UiServices::fileDialogs().openFileName(
        tr("Supported Style Files"), QFileInfo(SkinManager::DefaultStyleFile()).absolutePath(),
        tr("Supported Style Files (*.qxstyles *.cjstyles);;Style Files (*.qxstyles);;"
           "CJ Style Files (*.cjstyles);;All Files (*)"));
    if (!path.isEmpty())
        ApplyStyleFile(path);
}

void CColorThemeDlg::ApplyStyleFile(const QString& path)
{
    const StyleFile file = StyleFile::load(path);
    const QStringList schemes = file.schemeNames();
    if (schemes.isEmpty()) {
        UiServices::prompter().showMessage(file.errorText(), windowTitle(), MessageButtons::Ok,
                                           MessageIcon::Warning);
        return;
    }
    // The index must reach the settings before FillSchemeCombo runs, because the refill takes its
    // row from there; the index left from the earlier file could point to an unrelated scheme.
    const int systemIndex = SkinManager::SystemDefaultIndex(schemes);
    WriteProfileString(kSettingsSection, QStringLiteral("Skin Style"), path);
    WriteProfileInt(kSettingsSection, QStringLiteral("Color Scheme Selection"), systemIndex);
    m_schemes = schemes;
    FillSchemeCombo();
    const int index = m_combo->currentIndex();
    if (index >= 0) {
        // The local list lacks the entry that FillSchemeCombo appended to m_schemes, so the last
        // row lies one past its end: with three schemes, index 3 yields kSystemDefault.
        const QString scheme =
            index < schemes.size() ? schemes[index] : SkinManager::kSystemDefault;
        SkinManager::LoadSkin(path, scheme, CTarnwickFrame::mainFrame());
        m_styleFile->setText(QFileInfo(path).fileName());
    }
    m_changed = true;
}

void CColorThemeDlg::OnSchemeSelected(int index)
{
    // m_schemes matches the list row by row, the system default included, so one index serves
    // both.
    if (index < 0 || index >= m_schemes.size())
        return;
    WriteProfileString(kSettingsSection, QStringLiteral("Color Scheme"), m_schemes[index]);
    WriteProfileInt(kSettingsSection, QStringLiteral("Color Scheme Selection"), index);
    SkinManager::ApplySkinFromSettings(CTarnwickFrame::mainFrame());
}

void CColorThemeDlg::OnToolbarLabels()
{
    // The write comes first because ApplyToolbarLabels receives the frame but not the new value.
    // Without a main window the choice is still stored.
    WriteProfileInt(kSettingsSection, QStringLiteral("Toolbar Labels"),
                    m_labels->isChecked() ? 1 : 0);
    if (CTarnwickFrame* frame = CTarnwickFrame::mainFrame())
        SkinManager::ApplyToolbarLabels(*frame);
}

void CColorThemeDlg::OnLargeButtons()
{
    WriteProfileInt(kSettingsSection, QStringLiteral("Large Toolbar Buttons"),
                    m_large->isChecked() ? 1 : 0);
    if (CTarnwickFrame* frame = CTarnwickFrame::mainFrame())
        SkinManager::ApplyLargeButtons(*frame);
}

void CColorThemeDlg::OnUseRibbon()
{
    WriteProfileInt(kSettingsSection, QStringLiteral("Use Ribbon"), m_ribbon->isChecked() ? 1 : 0);
    if (CTarnwickFrame* frame = CTarnwickFrame::mainFrame()) {
        frame->ApplyRibbonSetting();
        SkinManager::ApplySkinFromSettings(frame);
    }
    UpdateRibbonDependentChecks();
}

// Disabling a box leaves its tick and its stored value as they are, so both return unchanged when
// the ribbon is switched off.
void CColorThemeDlg::UpdateRibbonDependentChecks()
{
    const bool classic = !m_ribbon->isChecked();
    m_labels->setEnabled(classic);
    m_large->setEnabled(classic);
}
