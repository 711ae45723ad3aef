/*
 * Offers three pages for the toolbar look, the keyboard shortcuts and the ribbon's quick access
 * commands; changes are passed on at once, so closing has nothing left to save. The command lists
 * share one convention: a row carries its command id, and id 0 stands for no selection. Adding or
 * removing a quick access command edits the list first, hands the ids to the ribbon and then
 * refills the list from what the ribbon reports. Without a ribbon that page is disabled, while the
 * toolbar options are available only then.
 */
#include "shell/CCustomizeCommandBarsDlg.h"

#include "platform/RegistryProfile.h"
#include "shell/CommandRegistry.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/RibbonBar.h"
#include "shell/SkinManager.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Takes the text before the first line break and drops every "&", so "&Open" followed by a second
// line becomes "Open".
QString plainCaption(const QAction* action)
{
    QString text = action->text().section(QLatin1Char('\n'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

/// A row of a command list: the command's caption, keyed by its id.
void addCommandRow(QListWidget& list, const QAction* action)
{
    // Passing the list as the parent also inserts the row, and the list owns it from then on.
    auto* row = new QListWidgetItem(action->icon(), plainCaption(action), &list);
    row->setData(Qt::UserRole, CommandIdOf(action));
}

// A null list or a list without a current row gives 0, which the callers treat as no command.
int selectedId(const QListWidget* list)
{
    const QListWidgetItem* row = list ? list->currentItem() : nullptr;
    return row ? row->data(Qt::UserRole).toInt() : 0;
}

} // namespace

CCustomizeCommandBarsDlg::CCustomizeCommandBarsDlg(CommandRegistry& commands, RibbonBar* ribbon,
                                                   QWidget* parent)
    : QDialog(parent), m_commands(commands), m_ribbon(ribbon), m_pages(new QTabWidget(this))
{
    setWindowTitle(tr("Customize"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pages);
    m_pages->addTab(createOptionsPage(), tr("Options"));
    m_pages->addTab(createKeyboardPage(), tr("Keyboard"));
    m_pages->addTab(createQuickAccessPage(), tr("Quick Access Toolbar"));
    // QuickAccessPage serves as a tab index, so it must match the position at which the page was
    // added above.
    m_pages->setTabEnabled(QuickAccessPage, m_ribbon != nullptr);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role; joining it to accept makes the dialog end with the
    // accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    box->addWidget(buttons);
}

void CCustomizeCommandBarsDlg::setCurrentPage(int page)
{
    // An index out of range or a disabled tab leaves the current page as it is, so asking for the
    // quick access page has no effect without a ribbon.
    if (page >= 0 && page < m_pages->count() && m_pages->isTabEnabled(page))
        m_pages->setCurrentIndex(page);
}

int CCustomizeCommandBarsDlg::currentPage() const
{
    return m_pages->currentIndex();
}

QWidget* CCustomizeCommandBarsDlg::createOptionsPage()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    auto* labels = new QCheckBox(tr("Show text labels under toolbar buttons"), page);
    auto* large = new QCheckBox(tr("Large toolbar buttons"), page);
    // The ticks are set before toggled is connected, because setChecked emits it too; in the other
    // order, opening the dialog could write the settings.
    labels->setChecked(GetProfileInt(kSettingsSection, QStringLiteral("Toolbar Labels"), 1) != 0);
    large->setChecked(GetProfileInt(kSettingsSection, QStringLiteral("Large Toolbar Buttons"), 0) !=
                      0);
    // The ribbon has no toolbar buttons of its own to change.
    labels->setEnabled(m_ribbon == nullptr);
    large->setEnabled(m_ribbon == nullptr);
    // Null when there is no parent or it is not a QMainWindow; a toggle then just stores the
    // setting.
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    connect(labels, &QCheckBox::toggled, this, [frame](bool on) {
        WriteProfileInt(kSettingsSection, QStringLiteral("Toolbar Labels"), on ? 1 : 0);
        if (frame)
            SkinManager::ApplyToolbarLabels(*frame);
    });
    connect(large, &QCheckBox::toggled, this, [frame](bool on) {
        WriteProfileInt(kSettingsSection, QStringLiteral("Large Toolbar Buttons"), on ? 1 : 0);
        if (frame)
            SkinManager::ApplyLargeButtons(*frame);
    });
    box->addWidget(labels);
    box->addWidget(large);
    box->addStretch(1);
    return page;
}

QWidget* CCustomizeCommandBarsDlg::createKeyboardPage()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    m_keyCommands = new QListWidget(page);
    m_keyCommands->setObjectName(QStringLiteral("keyboardCommands"));
    for (const QAction* action : m_commands.actions())
        if (!plainCaption(action).isEmpty())
            addCommandRow(*m_keyCommands, action);
    m_keyCommands->sortItems();
    m_keys = new QKeySequenceEdit(page);
    auto* assign = new QPushButton(tr("&Assign"), page);
    auto* remove = new QPushButton(tr("&Remove"), page);
    connect(m_keyCommands, &QListWidget::currentItemChanged, this, [this] {
        const int id = selectedId(m_keyCommands);
        m_keys->setKeySequence(id ? m_commands.action(id)->shortcut() : QKeySequence());
    });
    connect(assign, &QPushButton::clicked, this,
            [this] { assignShortcut(selectedId(m_keyCommands), m_keys->keySequence()); });
    connect(remove, &QPushButton::clicked, this,
            [this] { assignShortcut(selectedId(m_keyCommands), QKeySequence()); });
    box->addWidget(m_keyCommands, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Press new shortcut key:"), page));
    row->addWidget(m_keys, 1);
    row->addWidget(assign);
    row->addWidget(remove);
    box->addLayout(row);
    return page;
}

// If one command holds Ctrl+K and another is given it, the first is cleared before the second is
// set. A command given the key it already has is cleared and set again. An empty sequence skips
// the search and simply removes the command's own shortcut.
void CCustomizeCommandBarsDlg::assignShortcut(int commandId, const QKeySequence& keys)
{
    if (commandId == 0)
        return;
    // A key belongs to one command: whoever had it gives it up.
    if (!keys.isEmpty())
        for (QAction* other : m_commands.actions())
            if (other->shortcut() == keys)
                other->setShortcut(QKeySequence());
    m_commands.action(commandId)->setShortcut(keys);
    // Saving waits until both the former and the new owner of the key have their final shortcuts.
    KeyboardShortcuts::Save(m_commands);
    if (QWidget* frame = parentWidget())
        KeyboardShortcuts::MakeReachable(m_commands, *frame);
}

QWidget* CCustomizeCommandBarsDlg::createQuickAccessPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    m_available = new QListWidget(page);
    m_quick = new QListWidget(page);
    if (m_ribbon) {
        QList<int> seen;
        for (const int id : m_ribbon->reachableCommands()) {
            // A command that the ribbon reports more than once is listed once.
            if (seen.contains(id))
                continue;
            seen.append(id);
            if (const QAction* action = m_commands.action(id); !plainCaption(action).isEmpty())
                addCommandRow(*m_available, action);
        }
        m_available->sortItems();
    }
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(tr("&Add >>"), page);
    auto* remove = new QPushButton(tr("<< &Remove"), page);
    auto* reset = new QPushButton(tr("Reset"), page);
    connect(add, &QPushButton::clicked, this, &CCustomizeCommandBarsDlg::addSelectedToQuickAccess);
    connect(remove, &QPushButton::clicked, this,
            &CCustomizeCommandBarsDlg::removeSelectedFromQuickAccess);
    connect(reset, &QPushButton::clicked, this, &CCustomizeCommandBarsDlg::resetQuickAccess);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(reset);
    row->addWidget(m_available, 1);
    row->addLayout(buttons);
    row->addWidget(m_quick, 1);
    fillQuickAccess();
    return page;
}

void CCustomizeCommandBarsDlg::fillQuickAccess()
{
    m_quick->clear();
    if (!m_ribbon)
        return;
    for (const int id : m_ribbon->quickAccess())
        addCommandRow(*m_quick, m_commands.action(id));
}

// The order of the rows becomes the order handed to the ribbon. The refill afterwards makes the
// list show the ribbon's own state rather than the edit.
void CCustomizeCommandBarsDlg::applyQuickAccess()
{
    if (!m_ribbon)
        return;
    QList<int> ids;
    for (int i = 0; i < m_quick->count(); ++i)
        ids.append(m_quick->item(i)->data(Qt::UserRole).toInt());
    m_ribbon->setQuickAccess(ids);
    fillQuickAccess();
}

void CCustomizeCommandBarsDlg::addSelectedToQuickAccess()
{
    const int id = selectedId(m_available);
    if (id == 0 || !m_ribbon)
        return;
    addCommandRow(*m_quick, m_commands.action(id));
    applyQuickAccess();
}

void CCustomizeCommandBarsDlg::removeSelectedFromQuickAccess()
{
    if (QListWidgetItem* row = m_quick->currentItem()) {
        // Deleting the item also takes it out of the list, so applyQuickAccess collects just the
        // remaining ids.
        delete row;
        applyQuickAccess();
    }
}

void CCustomizeCommandBarsDlg::resetQuickAccess()
{
    if (!m_ribbon)
        return;
    // The defaults go straight to the ribbon without passing through the rows, so a refill is
    // enough here.
    m_ribbon->setQuickAccess(m_ribbon->quickAccessDefaults());
    fillQuickAccess();
}
