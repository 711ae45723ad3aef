/*
 * Gives the list tests a scripted frame, two lists backed by a table of texts, and helpers that
 * show, click and read them. A FakeListFrame installs itself as the frame services while it lives,
 * logs what the lists ask for and answers dialogs from queues that the test fills beforehand. The
 * two table lists answer cell requests from `rows` through TableCellText, except under a "#"
 * heading, where the base class answers. Tables are to be changed through setRows, which also
 * tells the list its new row count.
 */
#include "ListTestSupport.h"

#include "uikit/list/CXTHeaderCtrlEx.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QTest>

#include <gtest/gtest.h>

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

ProfileStore& appProfile()
{
    return *ProfileRegistry::application();
}

QList<int> selected(const OwnerDataListBase& list)
{
    QList<int> rows;
    list.GetSelectedItems(rows);
    return rows;
}

void showList(QWidget& list, int width, int height)
{
    list.resize(width, height);
    list.show();
    // A fatal assertion leaves only this function, so a calling test carries on even when the
    // window never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
}

void clickHeading(CXTHeaderCtrlEx& header, int column)
{
    // The viewport position already allows for scrolling: a section starting at 100 and 80 wide is
    // clicked at x = 140.
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                    header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
}

QString TableCellText(const std::vector<QStringList>& rows, const QString&, int row, int column)
{
    // The column is checked against the length of this very row, so a short row reads as empty in
    // the columns it lacks.
    if (row < 0 || size_t(row) >= rows.size() || column >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)].at(column);
}

// What install() returns is put back by the destructor, so nested frames must end in the reverse
// order of their creation.
FakeListFrame::FakeListFrame() : m_before(ListFrameServices::install(this)) {}

FakeListFrame::~FakeListFrame()
{
    ListFrameServices::install(m_before);
}

std::unique_ptr<QMenu> FakeListFrame::loadMenu(int resourceId)
{
    for (const auto& [id, items] : menus) {
        if (id != resourceId)
            continue;
        // Items carry command ids from 5000 on, in order.
        auto menu = std::make_unique<QMenu>();
        // Ids follow the position: three texts get 5000, 5001 and 5002, and inserting a text
        // shifts the ids after it.
        int command = 5000;
        for (const QString& item : items)
            menu->addAction(item)->setData(command++);
        return menu;
    }
    return nullptr;
}

bool FakeListFrame::showContextMenu(QMenu& menu, const QPoint&)
{
    // A refused menu is not logged, so `shownMenus` holds only those that were accepted.
    if (!hasCommandBars)
        return false;
    shownMenus.push_back(MenuTexts(menu));
    for (QAction* action : menu.actions()) {
        // Only top-level items can be chosen, and the first one with the text wins.
        if (!choose.isEmpty() && action->text() == choose) {
            action->trigger();
            break;
        }
    }
    return true;
}

QString FakeListFrame::webSearchUrl(int engineCommand, const QString& keyword,
                                    const QString& country, int resultCount)
{
    // Engine 3, keyword "abc", country "US" and 10 results are logged as "3|abc|US|10".
    searches
        << QStringLiteral("%1|%2|%3|%4").arg(engineCommand).arg(keyword, country).arg(resultCount);
    return QStringLiteral("https://search.example/?q=") + keyword;
}

bool FakeListFrame::runColorsDialog(const QString& section, bool specialRows)
{
    colorsDialogs << section + (specialRows ? QStringLiteral("|special") : QString());
    // An unscripted dialog counts as cancelled, but its request has been logged by then.
    if (colorsAnswers.empty())
        return false;
    const bool answer = colorsAnswers.front();
    colorsAnswers.pop_front();
    return answer;
}

std::optional<QString> FakeListFrame::runSetupColumnsDialog(const QString& section,
                                                            const QString& currentSpec,
                                                            const QString& catalogue, bool copyMode)
{
    columnDialogs << section + QLatin1Char('|') + currentSpec + QLatin1Char('|') + catalogue;
    columnDialogCopyModes.push_back(copyMode);
    // With no answer queued the result is the same nullopt that a test can queue to stand for a
    // cancelled dialog.
    if (columnAnswers.empty())
        return std::nullopt;
    auto answer = columnAnswers.front();
    columnAnswers.pop_front();
    return answer;
}

std::vector<QStringList> numberedRows(int count)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("d%1.example").arg(i), QStringLiteral("r%1").arg(i)});
    return rows;
}

QStringList MenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction* FindCommand(const QMenu& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
        // An action that opens a submenu is searched but never returned itself, even if it carries
        // the id.
        if (action->menu()) {
            if (QAction* found = FindCommand(*action->menu(), commandId))
                return found;
        } else if (!action->isSeparator() && action->data().toInt() == commandId) {
            return action;
        }
    }
    return nullptr;
}

void TableListView::setRows(const std::vector<QStringList>& newRows)
{
    // The table is replaced before the count is announced, so cells requested from then on come
    // from the new rows.
    rows = newRows;
    SetItemCount(int(rows.size()));
}

QString TableListView::GetCellText(int row, int column)
{
    ++cellRequests;
    QString caption;
    GetColumnTitle(column, caption);
    // The heading's text decides, not its index. A "#" column still takes up an index: with "#"
    // first, column 1 shows the second text of each row.
    return caption == QLatin1String("#") ? CXTListViewEx::GetCellText(row, column)
                                         : TableCellText(rows, caption, row, column);
}

void TableListCtrl::setRows(const std::vector<QStringList>& newRows)
{
    rows = newRows;
    SetItemCount(int(rows.size()));
}

QString TableListCtrl::GetCellText(int row, int column)
{
    QString caption;
    GetColumnTitle(column, caption);
    return caption == QLatin1String("#") ? CXTListCtrlEx::GetCellText(row, column)
                                         : TableCellText(rows, caption, row, column);
}

bool TableListCtrl::SortByColumn(int column, bool ascending)
{
    // The request is only noted; `rows` keeps its order.
    sorts.emplace_back(column, ascending);
    return false;
}
