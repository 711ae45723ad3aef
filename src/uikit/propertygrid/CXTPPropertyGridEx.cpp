/*
 * Shows captions and values in a two-column tree, with a tool bar above and a help pane below, and
 * passes the user's actions to one notify target. Clicks and keys lead to EditItem, which opens
 * the in-place editor; the editor hands its value back through commitEditor, which parks the item
 * in m_committed until flushCommit reports it. Check boxes skip that route and are reported from
 * onItemChanged. The tree owns the rows, so m_committed must be cleared before they are deleted.
 */
#include "uikit/propertygrid/CXTPPropertyGridEx.h"

#include "uikit/propertygrid/MarkupText.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridButtonEditor.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridDelegate.h"
#include "uikit/propertygrid/PropertyGridItem.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

CXTPPropertyGridEx::CXTPPropertyGridEx(QWidget* parent)
    : QWidget(parent), m_toolBar(new QToolBar(this)), m_sortActions(new QActionGroup(this)),
      m_tree(new QTreeWidget(this)), m_delegate(new PropertyGridDelegate(*this)),
      m_help(new QWidget(this)), m_helpCaption(new QLabel(m_help)),
      m_helpDescription(new QLabel(m_help))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar->setIconSize(QSize(16, 16));
    QAction* categorized = m_toolBar->addAction(tr("Categorized"));
    QAction* alphabetical = m_toolBar->addAction(tr("Alphabetical"));
    for (QAction* action : {categorized, alphabetical}) {
        action->setCheckable(true);
        m_sortActions->addAction(action);
    }
    categorized->setChecked(true);
    // Connected to triggered, not toggled: setChecked in SetSortOrder emits only toggled, so an
    // order set from code does not reach the owner as GridSortOrderChanged.
    connect(categorized, &QAction::triggered, this, [this] {
        SetSortOrder(SortCategorized);
        notify(GridSortOrderChanged, {});
    });
    connect(alphabetical, &QAction::triggered, this, [this] {
        SetSortOrder(SortAlphabetical);
        notify(GridSortOrderChanged, {});
    });
    m_toolBar->hide();
    layout->addWidget(m_toolBar);

    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree starts no editor on its own; editors open through EditItem, which checks for
    // read-only rows first.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setItemDelegate(m_delegate);
    m_tree->setIndentation(14);
    m_tree->header()->setStretchLastSection(true);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { onCurrentItemChanged(current); });
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { onItemChanged(item, column); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1)
            EditItem(dynamic_cast<PropertyGridItem*>(item));
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        EditItem(dynamic_cast<PropertyGridItem*>(item));
    });
    layout->addWidget(m_tree, 1);

    auto* helpLayout = new QVBoxLayout(m_help);
    helpLayout->setContentsMargins(6, 4, 6, 4);
    QFont bold = m_helpCaption->font();
    bold.setBold(true);
    m_helpCaption->setFont(bold);
    // Descriptions are shown literally, so angle brackets in them are not taken for formatting.
    m_helpDescription->setTextFormat(Qt::PlainText);
    m_helpDescription->setWordWrap(true);
    m_helpDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpLayout->addWidget(m_helpCaption);
    helpLayout->addWidget(m_helpDescription, 1);
    m_help->setFixedHeight(58);
    m_help->hide();
    layout->addWidget(m_help);
    SetBorderStyle(m_borderStyle);
    showHelpFor(nullptr);
}

CXTPPropertyGridEx::~CXTPPropertyGridEx()
{
    // Deleting the rows must not reach an owner that may be going away, and
    // the tree's last calls into the delegate still find a whole grid.
    m_target = nullptr;
    // eventFilter reads m_tree and its viewport, so it must not be called while the tree is being
    // torn down.
    m_tree->viewport()->removeEventFilter(this);
    m_tree->removeEventFilter(this);
    delete m_tree;
}

bool CXTPPropertyGridEx::Create(QWidget* parent, int id, int listStyle)
{
    Q_UNUSED(listStyle);
    setParent(parent);
    m_id = id;
    setGeometry(QRect());
    // setParent hides a widget, so it has to be shown again here.
    show();
    return true;
}

int CXTPPropertyGridEx::notify(int code, const PropertyGridNotice& notice)
{
    return m_target ? m_target->OnGridNotify(code, notice) : 0;
}

PropertyGridCategory* CXTPPropertyGridEx::AddCategory(const QString& caption,
                                                      const QString& description)
{
    auto* category = new PropertyGridCategory(caption, description);
    // From here on the tree owns the category and ResetContent deletes it. attach runs only after
    // the category is part of the tree.
    m_tree->addTopLevelItem(category);
    category->attach();
    return category;
}

void CXTPPropertyGridEx::ResetContent()
{
    // Clearing the tree deletes its rows, and a flushCommit still queued would follow a dangling
    // pointer. A change that was waiting is dropped without a report.
    m_committed = nullptr;
    m_tree->clear();
    showHelpFor(nullptr);
}

PropertyGridItem* CXTPPropertyGridEx::FindItem(const QString& caption) const
{
    // Collapsed rows are visited too. The match is exact and case-sensitive, and among equal
    // captions the first in the current sort order wins.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        auto* item = dynamic_cast<PropertyGridItem*>(*it);
        if (item && item->caption() == caption)
            return item;
    }
    return nullptr;
}

QList<PropertyGridItem*> CXTPPropertyGridEx::allItems() const
{
    QList<PropertyGridItem*> items;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (auto* item = dynamic_cast<PropertyGridItem*>(*it))
            items << item;
    return items;
}

PropertyGridItem* CXTPPropertyGridEx::GetSelectedItem() const
{
    return dynamic_cast<PropertyGridItem*>(m_tree->currentItem());
}

void CXTPPropertyGridEx::SetSelectedItem(PropertyGridItem* item)
{
    m_tree->setCurrentItem(item);
}

PropertyGridItem* CXTPPropertyGridEx::itemAt(const QModelIndex& index) const
{
    return dynamic_cast<PropertyGridItem*>(m_tree->itemFromIndex(index));
}

bool CXTPPropertyGridEx::EditItem(PropertyGridItem* item)
{
    if (!item || item->treeWidget() != m_tree || item->isReadOnly() || !item->hasInplaceEditor())
        return false;
    // The row becomes current before its editor opens, so when the selection moves, the help pane
    // and the owner's GridSelectionChanged come first.
    m_tree->setCurrentItem(item, 1);
    m_tree->editItem(item, 1);
    return true;
}

void CXTPPropertyGridEx::SetVariableItemsHeight(bool variable)
{
    m_variableHeights = variable;
    m_tree->doItemsLayout();
}

void CXTPPropertyGridEx::ShowToolBar(bool show)
{
    m_toolBar->setVisible(show);
}

void CXTPPropertyGridEx::ShowHelp(bool show)
{
    m_help->setVisible(show);
}

void CXTPPropertyGridEx::SetHelpHeight(int height)
{
    m_help->setFixedHeight(std::max(height, 0));
}

bool CXTPPropertyGridEx::isHelpVisible() const
{
    // isVisible would also be false while the grid or one of its parents is not shown; isHidden
    // tells only whether the pane itself was switched off.
    return !m_help->isHidden();
}

QString CXTPPropertyGridEx::helpCaption() const
{
    return m_helpCaption->text();
}

QString CXTPPropertyGridEx::helpDescription() const
{
    return m_helpDescription->text();
}

void CXTPPropertyGridEx::SetBorderStyle(int style)
{
    m_borderStyle = style;
    m_tree->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void CXTPPropertyGridEx::SetViewDivider(double divider)
{
    // Keeps both columns reachable: a divider of 0 becomes 0.05 and 1 becomes 0.95.
    m_divider = std::clamp(divider, 0.05, 0.95);
    applyDivider();
}

void CXTPPropertyGridEx::EnableMarkup(bool enable)
{
    m_markup = enable;
    // The selected row's caption is already in the help pane in the old format, so it is set again
    // along with the repaint of the rows.
    showHelpFor(GetSelectedItem());
    m_tree->viewport()->update();
}

void CXTPPropertyGridEx::SetSortOrder(SortOrder order)
{
    m_sortOrder = order;
    // The index follows the order in which the constructor added the actions: 0 categorized, 1
    // alphabetical. The group is exclusive, so checking one clears the other.
    m_sortActions->actions().at(order == SortAlphabetical ? 1 : 0)->setChecked(true);
    m_tree->sortItems(0, Qt::AscendingOrder);
}

void CXTPPropertyGridEx::commitEditor(PropertyGridEditor* editor)
{
    PropertyGridItem* item = editor ? editor->item() : nullptr;
    if (!item || item->isReadOnly() || !item->takeEditorData(editor))
        return;
    // m_committed holds a single item, so a change still waiting is reported before its place is
    // taken.
    flushCommit();
    m_committed = item;
    // The queued call is the fallback when nobody flushes earlier; if somebody did, it finds
    // m_committed empty and does nothing.
    QMetaObject::invokeMethod(this, &CXTPPropertyGridEx::flushCommit, Qt::QueuedConnection);
}

void CXTPPropertyGridEx::commitEditorOf(const QModelIndex& row, PropertyGridEditor* editor)
{
    // Compared, not followed: the editor's item may be deleted already.
    if (row.isValid() && editor && itemAt(row) == editor->item())
        commitEditor(editor);
}

void CXTPPropertyGridEx::flushCommit()
{
    // Emptied before the owner is called, so a nested or queued flush cannot report the same
    // change twice.
    PropertyGridItem* item = std::exchange(m_committed, nullptr);
    if (item && item->treeWidget() == m_tree)
        notify(GridValueChanged, {.item = item});
}

void CXTPPropertyGridEx::pressInplaceButton(PropertyGridEditor* editor)
{
    auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor);
    if (!picker || !picker->item() || picker->item()->isReadOnly())
        return;
    // The owner is asked first, and any result other than 0 means it has dealt with the press.
    // Without an owner notify gives 0, so the item's own handling runs.
    if (notify(GridInplaceButtonDown, {.button = picker->button()}) != 0)
        return;
    if (picker->item()->onInplaceButton(picker)) {
        commitEditor(picker);
        // Reports the picked value at once instead of leaving it to the event loop.
        flushCommit();
    }
}

bool CXTPPropertyGridEx::eventFilter(QObject* watched, QEvent* event)
{
    // Column 0 has a width in pixels, so it must be worked out again to keep its share when the
    // viewport changes size.
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize)
        applyDivider();
    // Keys reach the tree itself only while no editor is open.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // When no editor can open, EditItem returns false and the key goes on to the tree as
        // usual.
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)
            return EditItem(GetSelectedItem());
    }
    return QWidget::eventFilter(watched, event);
}

void CXTPPropertyGridEx::onCurrentItemChanged(QTreeWidgetItem* current)
{
    auto* item = dynamic_cast<PropertyGridItem*>(current);
    showHelpFor(item);
    // When no row is current, the help pane is emptied but the owner is not told.
    if (item)
        notify(GridSelectionChanged, {.item = item});
}

void CXTPPropertyGridEx::onItemChanged(QTreeWidgetItem* treeItem, int column)
{
    // Only a user's click on a check box arrives here: values set from code
    // keep the tree quiet.
    auto* item = dynamic_cast<PropertyGridBoolItem*>(treeItem);
    if (item && column == 1 && item->takeCheckState())
        notify(GridValueChanged, {.item = item});
}

void CXTPPropertyGridEx::applyDivider()
{
    const int width = m_tree->viewport()->width();
    // The width is cut to whole pixels and the stretched last column takes the rest: 301 pixels at
    // 0.5 give 150 and 151.
    if (width > 0)
        m_tree->setColumnWidth(0, int(width * m_divider));
}

void CXTPPropertyGridEx::showHelpFor(const PropertyGridItem* item)
{
    if (!item) {
        m_helpCaption->clear();
        m_helpDescription->clear();
        return;
    }
    // The label is reused for every row, so both branches set the text format; otherwise a plain
    // caption could inherit RichText from the row before.
    if (m_markup && IsMarkupText(item->caption())) {
        m_helpCaption->setTextFormat(Qt::RichText);
        m_helpCaption->setText(MarkupToRichText(item->caption()));
    } else {
        m_helpCaption->setTextFormat(Qt::PlainText);
        m_helpCaption->setText(item->caption());
    }
    m_helpDescription->setText(item->description());
}
