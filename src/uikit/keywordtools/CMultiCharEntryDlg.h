#pragma once

#include <QDialog>
#include <QStringList>

class CPersistentComboBox;
class QCheckBox;
class QComboBox;
class QLabel;

/// Asks for a set of characters to remove from keyword phrases and where
/// they count: typed, or taken from a preset, with tab, CR and LF as
/// optional extras. After QDialog::Accepted, `result` holds the set and
/// `position` the WordPosition.
class CMultiCharEntryDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMultiCharEntryDlg)

public:
    /// The preset that leaves the typed characters alone.
    static constexpr int kCustomPreset = 6;

    explicit CMultiCharEntryDlg(QWidget* parent = nullptr);
    ~CMultiCharEntryDlg() override;

    /// The preset names and their characters, in combo order (the last,
    /// "Custom", has none).
    static QStringList PresetNames();
    static QString PresetCharacters(int preset);

    /// -1 lets the user choose; 0..4 fixes the position.
    int fixedPosition = -1;
    QString characters;
    int addTab = 0;
    int addCR = 0;
    int addLF = 0;
    int preset = 3;
    QString result;
    int position = 3;

    void OnInitDialog();
    /// A preset was chosen: its characters replace the field (not for Custom).
    void OnPresetChanged();
    /// The characters were edited: the preset becomes Custom.
    void OnCharactersEdited();
    /// Stores the choices, offers the characters to the history and closes
    /// with OK; the result gets tab, CR and LF as ticked.
    void OnOK();
    int DoModal();

    CPersistentComboBox* charactersCombo() const { return m_characters; }
    QComboBox* presetCombo() const { return m_preset; }
    QComboBox* positionCombo() const { return m_position; }
    QCheckBox* tabBox() const { return m_tab; }
    QCheckBox* crBox() const { return m_cr; }
    QCheckBox* lfBox() const { return m_lf; }

    void accept() override { OnOK(); }

private:
    void readControls();
    void writeControls();

    QLabel* m_prompt;
    CPersistentComboBox* m_characters;
    QComboBox* m_preset;
    QComboBox* m_position;
    QCheckBox* m_tab;
    QCheckBox* m_cr;
    QCheckBox* m_lf;
};
