#pragma once

#include "shell/WidgetRetirer.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>

class CommandRegistry;
class QAction;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolButton;

/// One group of a ribbon tab: a row of controls over the group's caption.
/// A narrow window shows the group in a smaller form: its buttons small and
/// stacked three to a column, or the whole group as one button that drops
/// the controls down.
class RibbonGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonGroup)

public:
    enum class Form
    {
        Large,
        Small,
        Collapsed,
    };

    RibbonGroup(CommandRegistry& commands, const QString& caption, QWidget* parent);
    ~RibbonGroup() override;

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

    Form form() const { return m_form; }
    void setForm(Form form);
    /// The width the group asks for in a form.
    int widthIn(Form form);
    /// Widths are measured again (a caption or the look changed) and the
    /// tab fits its groups again.
    void forgetWidths();
    /// The button of the collapsed form.
    QToolButton* collapsedButton() const { return m_collapsed; }
    /// Drops the controls down below the collapsed form's button.
    void showPopup();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Kind
    {
        Button,
        CheckBox,
        Widget,
    };
    struct Entry
    {
        QWidget* widget;
        Kind kind;
    };

    /// Sets a large button up to show and run a command.
    QToolButton* makeButton(QToolButton* button, int id, const QString& caption);
    void addEntry(QWidget* widget, Kind kind);
    /// Measures the widths again when the look of a control changes.
    void watchLook(QWidget* control);
    /// Lays the controls out for the form (the drop-down shows them large).
    void arrange(Form form);
    /// The widths of the three forms, leaving the form shown as it is.
    void measureWidths();
    void returnPanel();
    QIcon firstImage() const;
    /// Follows the changes of a control's command: its caption and image
    /// change the widths, its image the collapsed form's.
    void followCommand(QAction* action);
    void closePopupOnUse();
    /// Draws a menu button's image in the colours of the scheme in use.
    void showMenuImage(QToolButton* button);

    CommandRegistry& m_commands;
    QWidget* m_panel;
    QToolButton* m_collapsed;
    QLabel* m_label;
    QFrame* m_popup = nullptr;
    QList<Entry> m_entries;
    QString m_caption;
    Form m_form = Form::Large;
    std::array<int, 3> m_widths{};
    bool m_widthsKnown = false;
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
    /// The groups of a tab, left to right.
    QList<RibbonGroup*> groups(int tab) const;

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
    WidgetRetirer m_retirer;
};

/// The id of a command's action; 0 for an action of no command.
int CommandIdOf(const QAction* action);
