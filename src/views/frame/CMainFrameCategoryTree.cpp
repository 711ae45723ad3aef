// The category pane: its tree, the right-click menu over the user's
// categories and renaming a category in place.
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainCategories.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "shell/CommandRegistry.h"
#include "uikit/KitMarkup.h"
#include "views/panes/CDomCatTreeCtrl.h"

#include <QMenu>

namespace {

struct CategoryMenuItem
{
    int id; // 0: separator
    const char* text;
};

constexpr CategoryMenuItem kCategoryMenu[] = {
    {32855, "Delete Category..."},        {32856, "Add New Category..."},   {0, nullptr},
    {32903, "Domain Category Editor..."}, {32919, "Reorder Categories..."},
};
constexpr int kDeleteCategory = 32855;

} // namespace

QWidget* CMainFrame::createCategoryTree()
{
    m_categoryTree = new CDomCatTreeCtrl([this] { return document(); }, this);
    m_categoryTree->setBeginLabelEdit(
        [this](QTreeWidgetItem* item) { return OnCategoryBeginLabelEdit(item); });
    m_categoryTree->setEndLabelEdit(
        [this](QTreeWidgetItem* item, const QString& text) { OnCategoryEndLabelEdit(item, text); });
    connect(m_categoryTree, &CDomCatTreeCtrl::rightClicked, this,
            &CMainFrame::OnCategoryTreeRClick);
    refreshCategoryTree(kCategoryPane);
    return m_categoryTree;
}

void CMainFrame::refreshCategoryTree(int hint)
{
    const CKestravaDoc* doc = document();
    if (!m_categoryTree || !doc)
        return;
    // Hint 130 says the categories changed; any other hint refills the
    // tree only when the list it shows is no longer the document's (a
    // project was opened).
    const QStringList& categories = doc->domainData().categories();
    if (hint == kCategoryPane || categories != m_categoryTree->shownCategories())
        m_categoryTree->FillTree(categories);
    // Another project, or a group chosen elsewhere, shows its own group: a
    // node left current from before would not react to being clicked.
    m_categoryTree->ShowGroup(doc->GetCurrentGroupName());
}

std::unique_ptr<QMenu> CMainFrame::buildCategoryMenu(bool onRoot)
{
    CommandRegistry& c = commands();
    c.updateAll();
    auto menu = std::make_unique<QMenu>();
    for (const CategoryMenuItem& item : kCategoryMenu) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // The entries carry their command: it runs through the registry,
        // where the category dialogs have their handlers.
        auto* action = new QAction(tr(item.text), menu.get());
        action->setData(item.id);
        action->setEnabled(c.hasHandler(item.id) && c.action(item.id)->isEnabled() &&
                           !(onRoot && item.id == kDeleteCategory));
        menu->addAction(action);
    }
    connect(menu.get(), &QMenu::triggered, this,
            [this](QAction* action) { commands().execute(action->data().toInt()); });
    return menu;
}

void CMainFrame::OnCategoryTreeRClick(const QPoint& globalPos)
{
    bool isRoot = false;
    if (!m_categoryTree ||
        !CDomCatTreeCtrl::GetUserCategoryNode(m_categoryTree->currentItem(), isRoot))
        return;
    std::unique_ptr<QMenu> menu = buildCategoryMenu(isRoot);
    menu->exec(globalPos);
}

bool CMainFrame::OnCategoryBeginLabelEdit(QTreeWidgetItem* item)
{
    if (!item)
        return true;
    const int data = CDomCatTreeCtrl::ItemData(item);
    // Built-in groups, the root, the alphabet and the first category
    // ("All Domains") keep their names.
    return !(data >= CDomCatTreeCtrl::kFirstBuiltInGroup || data == 0 ||
             item->text(0).compare(QStringLiteral("all domains"), Qt::CaseInsensitive) == 0);
}

void CMainFrame::OnCategoryEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    CKestravaDoc* doc = document();
    const int index = CDomCatTreeCtrl::ItemData(item);
    const QStringList& categories = doc ? doc->domainData().categories() : QStringList();
    // Only a category node can be renamed; anything else keeps its label.
    if (!doc || index < 0 || index > CDomCatTreeCtrl::kLastUserCategory ||
        index >= categories.size())
        return;
    QString cleaned = text;
    RemoveInvalidCategoryChars(cleaned);
    if (cleaned.compare(categories.at(index), Qt::CaseInsensitive) == 0)
        return;
    if (doc->RenameCategory(index, cleaned)) {
        item->setText(0, cleaned);
        m_categoryTree->setShownCategories(doc->domainData().categories());
        return;
    }
    const QString heading =
        KitMarkupToHtml(QStringLiteral("<TextBlock>Category Rename Failed!</TextBlock>"));
    UiServices::prompter().showRichMessage(
        QStringLiteral("<div style=\"font-size:large\">") + heading + QStringLiteral("</div>") +
            KitMarkupToHtml(QStringLiteral(
                "<TextBlock><Bold>Unable to rename the category.</Bold><LineBreak/><LineBreak/>"
                "This is probably due to the <Run Foreground='Red'>database being busy</Run>"
                "<LineBreak/>or because of duplicate category names.<LineBreak/>Stop any SQL "
                "based lookups before attempting<LineBreak/>to rename a category.</TextBlock>")),
        QString(), MessageButtons::Ok, MessageIcon::Error);
}
