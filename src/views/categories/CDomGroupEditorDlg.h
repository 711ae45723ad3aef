#pragma once

#include <QDialog>

class CDomainListWnd;
class CKestravaDoc;
class QComboBox;

/// "Domain Category Editor": one category of the document, the domains in
/// it on the left and the others on the right; the two move buttons set or
/// clear the category flag of the selected domains at once.
class CDomGroupEditorDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomGroupEditorDlg)

public:
    explicit CDomGroupEditorDlg(CKestravaDoc* doc, QWidget* parent = nullptr);
    ~CDomGroupEditorDlg() override;

    QString groupName() const { return m_groupName; }
    QComboBox* groupCombo() const { return m_combo; }
    CDomainListWnd* inGroupList() const { return m_inGroup; }
    CDomainListWnd* outOfGroupList() const { return m_outOfGroup; }

    /// Refills both lists for the combo's current category.
    void OnGroupChanged();
    /// Takes the selected domains out of the category.
    void RemoveSelection();
    /// Puts the selected domains into the category.
    void AddSelection();

    /// Close: remembers the chosen category for the next time.
    void accept() override;

private:
    void moveSelection(CDomainListWnd& source, bool into);

    CKestravaDoc* m_doc;
    CDomainListWnd* m_inGroup;
    CDomainListWnd* m_outOfGroup;
    QComboBox* m_combo;
    QString m_groupName;
};
