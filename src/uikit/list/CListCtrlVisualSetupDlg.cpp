/*
 * Lets the user try row colours and a font on sample rows before anything is stored. Loading runs
 * on first show, or on OK if that comes first, and copies the stored values into members, pickers
 * and preview. After that the members are what counts: a picker's signal or the font dialog
 * changes one, and the preview is redrawn from them. OK writes the members to the application's
 * store, so the section and the special-row choice must be set before loading.
 */
#include "uikit/list/CListCtrlVisualSetupDlg.h"

#include "uikit/list/ColourPickerButton.h"
#include "uikit/list/ListFontSettings.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewRows = 40;
// Rows 8 to 11, as the user counts them, stand for a list's special rows.
constexpr int kFirstSpecialRow = 8;
constexpr int kLastSpecialRow = 11;

// Takes the row number the user sees, not the index, and both ends count: 8 and 11 are special, 7
// and 12 are not. Row texts and row colours both ask here, so they can't disagree.
bool isSpecialPreviewRow(int number, bool offered)
{
    return offered && number >= kFirstSpecialRow && number <= kLastSpecialRow;
}

std::optional<QFont> askFont(const QFont& current, QWidget* parent)
{
    bool ok = false;
    // A cancelled getFont still returns a font, the one it started from, so only the flag tells
    // Cancel from a choice.
    const QFont chosen = QFontDialog::getFont(&ok, current, parent, QObject::tr("Font"));
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

// The group has no parent yet; the caller must put it in a layout, which hands it to the dialog.
// The pickers become children of the group.
QGroupBox* pickerGroup(const QString& title, ColourPickerButton* first,
                       ColourPickerButton* second)
{
    auto* group = new QGroupBox(title);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

} // namespace

// The special group is built from two pickers made earlier in this list, so the header must keep
// declaring the pickers before the group.
CListCtrlVisualSetupDlg::CListCtrlVisualSetupDlg(QWidget* parent)
    : QDialog(parent), m_evenBackPicker(new ColourPickerButton(QStringLiteral("Back "))),
      m_evenTextPicker(new ColourPickerButton(QStringLiteral("Text"))),
      m_oddBackPicker(new ColourPickerButton(QStringLiteral("Back"))),
      m_oddTextPicker(new ColourPickerButton(QStringLiteral("Text"))),
      m_specialBackPicker(new ColourPickerButton(QStringLiteral("Back"))),
      m_specialTextPicker(new ColourPickerButton(QStringLiteral("Text"))),
      m_specialGroup(pickerGroup(QStringLiteral("Special Row Colors"), m_specialBackPicker,
                                 m_specialTextPicker)),
      m_preview(new QTreeWidget), m_fontChooser(askFont)
{
    setWindowTitle(QStringLiteral("Colors and Font"));
    m_previewFont = QFont(QStringLiteral("Arial"));
    m_previewFont.setPixelSize(15);
    m_previewFont.setWeight(QFont::Weight(551));

    const std::pair<ColourPickerButton*, void (CListCtrlVisualSetupDlg::*)()> handlers[] = {
        {m_evenBackPicker, &CListCtrlVisualSetupDlg::OnEvenBackChanged},
        {m_oddBackPicker, &CListCtrlVisualSetupDlg::OnOddBackChanged},
        {m_evenTextPicker, &CListCtrlVisualSetupDlg::OnEvenTextChanged},
        {m_oddTextPicker, &CListCtrlVisualSetupDlg::OnOddTextChanged},
        {m_specialBackPicker, &CListCtrlVisualSetupDlg::OnSpecialBackChanged},
        {m_specialTextPicker, &CListCtrlVisualSetupDlg::OnSpecialTextChanged},
    };
    for (const auto& [picker, handler] : handlers)
        connect(picker, &ColourPickerButton::colourChosen, this, handler);

    auto* fontGroup = new QGroupBox(QStringLiteral("Font Face && Size"));
    auto* fontButton = new QPushButton(QStringLiteral("Font..."));
    // Push buttons in a dialog are auto-default; left so, Enter could open the font dialog instead
    // of pressing OK.
    fontButton->setAutoDefault(false);
    connect(fontButton, &QPushButton::clicked, this, &CListCtrlVisualSetupDlg::OnFont);
    (new QHBoxLayout(fontGroup))->addWidget(fontButton);

    m_preview->setRootIsDecorated(false);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Column")});
    auto* previewGroup = new QGroupBox(QStringLiteral("Preview"));
    (new QVBoxLayout(previewGroup))->addWidget(m_preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CListCtrlVisualSetupDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(pickerGroup(QStringLiteral("Even Row Colors"), m_evenBackPicker,
                                m_evenTextPicker),
                    0, 0);
    grid->addWidget(pickerGroup(QStringLiteral("Odd Row Colors"), m_oddBackPicker,
                                m_oddTextPicker),
                    1, 0);
    grid->addWidget(m_specialGroup, 2, 0);
    grid->addWidget(fontGroup, 3, 0);
    // The preview spans rows 0 to 4. Row 4 is empty on the left and takes the spare height, which
    // keeps the groups above it compact.
    grid->addWidget(previewGroup, 0, 1, 5, 1);
    grid->addWidget(buttons, 5, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    resize(620, 420);
}

CListCtrlVisualSetupDlg::~CListCtrlVisualSetupDlg() = default;

ProfileStore& CListCtrlVisualSetupDlg::store() const
{
    return *ProfileRegistry::application();
}

// Loading waits until here so that setters called after construction still count. The flag keeps a
// second show from reading the store over unsaved edits.
void CListCtrlVisualSetupDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CListCtrlVisualSetupDlg::OnInitDialog()
{
    m_initialised = true;
    Colorref fontColour = 0;
    LoadFontSettings(store(), m_font, m_section, fontColour);
    ListColours colours;
    colours.load(store(), m_section);
    m_oddText = colours.odd.text();
    m_evenText = colours.even.text();
    m_oddBack = colours.odd.back();
    m_evenBack = colours.even.back();
    m_specialBack = colours.special.back();
    m_specialText = colours.special.text();
    m_oddTextPicker->setColour(m_oddText);
    m_evenTextPicker->setColour(m_evenText);
    m_oddBackPicker->setColour(m_oddBack);
    m_evenBackPicker->setColour(m_evenBack);
    m_specialBackPicker->setColour(m_specialBack);
    m_specialTextPicker->setColour(m_specialText);
    setWindowTitle(QStringLiteral("Colors & Fonts (%1)").arg(m_section));

    // Clearing first lets a repeated call rebuild the rows instead of adding 40 more.
    m_preview->clear();
    m_preview->header()->resizeSection(0, 50);
    // A viewport 300 wide gives this column 230; one of 100 would give 30, so the floor of 50
    // applies.
    m_preview->header()->resizeSection(1, std::max(50, m_preview->viewport()->width() - 70));
    for (int number = 1; number <= kPreviewRows; ++number) {
        const QString text = isSpecialPreviewRow(number, m_specialRows)
                                 ? QStringLiteral("Special Row")
                                 : QStringLiteral("%1 Row").arg(
                                       number % 2 != 0 ? QStringLiteral("Odd")
                                                       : QStringLiteral("Even"));
        new QTreeWidgetItem(m_preview, {QString::number(number), text});
    }
    UpdatePreview(true);
    m_specialGroup->setEnabled(m_specialRows);
    m_specialGroup->setVisible(m_specialRows);
}

// Recolours every row from the members. Index 7 is row 8: it starts with the even colours and,
// when special rows are offered, ends with the special ones.
void CListCtrlVisualSetupDlg::UpdatePreview(bool font)
{
    for (int i = 0; i < m_preview->topLevelItemCount(); ++i) {
        const int number = i + 1;
        Colorref back = number % 2 != 0 ? m_oddBack : m_evenBack;
        Colorref text = number % 2 != 0 ? m_oddText : m_evenText;
        if (isSpecialPreviewRow(number, m_specialRows)) {
            back = m_specialBack;
            text = m_specialText;
        }
        QTreeWidgetItem* item = m_preview->topLevelItem(i);
        for (int column = 0; column < 2; ++column) {
            item->setBackground(column, ColorFromColorref(back));
            item->setForeground(column, ColorFromColorref(text));
        }
    }
    if (font) {
        m_previewFont = FontFromLogFont(m_font);
        m_preview->setFont(m_previewFont);
    }
    m_preview->viewport()->update();
}

// The member must change before the refresh, because the preview reads the members and not the
// pickers.
void CListCtrlVisualSetupDlg::takePickerColour(Colorref& member, const ColourPickerButton& picker)
{
    member = picker.colour();
    UpdatePreview(false);
}

void CListCtrlVisualSetupDlg::OnEvenBackChanged()
{
    takePickerColour(m_evenBack, *m_evenBackPicker);
}

void CListCtrlVisualSetupDlg::OnOddBackChanged()
{
    takePickerColour(m_oddBack, *m_oddBackPicker);
}

void CListCtrlVisualSetupDlg::OnEvenTextChanged()
{
    takePickerColour(m_evenText, *m_evenTextPicker);
}

void CListCtrlVisualSetupDlg::OnOddTextChanged()
{
    takePickerColour(m_oddText, *m_oddTextPicker);
}

void CListCtrlVisualSetupDlg::OnSpecialBackChanged()
{
    takePickerColour(m_specialBack, *m_specialBackPicker);
}

void CListCtrlVisualSetupDlg::OnSpecialTextChanged()
{
    takePickerColour(m_specialText, *m_specialTextPicker);
}

// The chooser starts from the edited font, so repeated visits build on each other. Cancel leaves
// font and preview alone; a choice stays in memory until OK.
void CListCtrlVisualSetupDlg::OnFont()
{
    const std::optional<QFont> chosen = m_fontChooser(FontFromLogFont(m_font), this);
    if (!chosen)
        return;
    m_font = LogFontFromFont(*chosen, m_font);
    UpdatePreview(true);
}

// Writes whatever the members hold, so without loading first the header's default colours would
// replace the stored ones. Special colours are written even when their group is hidden.
void CListCtrlVisualSetupDlg::SaveColors()
{
    ListColours colours;
    colours.odd.set(m_oddBack, m_oddText);
    colours.even.set(m_evenBack, m_evenText);
    colours.special.set(m_specialBack, m_specialText);
    colours.save(store(), m_section);
}

void CListCtrlVisualSetupDlg::OnOK()
{
    // OK can come before the dialog is shown, through accept() called from code; loading first
    // means stored values are written back, not defaults.
    if (!m_initialised)
        OnInitDialog();
    SaveColors();
    SaveFontSettings(store(), m_font, m_section, m_oddText);
    // The base version is named because this class's own accept() calls OnOK and would recurse
    // without end.
    QDialog::accept();
}
