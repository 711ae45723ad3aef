#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

/// Lets the user pick one name of a list; a double click picks and closes.
class CMenuListDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMenuListDlg)

public:
    explicit CMenuListDlg(QWidget* parent = nullptr);
    ~CMenuListDlg() override;

    QStringList names;
    /// Empty takes the dialog's own caption.
    QString caption;
    int selection = 0;
    QString prompt;

    void OnInitDialog();
    int DoModal();

    QListWidget* listBox() const { return m_list; }

    void accept() override;
    void done(int result) override;

private:
    QLabel* m_prompt;
    QListWidget* m_list;
};
