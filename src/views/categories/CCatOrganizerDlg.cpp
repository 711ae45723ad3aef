/*
 * Reorders a list of category names that belongs to the caller. The dialog and its list control
 * hold the same pointer, so each swap or sort shows after a repaint, and there is no copy to apply
 * or drop on closing. The caller's list must therefore outlive the dialog. A null list is
 * accepted: the buttons then move nothing.
 */
#include "views/categories/CCatOrganizerDlg.h"

#include "shell/DialogPlacement.h"
#include "views/categories/CCategoryListWnd.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kCatOrganizerDlgPlacement = QStringLiteral("Category Organizer Dialog");

} // namespace

CCatOrganizerDlg::CCatOrganizerDlg(QStringList* categories, QWidget* parent)
    : QDialog(parent), m_categories(categories), m_list(new CCategoryListWnd(this))
{
    setObjectName(QStringLiteral("CategoryOrganizer"));
    setWindowTitle(tr("Reorder Domain Categories"));
    setSizeGripEnabled(true);
    m_list->InitList();
    m_list->ApplyColumnSpec(QStringLiteral("#:w30f,Category Name:w200"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setCategories(m_categories);
    if (m_categories)
        m_list->SetItemCount(int(m_categories->size()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 6, 1);
    // The helper captures by reference and is used only inside this constructor; the connections
    // it makes hold the dialog and the slot.
    const auto addButton = [&](const QString& text, const char* name, int row,
                               void (CCatOrganizerDlg::*slot)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Keeps the Enter key from pressing a move or sort button by default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button, row, 1);
    };
    addButton(tr("Move Up"), "MoveUp", 0, &CCatOrganizerDlg::MoveUp);
    addButton(tr("Move Dn"), "MoveDown", 1, &CCatOrganizerDlg::MoveDown);
    addButton(tr("Sort Asc"), "SortAsc", 2, &CCatOrganizerDlg::SortAscending);
    addButton(tr("Sort Desc"), "SortDesc", 3, &CCatOrganizerDlg::SortDescending);
    layout->setRowStretch(4, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &CCatOrganizerDlg::reject);
    layout->addWidget(close, 5, 1);
    resize(380, 340);
    // Comes after the default size, so that a stored placement can replace it.
    RestoreDialogPlacement(*this, kCatOrganizerDlgPlacement);
}

CCatOrganizerDlg::~CCatOrganizerDlg() = default;

// Accepting and rejecting both pass through here, so the placement is saved whichever way the
// dialog ends.
void CCatOrganizerDlg::done(int result)
{
    SaveDialogPlacement(*this, kCatOrganizerDlgPlacement);
    QDialog::done(result);
}

int CCatOrganizerDlg::singleSelectedRow() const
{
    QList<int> rows;
    m_list->GetSelectedItems(rows);
    return rows.size() == 1 ? rows.front() : -1;
}

// Called after a swap to keep the moved category selected, so pressing the button again carries it
// further. The repaint is needed because the row count stays the same.
void CCatOrganizerDlg::selectAndShow(int row)
{
    const QModelIndex index = m_list->listModel().index(row, 0);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
    m_list->viewport()->update();
}

void CCatOrganizerDlg::MoveUp()
{
    const int i = singleSelectedRow();
    // Row 0 and the -1 of no single selection both fail i > 0. Row 2 changes places with row 1 and
    // is then selected there.
    if (m_categories && i > 0 && i < m_list->GetItemCount() && i < m_categories->size()) {
        m_categories->swapItemsAt(i - 1, i);
        selectAndShow(i - 1);
    }
    m_changed = true;
}

void CCatOrganizerDlg::MoveDown()
{
    const int i = singleSelectedRow();
    if (m_categories && i >= 0 && i < m_list->GetItemCount() - 1 && i < m_categories->size() - 1) {
        m_categories->swapItemsAt(i, i + 1);
        selectAndShow(i + 1);
    }
    m_changed = true;
}

void CCatOrganizerDlg::SortAscending()
{
    sortCategories(false);
}

void CCatOrganizerDlg::SortDescending()
{
    sortCategories(true);
}

void CCatOrganizerDlg::sortCategories(bool descending)
{
    if (m_categories) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Names equal but for case compare as neither before nor after each other, as std::sort
        // requires; their order among themselves is not fixed.
        std::sort(m_categories->begin(), m_categories->end(),
                  [descending](const QString& a, const QString& b) {
                      const int order = QString::compare(a, b, Qt::CaseInsensitive);
                      return descending ? order > 0 : order < 0;
                  });
        QApplication::restoreOverrideCursor();
        m_list->SetItemCount(int(m_categories->size()));
        m_list->viewport()->update();
    }
    m_changed = true;
}
