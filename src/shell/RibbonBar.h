#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class CommandRegistry;
class QAction;
class QBoxLayout;
class QHBoxLayout;
class QTabWidget;
class QToolButton;

/// One group of a ribbon tab: a row of controls over the group's caption.
class RibbonGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonGroup)

public:
    RibbonGroup(CommandRegistry& commands, const QString& caption, QWidget* parent);

    /// A large button of a command; a caption replaces the command's own.
    QToolButton* addButton(int id, const QString& caption = QString());
    /// A button that runs its own command and drops down the listed ones.
    QToolButton* addSplitButton(int id, const QList<int>& dropDown);
    /// A small check box row of a checkable command.
    QToolButton* addCheckBox(int id);
    /// A button that only opens a menu.
    QToolButton* addMenuButton(const QString& caption, QMenu* menu);
    void addWidget(QWidget* widget);
    QString caption() const;

private:
    QToolButton* makeButton(int id, const QString& caption);

    CommandRegistry& m_commands;
    QHBoxLayout* m_controls;
    QString m_caption;
};

/// The ribbon: a quick-access row, a system button with the File menu,
/// tabs of groups and a few buttons at the right of the tab row. Every
/// control shows one of the command registry's actions: the action holds
/// the caption, image, enabled and checked state, and running a control
/// triggers it.
class RibbonBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonBar)

public:
    explicit RibbonBar(CommandRegistry& commands, QWidget* parent = nullptr);
    ~RibbonBar() override;

    RibbonGroup* addGroup(const QString& tab, const QString& caption);
    /// The system button (caption "File") opening the menu.
    void setSystemMenu(QMenu* menu);
    QMenu* systemMenu() const { return m_systemMenu; }
    void addTabRowButton(int id);
    int tabCount() const;
    QString tabText(int index) const;

    /// The first control of a command; null when the ribbon has none.
    QToolButton* findButton(int id) const;
    /// Gives the first control of a command a short caption.
    void setButtonCaption(int id, const QString& caption);

    /// The commands of the quick-access row, in order.
    QList<int> quickAccess() const { return m_quickAccess; }
    void setQuickAccess(const QList<int>& ids);
    /// The set that "Reset" of the customisation returns to.
    QList<int> quickAccessDefaults() const { return m_quickDefaults; }
    void setQuickAccessDefaults(const QList<int>& ids) { m_quickDefaults = ids; }
    /// The entry of the quick-access row's menu that opens its customisation.
    void setQuickAccessCustomizeCommand(int id);

    /// Every command a person can run from the ribbon: its controls, their
    /// drop-downs and menus, the system menu and the quick-access row.
    QList<int> reachableCommands() const;

Q_SIGNALS:
    /// The quick-access row changed (by its menu or by the program).
    void quickAccessChanged();

private:
    void rebuildQuickAccess();
    QWidget* tabPage(const QString& tab);

    CommandRegistry& m_commands;
    QHBoxLayout* m_quickRow;
    QToolButton* m_systemButton;
    QHBoxLayout* m_tabRowButtons;
    QTabWidget* m_tabs;
    QPointer<QMenu> m_systemMenu;
    QList<int> m_quickAccess;
    QList<int> m_quickDefaults;
    QList<QToolButton*> m_quickButtons;
    QToolButton* m_quickMenuButton;
    int m_quickCustomize = 0;
};

/// The id of a command's action; 0 for an action of no command.
int CommandIdOf(const QAction* action);
