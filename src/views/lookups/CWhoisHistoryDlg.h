#pragma once

#include <QDialog>

class CTextDataWnd;
class QComboBox;
class QLabel;
class QListWidget;

/// "Whois History": the dated whois history files of one domain, registry
/// or registrar text, and the text of the selected file.
class CWhoisHistoryDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CWhoisHistoryDlg)

public:
    CWhoisHistoryDlg(const QString& domain, const QString& hint, QWidget* parent = nullptr);
    ~CWhoisHistoryDlg() override;

    /// Lists the stamps of the chosen kind, keeping the selected position
    /// when the new list is long enough.
    void RefreshStampList();
    /// Shows the selected file, framed by line breaks.
    void ShowSelectedStamp();

    QListWidget* stampList() const { return m_stamps; }
    QComboBox* kindBox() const { return m_kind; }
    CTextDataWnd* textPane() const { return m_text; }
    QLabel* hintLabel() const { return m_hint; }
    /// The text shown, with CR LF line ends (made from the text pane, which
    /// holds the only copy).
    QString shownText() const;

protected:
    void done(int result) override;

private:
    QString m_domain;
    QString m_folder;
    CTextDataWnd* m_text;
    QListWidget* m_stamps;
    QComboBox* m_kind;
    QLabel* m_hint;
};
