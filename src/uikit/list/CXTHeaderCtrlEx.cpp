/*
 * A horizontal list header that adds sort requests, a column menu, frozen columns, automatic
 * widths and replaceable painting to Qt's header. It does no sorting itself: a click or menu
 * command emits a request, and setSortState sets the arrow. Column layouts and caption aliases go
 * through the profile store, which is optional. For painting, a theme object comes first, then
 * alias captions drawn through the style, then Qt's standard look. The mouse handlers record the
 * pressed state that both themed painting and the drag minimum depend on.
 */
#include "uikit/list/CXTHeaderCtrlEx.h"

#include "uikit/list/ColumnSpec.h"
#include "uikit/list/HeaderTheme.h"
#include "uikit/list/ListCommandIds.h"

#include "platform/ProfileStore.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// Captions are read back through a buffer of 256 characters.
constexpr qsizetype kCaptionLimit = 255;

QAction* addCommand(QMenu& menu, const QString& text, HeaderMenuCommand id, bool checked)
{
    QAction* action = menu.addAction(text);
    // The command number travels with the action, so one handler can serve the whole menu.
    action->setData(int(id));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

CXTHeaderCtrlEx::CXTHeaderCtrlEx(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Qt leaves sections unclickable by default, and without this sectionClicked would not be
    // emitted.
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideRight);
    // The header's own minimum would also raise widths the program sets;
    // the minimum is kept for the user's drags alone.
    setMinimumSectionSize(0);
    connect(this, &QHeaderView::sectionClicked, this, &CXTHeaderCtrlEx::onSectionClicked);
    connect(this, &QHeaderView::sectionResized, this, &CXTHeaderCtrlEx::onSectionResized);
}

CXTHeaderCtrlEx::~CXTHeaderCtrlEx() = default;

// The header shares ownership of the store. With a null store, layouts are not saved and aliases
// fall back to the plain captions.
void CXTHeaderCtrlEx::setProfileStore(std::shared_ptr<ProfileStore> store)
{
    m_store = std::move(store);
}

void CXTHeaderCtrlEx::SetProfileSection(const QString& name)
{
    m_section = name;
}

// On failure the title is left untouched, so callers that ignore the result pass in an empty
// string. A caption of 300 characters comes back as its first 255.
bool CXTHeaderCtrlEx::GetColumnTitle(int column, QString& title) const
{
    if (!model() || column < 0 || column >= count())
        return false;
    title =
        model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().left(kCaptionLimit);
    return true;
}

QString CXTHeaderCtrlEx::GetColumnLayout() const
{
    return FormatColumnSpec(columnItems(), true);
}

QList<ColumnItem> CXTHeaderCtrlEx::columnItems() const
{
    QList<ColumnItem> columns;
    for (int i = 0; i < count(); ++i) {
        ColumnItem column;
        GetColumnTitle(i, column.caption);
        column.width = sectionSize(i);
        column.frozen = isFrozen(i);
        columns << column;
    }
    return columns;
}

// Does nothing until both a section name and a store have been set.
void CXTHeaderCtrlEx::SaveColumnLayout()
{
    if (m_section.isEmpty() || !m_store)
        return;
    m_store->writeString(m_section, QStringLiteral("Columns"), GetColumnLayout());
}

// Fixed mode stops the user's drags, while resizeSection from code still works. Modes go only to
// columns that exist now, so call this again after columns are added.
void CXTHeaderCtrlEx::setFrozenColumns(const QList<int>& columns)
{
    m_frozen = QSet<int>(columns.begin(), columns.end());
    for (int i = 0; i < count(); ++i)
        setSectionResizeMode(i, m_frozen.contains(i) ? Fixed : Interactive);
}

QList<int> CXTHeaderCtrlEx::frozenColumns() const
{
    QList<int> columns(m_frozen.begin(), m_frozen.end());
    // A QSet has no order, so sorting gives callers a stable result.
    std::sort(columns.begin(), columns.end());
    return columns;
}

// Divides the width left by the frozen columns equally among the others: a list of 500 with 100
// frozen and two free columns gives 200 each. The division drops the remainder, so a few pixels
// may stay unused.
void CXTHeaderCtrlEx::autoSizeColumns(int listWidth)
{
    if (!m_autoSize)
        return;
    int frozenWidth = 0;
    int shared = 0;
    for (int i = 0; i < count(); ++i) {
        if (isFrozen(i))
            frozenWidth += sectionSize(i);
        else
            ++shared;
    }
    // With every column frozen there is nothing to resize, and the division below would be by
    // zero.
    if (shared == 0)
        return;
    const int share = (listWidth - frozenWidth) / shared;
    // A share must exceed the minimum, not just reach it; otherwise all columns keep their present
    // widths.
    if (share <= m_minimumColumnWidth)
        return;
    for (int i = 0; i < count(); ++i) {
        if (!isFrozen(i))
            resizeSection(i, share);
    }
}

// Takes effect at the next drag or automatic sizing; present widths don't change.
void CXTHeaderCtrlEx::setMinimumColumnWidth(int width)
{
    m_minimumColumnWidth = width;
}

void CXTHeaderCtrlEx::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class sees the press, so that widths changed during the drag count as
    // the user's.
    m_mouseDown = true;
    m_pressedColumn = logicalIndexAt(event->position().toPoint());
    QHeaderView::mousePressEvent(event);
}

void CXTHeaderCtrlEx::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, while the flag is still set, so resizes or clicks it reports on
    // release still count as the user's. The repaint then removes the pressed look.
    QHeaderView::mouseReleaseEvent(event);
    m_mouseDown = false;
    m_pressedColumn = -1;
    viewport()->update();
}

// With a minimum of 40, dragging from 60 to 30 sets the column back to 40; that nested call stops
// because 40 is not below the minimum. Only shrinking is checked, so a column the program made 10
// wide can be dragged wider without a jump.
void CXTHeaderCtrlEx::onSectionResized(int column, int oldSize, int newSize)
{
    if (m_mouseDown && newSize < oldSize && newSize < m_minimumColumnWidth)
        resizeSection(column, m_minimumColumnWidth);
}

void CXTHeaderCtrlEx::setSortState(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    showSortState();
}

void CXTHeaderCtrlEx::showSortState()
{
    // A negative column means unsorted and hides the arrow.
    setSortIndicatorShown(m_sortColumn >= 0);
    setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CXTHeaderCtrlEx::onSectionClicked(int column)
{
    // The view's own click handling may have flipped the arrow; the list
    // decides the direction and sets the arrow itself.
    showSortState();
    // Sends the present direction even if another column was clicked. The last argument is false
    // for a click and true for the menu, where the user picked the direction.
    Q_EMIT sortRequested(column, m_sortAscending, false);
}

// Gives null when the column is out of range, as for a click beyond the last one. The caller owns
// the menu but the header is its Qt parent too, so it must be released while the header lives.
std::unique_ptr<QMenu> CXTHeaderCtrlEx::CreateColumnMenu(int column)
{
    if (column < 0 || column >= count())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setTitle(QStringLiteral("RClickHeader"));
    const bool sorted = column == m_sortColumn;
    addCommand(*menu, QStringLiteral("Sort Ascending"), HeaderMenuCommand::SortAscending,
               sorted && m_sortAscending);
    addCommand(*menu, QStringLiteral("Sort Descending"), HeaderMenuCommand::SortDescending,
               sorted && !m_sortAscending);
    menu->addSeparator();
    QMenu* alignment = menu->addMenu(QStringLiteral("Alignment"));
    // The mask drops the vertical part: left plus vertically centred becomes plain left, and
    // "Align Left" gets the check mark.
    const auto current =
        Qt::Alignment(model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                      Qt::AlignHorizontal_Mask);
    addCommand(*alignment, QStringLiteral("Align Left"), HeaderMenuCommand::AlignLeft,
               current.testFlag(Qt::AlignLeft));
    addCommand(*alignment, QStringLiteral("Align Center"), HeaderMenuCommand::AlignCenter,
               current.testFlag(Qt::AlignHCenter));
    addCommand(*alignment, QStringLiteral("Align Right"), HeaderMenuCommand::AlignRight,
               current.testFlag(Qt::AlignRight));
    if (m_columnsItem) {
        menu->addSeparator();
        // This entry starts an action and has no state to show, so it is made uncheckable again.
        addCommand(*menu, QStringLiteral("Columns..."), HeaderMenuCommand::Columns, false)
            ->setCheckable(false);
    }
    const auto run = [this, column](QAction* action) {
        runMenuCommand(action->data().toInt(), column);
    };
    // A menu also reports actions triggered in its submenus, so this one connection covers the
    // alignment entries.
    connect(menu.get(), &QMenu::triggered, this, run);
    return menu;
}

// An unknown command number matches no case and does nothing. Alignment is stored in the model
// under the role CreateColumnMenu reads, so the next menu shows it checked if the model accepts
// it.
void CXTHeaderCtrlEx::runMenuCommand(int commandId, int column)
{
    const auto setAlignment = [this, column](Qt::Alignment alignment) {
        model()->setHeaderData(column, Qt::Horizontal, int(alignment), Qt::TextAlignmentRole);
    };
    switch (HeaderMenuCommand(commandId)) {
    case HeaderMenuCommand::SortAscending:
    case HeaderMenuCommand::SortDescending: {
        const bool ascending = HeaderMenuCommand(commandId) == HeaderMenuCommand::SortAscending;
        // The arrow is set before the signal, so receivers find the header already in the new
        // state.
        setSortState(column, ascending);
        Q_EMIT sortRequested(column, ascending, true);
        break;
    }
    case HeaderMenuCommand::AlignLeft:
        setAlignment(Qt::AlignLeft);
        break;
    case HeaderMenuCommand::AlignCenter:
        setAlignment(Qt::AlignHCenter);
        break;
    case HeaderMenuCommand::AlignRight:
        setAlignment(Qt::AlignRight);
        break;
    case HeaderMenuCommand::Columns:
        Q_EMIT columnsCommand();
        break;
    }
}

void CXTHeaderCtrlEx::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_columnMenuEnabled) {
        QHeaderView::contextMenuEvent(event);
        return;
    }
    // exec blocks until the menu closes, so the menu outlives the command it runs and is deleted
    // on return.
    std::unique_ptr<QMenu> menu = CreateColumnMenu(logicalIndexAt(event->pos()));
    if (menu)
        menu->exec(event->globalPos());
}

// With the alias switch on, the theme number is ignored and the message turns alias captions on;
// otherwise it selects the theme, which turns them off.
int CXTHeaderCtrlEx::OnControlThemeMessage(int theme)
{
    if (m_aliasSwitch) {
        m_aliasThemeActive = true;
        viewport()->update();
    } else {
        setTheme(theme);
    }
    return 0;
}

void CXTHeaderCtrlEx::setTheme(int theme)
{
    m_theme = theme;
    m_aliasThemeActive = false;
    viewport()->update();
}

QString CXTHeaderCtrlEx::displayCaption(int column) const
{
    if (!m_aliasThemeActive) {
        QString caption;
        GetColumnTitle(column, caption);
        return caption;
    }
    return aliasCaption(column);
}

// For a caption "Size" the store is asked for "AKA-Size" under "Settings". A missing or blank
// alias falls back to the caption, so the column keeps its name.
QString CXTHeaderCtrlEx::aliasCaption(int column) const
{
    QString caption;
    GetColumnTitle(column, caption);
    if (!m_store)
        return caption;
    const QString alias =
        m_store->readString(QStringLiteral("Settings"), QStringLiteral("AKA-") + caption, caption)
            .trimmed();
    return alias.isEmpty() ? caption : alias;
}

// Takes ownership and destroys the previous theme; null brings back the other painting paths.
void CXTHeaderCtrlEx::setThemeContent(std::unique_ptr<HeaderTheme> theme)
{
    m_themeContent = std::move(theme);
    viewport()->update();
}

void CXTHeaderCtrlEx::paintEvent(QPaintEvent* event)
{
    if (m_themeContent) {
        // This painter must end with the block, because the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        m_themeContent->drawBackground(painter, viewport()->rect(), *this);
    }
    QHeaderView::paintEvent(event);
}

void CXTHeaderCtrlEx::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (m_themeContent) {
        // Saving and restoring keeps a theme's pen, font or clip changes from reaching the next
        // section.
        painter->save();
        m_themeContent->drawItemBackground(*painter, rect,
                                           m_mouseDown && m_pressedColumn == logicalIndex, *this);
        m_themeContent->drawItemCaption(*painter, rect, logicalIndex, *this);
        painter->restore();
        return;
    }
    if (!m_aliasThemeActive) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The option is filled by hand because the base class would draw the model's caption, not the
    // alias.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text = displayCaption(logicalIndex);
    option.textAlignment = Qt::Alignment(
        model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        option.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
                                   ? QStyleOptionHeader::SortDown
                                   : QStyleOptionHeader::SortUp;
    // The position follows the order on screen, since styles may draw the outer sections' edges
    // differently.
    const int visual = visualIndex(logicalIndex);
    if (count() == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else if (visual == count() - 1)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}
