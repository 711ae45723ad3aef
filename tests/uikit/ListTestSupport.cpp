/*
 * Stands in for the frame around a list, so that list code can be tested without real dialogs or a
 * browser. FakeListFrame installs itself for as long as it lives, notes what it was asked for and
 * answers from queues that the test fills beforehand. The two table classes serve cell texts from
 * rows in memory, and the menu helpers turn a menu into texts or find a command in it.
 */
#include "ListTestSupport.h"

// The services returned by install are put back by the destructor. Nested fakes must therefore end
// in reverse order, or a destroyed one would be installed again.
FakeListFrame::FakeListFrame() : m_before(ListFrameServices::install(this)) {}

FakeListFrame::~FakeListFrame()
{
    ListFrameServices::install(m_before);
}

// The first entry with this id wins, and an unknown id gives null. The actions carry a text but no
// command id in their data.
std::unique_ptr<QMenu> FakeListFrame::loadMenu(int resourceId)
{
    for (const auto& [id, items] : menus) {
        if (id != resourceId)
            continue;
        auto menu = std::make_unique<QMenu>();
        for (const QString& item : items)
            menu->addAction(item);
        return menu;
    }
    return nullptr;
}

bool FakeListFrame::showContextMenu(QMenu& menu, const QPoint&)
{
    if (!hasCommandBars)
        return false;
    // The texts are copied now because the menu belongs to the caller and may be gone when the
    // test looks.
    shownMenus.push_back(MenuTexts(menu));
    return true;
}

QString FakeListFrame::webSearchUrl(int engineCommand, const QString& keyword,
                                    const QString& country, int resultCount)
{
    // Keyword and country go into one arg call, so a "%3" inside the keyword is not replaced by
    // the country.
    searches << QStringLiteral("%1|%2|%3|%4").arg(engineCommand).arg(keyword, country).arg(
        resultCount);
    return QStringLiteral("https://search.example/?q=") + keyword;
}

bool FakeListFrame::runColorsDialog(const QString& section, bool specialRows)
{
    colorsDialogs << section + (specialRows ? QStringLiteral("|special") : QString());
    // Answers are used up in order, one for each dialog; with none left the answer is false.
    if (colorsAnswers.empty())
        return false;
    const bool answer = colorsAnswers.front();
    colorsAnswers.pop_front();
    return answer;
}

std::optional<QString> FakeListFrame::runSetupColumnsDialog(const QString& section,
                                                            const QString& currentSpec,
                                                            const QString& catalogue)
{
    columnDialogs << section + QLatin1Char('|') + currentSpec + QLatin1Char('|') + catalogue;
    if (columnAnswers.empty())
        return std::nullopt;
    auto answer = columnAnswers.front();
    columnAnswers.pop_front();
    return answer;
}

QStringList MenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Goes depth first and returns null when nothing matches. An action with a submenu is searched but
// never returned itself. An action without data counts as command 0.
QAction* FindCommand(const QMenu& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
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
    rows = newRows;
    SetItemCount(int(rows.size()));
}

QString TableListView::GetCellText(int row, int column)
{
    // Counted before the early returns, so requests for the number column or for missing cells
    // count too.
    ++cellRequests;
    QString caption;
    GetColumnTitle(column, caption);
    // The base class supplies the "#" column, but the index into rows is not shifted for it. With
    // "#" at column 0, column 1 reads position 1 of the row, so position 0 needs a filler.
    if (caption == QLatin1String("#"))
        return CXTListViewEx::GetCellText(row, column);
    if (row < 0 || size_t(row) >= rows.size() || column >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)].at(column);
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
    if (caption == QLatin1String("#"))
        return CXTListCtrlEx::GetCellText(row, column);
    // A row may be shorter than the list is wide; its missing cells read as empty.
    if (row < 0 || size_t(row) >= rows.size() || column >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)].at(column);
}

bool TableListCtrl::SortByColumn(int column, bool ascending)
{
    // The request is just noted, and the rows keep their order.
    sorts.emplace_back(column, ascending);
    return false;
}
