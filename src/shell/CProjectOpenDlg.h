#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;

/// "Open Project": the projects of the data store in a list, and a
/// "Browse..." button that looks for a project file elsewhere.
class CProjectOpenDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CProjectOpenDlg)

public:
    /// `projects` fills the list in order; `openFile` opens a file chosen
    /// with "Browse..." (after this dialog has closed with Cancel);
    /// `fileFilter` is the file dialog's filter.
    CProjectOpenDlg(const QStringList& projects, std::function<void(const QString&)> openFile,
                    const QString& fileFilter, QWidget* parent = nullptr);
    ~CProjectOpenDlg() override;

    /// The selected project after OK; -1 when none.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    QListWidget* list() const { return m_list; }
    void OnBrowse();

    void accept() override;
    void done(int result) override;

private:
    QListWidget* m_list;
    std::function<void(const QString&)> m_openFile;
    QString m_fileFilter;
    int m_selected = -1;
};
