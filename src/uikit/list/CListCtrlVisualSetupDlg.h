#pragma once

#include "foundation/FontSettings.h"
#include "uikit/list/ListColourRecord.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

class ColourPickerButton;
class ProfileStore;
class QGroupBox;
class QTreeWidget;

/// The Colors and Font dialog: the six row colours and the font of one
/// list section, with a preview list that shows them. OK writes them into
/// the section; Cancel writes nothing. The caller reloads its list.
///
/// Set the section and whether special rows are offered, then run it;
/// OnInitDialog runs when it is first shown.
class CListCtrlVisualSetupDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CListCtrlVisualSetupDlg)

public:
    /// Asks for a font, starting from the current one; nullopt on Cancel.
    using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;

    explicit CListCtrlVisualSetupDlg(QWidget* parent = nullptr);
    ~CListCtrlVisualSetupDlg() override;

    void setSection(const QString& section) { m_section = section; }
    QString section() const { return m_section; }
    void setSpecialRows(bool offered) { m_specialRows = offered; }
    /// Replaces the font dialog (tests answer it from a script).
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    /// Reads the section's colours and font into the pickers and the preview.
    void OnInitDialog();
    void OnEvenBackChanged();
    void OnOddBackChanged();
    void OnEvenTextChanged();
    void OnOddTextChanged();
    void OnSpecialBackChanged();
    void OnSpecialTextChanged();
    void OnFont();
    /// Writes the colours and the font, then closes with OK.
    void OnOK();
    /// Redraws the preview rows in their colours, and gives the preview the
    /// edited font when asked.
    void UpdatePreview(bool font);
    void SaveColors();

    ColourPickerButton& evenBackPicker() const { return *m_evenBackPicker; }
    ColourPickerButton& oddBackPicker() const { return *m_oddBackPicker; }
    ColourPickerButton& evenTextPicker() const { return *m_evenTextPicker; }
    ColourPickerButton& oddTextPicker() const { return *m_oddTextPicker; }
    ColourPickerButton& specialBackPicker() const { return *m_specialBackPicker; }
    ColourPickerButton& specialTextPicker() const { return *m_specialTextPicker; }
    QGroupBox& specialGroup() const { return *m_specialGroup; }
    QTreeWidget& previewList() const { return *m_preview; }
    const LogFont& editedFont() const { return m_font; }

    void accept() override { OnOK(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProfileStore& store() const;
    /// A picker reported a choice: keep it and show it in the preview.
    void takePickerColour(Colorref& member, const ColourPickerButton& picker);

    Colorref m_oddText = 0;
    Colorref m_evenText = 0;
    Colorref m_oddBack = 0xFFEBEB;
    Colorref m_evenBack = 0xFFFFFF;
    Colorref m_specialBack = 0xEBEBFF;
    Colorref m_specialText = 0;
    QString m_section = QStringLiteral("List Ctrls");
    LogFont m_font;
    ColourPickerButton* m_evenBackPicker;
    ColourPickerButton* m_evenTextPicker;
    ColourPickerButton* m_oddBackPicker;
    ColourPickerButton* m_oddTextPicker;
    ColourPickerButton* m_specialBackPicker;
    ColourPickerButton* m_specialTextPicker;
    QGroupBox* m_specialGroup;
    QTreeWidget* m_preview;
    QFont m_previewFont;
    bool m_specialRows = false;
    bool m_initialised = false;
    FontChooser m_fontChooser;
};
