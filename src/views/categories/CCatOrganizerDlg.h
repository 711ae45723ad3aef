#pragma once

#include <QDialog>

class CCategoryListWnd;
class QPushButton;

/// "Reorder Domain Categories": moves one category up or down, or sorts
/// the list. It changes the caller's list in place, button by button; the
/// changed flag tells the caller to mark the project modified.
class CCatOrganizerDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCatOrganizerDlg)

public:
    explicit CCatOrganizerDlg(QStringList* categories, QWidget* parent = nullptr);
    ~CCatOrganizerDlg() override;

    /// Set by every press of a move or sort button, even when nothing moved.
    bool changed() const { return m_changed; }
    CCategoryListWnd* list() const { return m_list; }

    void MoveUp();
    void MoveDown();
    void SortAscending();
    void SortDescending();

protected:
    void done(int result) override;

private:
    /// The only selected row; -1 unless exactly one row is selected.
    int singleSelectedRow() const;
    void selectAndShow(int row);
    void sortCategories(bool descending);

    QStringList* m_categories;
    CCategoryListWnd* m_list;
    bool m_changed = false;
};
