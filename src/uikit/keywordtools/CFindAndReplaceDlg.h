#pragma once

#include <QDialog>

class CPersistentComboBox;

/// Asks for a text to find and its replacement; both combos remember what
/// was entered. The callers act only when both texts are non-empty.
class CFindAndReplaceDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFindAndReplaceDlg)

public:
    explicit CFindAndReplaceDlg(QWidget* parent = nullptr);
    ~CFindAndReplaceDlg() override;

    QString findText;
    QString replaceText;

    void OnInitDialog();
    /// Reads both texts, offers them to the histories, stores them and
    /// closes with OK.
    void OnOK();
    int DoModal();

    CPersistentComboBox* findCombo() const { return m_find; }
    CPersistentComboBox* replaceCombo() const { return m_replace; }

    void accept() override { OnOK(); }

private:
    static void initCombo(CPersistentComboBox& combo, const QString& section, const QString& text);

    CPersistentComboBox* m_find;
    CPersistentComboBox* m_replace;
};
