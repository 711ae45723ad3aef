#pragma once

#include <QDialog>
#include <QStringList>

class CPersistentComboBox;
class QLabel;
class QListWidget;

/// "Save Project As": a name typed into a combo box that remembers earlier
/// names ("Project Names"), and the existing projects of the data store. OK
/// cleans the name (punctuation to blanks), refuses an empty one and asks
/// before reusing the name of an existing project.
class CProjectSaveAsDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CProjectSaveAsDlg)

public:
    explicit CProjectSaveAsDlg(const QStringList& projects, QWidget* parent = nullptr);
    ~CProjectSaveAsDlg() override;

    /// The cleaned name after OK.
    QString projectName() const { return m_name; }
    CPersistentComboBox* combo() const { return m_combo; }
    QListWidget* list() const { return m_list; }
    QLabel* listCaption() const { return m_caption; }

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList m_projects;
    CPersistentComboBox* m_combo;
    QLabel* m_caption;
    QListWidget* m_list;
    QString m_name;
};
