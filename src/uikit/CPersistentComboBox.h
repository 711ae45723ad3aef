#pragma once

#include <QComboBox>

/// An editable combo box that remembers what the user entered: a most
/// recently used list kept in a section of the application profile ("Count",
/// "1".."Count" with "1" the newest, and "Selection" for the edit text),
/// loaded by `Init` and written back when the control is destroyed. Entering
/// "<clear>" empties the remembered list.
class CPersistentComboBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPersistentComboBox)

public:
    explicit CPersistentComboBox(QWidget* parent = nullptr);
    ~CPersistentComboBox() override;

    /// Sets the profile section, the list limit and whether entries are
    /// trimmed, then loads the list. A combo without a section neither loads
    /// nor saves.
    void Init(const QString& section, int maximum = 100, bool trim = false);
    /// Records a confirmed entry. Trims `text` in place when trimming is on.
    /// False for an empty text and for "<clear>" (any case), which empties
    /// the stored list; true when the text went to the top.
    bool AddEntry(QString& text);
    void LoadList();
    /// Puts the text at the top, removing an equal entry (letter case
    /// ignored) or, when the list already holds more than the maximum, the
    /// last one. False when there is no section or the text is empty.
    bool MoveToTop(const QString& text);
    /// Empties the stored list and the control.
    void ClearList();
    /// Writes the list and the edit text to the profile.
    void SaveList();

    const QString& section() const { return m_section; }

private:
    QString m_section;
    bool m_trim = false;
    int m_maximum = 100;
};
