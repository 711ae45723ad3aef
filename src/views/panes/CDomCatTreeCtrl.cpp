/*
 * Builds the category tree and turns a choice in it into a domain group of the document. Each node
 * carries an integer under Qt::UserRole, and GroupNameOf maps that number to the group name that
 * both OnSelChanged and ShowGroup work with. m_selecting is the shared guard: while it is above
 * zero, a change of the current item is not passed to the document. Label edits go through two
 * handlers of the owner, one asked by edit before an editor opens and one called through the
 * delegate when an edit is committed.
 */
#include "views/panes/CDomCatTreeCtrl.h"

#include "domaindata/CKestravaDoc.h"
#include "shell/CTarnwickFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

const QString kAllDomains = QStringLiteral("All Domains");

/// Hands a finished edit to the tree instead of writing the label: only a
/// rename the document accepted changes it.
class LabelEditDelegate final : public QStyledItemDelegate
{
public:
    explicit LabelEditDelegate(CDomCatTreeCtrl* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (item)
            m_tree->endLabelEdit(item, line->text());
    }

private:
    CDomCatTreeCtrl* m_tree;
};

QTreeWidgetItem* makeNode(const QString& text, int itemData, QStyle::StandardPixmap icon)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, itemData);
    item->setIcon(0, QApplication::style()->standardIcon(icon));
    return item;
}

} // namespace

const QStringList& CDomCatTreeCtrl::BuiltInGroups()
{
    // A group's position here is its item data minus kFirstBuiltInGroup. "Alphabet Sorted" at
    // index 6 must therefore match kAlphabetSorted, 506, or FillTree would hang the letters under
    // another group.
    static const QStringList groups = {
        kAllDomains,
        QStringLiteral("About to Expire"),
        QStringLiteral("Past Expiry Date"),
        QStringLiteral("Newly Registered"),
        QStringLiteral("Unregistered Domains"),
        QStringLiteral("Unknown Domains"),
        QStringLiteral("Alphabet Sorted"),
        QStringLiteral("Hyphenated Domains"),
        QStringLiteral("WWW Domains"),
        QStringLiteral("Pending Delete"),
        QStringLiteral("Edited Domains"),
        QStringLiteral("Write Protected"),
        QStringLiteral("Checked 180+ Days Ago"),
        QStringLiteral("Uncategorized Domains"),
        QStringLiteral("Containing Word"),
    };
    return groups;
}

CDomCatTreeCtrl::CDomCatTreeCtrl(std::function<CKestravaDoc*()> document, QWidget* parent)
    : QTreeWidget(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("categoryTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new LabelEditDelegate(this));
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
}

CDomCatTreeCtrl::~CDomCatTreeCtrl() = default;

QString CDomCatTreeCtrl::GroupNameOf(int itemData, const QString& text)
{
    // Item data 3 gives the node's own text, 502 gives "Past Expiry Date" and 1502 gives "Alpha
    // C". The category root, 1000, and -1 fit no range and give an empty name.
    if (itemData >= 0 && itemData <= kLastUserCategory)
        return text;
    const QStringList& groups = BuiltInGroups();
    if (itemData >= kFirstBuiltInGroup && itemData < kFirstBuiltInGroup + groups.size())
        return groups.at(itemData - kFirstBuiltInGroup);
    if (itemData >= kFirstAlphabetGroup && itemData < kNonLetterGroup)
        return QStringLiteral("Alpha %1").arg(QChar(u'A' + (itemData - kFirstAlphabetGroup)));
    if (itemData == kNonLetterGroup)
        return QStringLiteral("Alpha #");
    return {};
}

int CDomCatTreeCtrl::ItemData(const QTreeWidgetItem* item)
{
    // A null node and data that is no number both end as -1, so callers can pass currentItem()
    // unchecked.
    bool ok = false;
    const int data = item ? item->data(0, Qt::UserRole).toInt(&ok) : -1;
    return ok ? data : -1;
}

bool CDomCatTreeCtrl::GetUserCategoryNode(const QTreeWidgetItem* item, bool& isRoot)
{
    const int data = ItemData(item);
    isRoot = data == kCategoryRoot;
    return isRoot || (data >= 0 && data <= kLastUserCategory);
}

QTreeWidgetItem* CDomCatTreeCtrl::FindNode(int itemData) const
{
    for (QTreeWidgetItemIterator it(const_cast<CDomCatTreeCtrl*>(this)); *it; ++it)
        if (ItemData(*it) == itemData)
            return *it;
    return nullptr;
}

void CDomCatTreeCtrl::FillTree(const QStringList& categories)
{
    // Rebuilding is not a choice of the user: no group is selected by it.
    ++m_selecting;
    clear();
    m_shownCategories = categories;
    const QStringList& groups = BuiltInGroups();
    for (int i = 0; i < groups.size(); ++i) {
        QTreeWidgetItem* group =
            makeNode(groups.at(i), kFirstBuiltInGroup + i, QStyle::SP_FileDialogListView);
        addTopLevelItem(group);
        if (kFirstBuiltInGroup + i != kAlphabetSorted)
            continue;
        for (int letter = 0; letter < 26; ++letter)
            group->addChild(makeNode(QString(QChar(u'A' + letter)), kFirstAlphabetGroup + letter,
                                     QStyle::SP_FileIcon));
        group->addChild(makeNode(QStringLiteral("#"), kNonLetterGroup, QStyle::SP_FileIcon));
    }
    QTreeWidgetItem* root =
        makeNode(QStringLiteral("Domain Categories"), kCategoryRoot, QStyle::SP_DirIcon);
    addTopLevelItem(root);
    // Item data holds the category's index; the first 500 fit.
    const int count = std::min<int>(int(categories.size()), kLastUserCategory + 1);
    for (int i = 0; i < count; ++i) {
        // A category called "All Domains", in any case, is left out because a built-in group has
        // that name. The index still counts it: in {"All Domains", "Work"} the node of Work has
        // item data 1.
        if (categories.at(i).compare(kAllDomains, Qt::CaseInsensitive) == 0)
            continue;
        QTreeWidgetItem* node = makeNode(categories.at(i), i, QStyle::SP_DirClosedIcon);
        // Tree items are not editable by default, so the built-in groups, the letters and the root
        // stay fixed.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        root->addChild(node);
    }
    root->setExpanded(true);
    --m_selecting;
}

void CDomCatTreeCtrl::ShowGroup(const QString& groupName)
{
    QTreeWidgetItem* shown = nullptr;
    // Nodes are visited from the top and the first match wins, so a built-in group comes before a
    // user category of the same name.
    for (QTreeWidgetItemIterator it(this); *it && !shown; ++it) {
        const QString name = GroupNameOf(ItemData(*it), (*it)->text(0));
        if (!name.isEmpty() && name.compare(groupName, Qt::CaseInsensitive) == 0)
            shown = *it;
    }
    if (shown == currentItem())
        return;
    ++m_selecting;
    setCurrentItem(shown);
    if (!shown)
        clearSelection();
    --m_selecting;
}

void CDomCatTreeCtrl::OnSelChanged()
{
    // Drops the changes made by FillTree and ShowGroup, and those that the refresh below may cause
    // while this call is still running.
    if (m_selecting != 0)
        return;
    ++m_selecting;
    CKestravaDoc* doc = m_document ? m_document() : nullptr;
    QTreeWidgetItem* item = currentItem();
    if (doc && item) {
        const int data = ItemData(item);
        // The name is copied before the document is called, and the item is not used afterwards,
        // so the tree may be refilled during the refresh.
        const QString name = GroupNameOf(data, item->text(0).left(1024));
        // "Alphabet Sorted" is only the parent of the letter nodes; choosing it leaves the
        // selected group as it was.
        if (!name.isEmpty() &&
            name.compare(QStringLiteral("Alphabet Sorted"), Qt::CaseInsensitive) != 0) {
            doc->SelectDomainGroup(name);
            RefreshMainFrameViews(-1);
        }
    }
    --m_selecting;
}

bool CDomCatTreeCtrl::EditLabel(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    // If the node was not current, this also selects its group through OnSelChanged. The key
    // trigger below then makes edit ask the begin handler, which Qt's plain edit(index) would
    // skip.
    setCurrentItem(item);
    return edit(indexFromItem(item), QAbstractItemView::EditKeyPressed, nullptr);
}

bool CDomCatTreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The view calls edit for many events, so the owner is asked only for triggers that the tree
    // has enabled. Qt passes AllEditTriggers for edit(index), which it also uses to open the
    // editor after the delay of a click, so one click is not asked about twice.
    if (trigger != QAbstractItemView::AllEditTriggers && (trigger & editTriggers()) &&
        m_beginEdit && !m_beginEdit(itemFromIndex(index)))
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

void CDomCatTreeCtrl::endLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    if (m_endEdit)
        m_endEdit(item, text);
}

void CDomCatTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT rightClicked(event->globalPos());
    event->accept();
}
