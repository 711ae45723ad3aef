#pragma once

#include "shell/WidgetRetirer.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class CommandRegistry;
class QMainWindow;
class QToolBar;
class RibbonBar;

/// Puts a main window's command bars either in the classic form (menu bar
/// and toolbars) or in the ribbon form. Both forms show the same actions of
/// the command registry; switching builds the ribbon afresh or removes it.
class RibbonHost final
{
public:
    static constexpr int kCustomize = 35001;
    static constexpr int kCustomizeQuickAccess = 9607;

    /// What differs between the ribbons of frames: the buttons at the right
    /// of the tab row, whether the File menu offers "Customize" before its
    /// last entry and whether controls take the short captions.
    struct Form
    {
        QList<int> tabRowButtons;
        bool customizeInSystemMenu = false;
        bool shortCaptions = false;
    };
    /// The framework's own ribbon.
    static Form FrameworkForm();
    /// The program's ribbon.
    static Form ProgramForm();

    RibbonHost(QMainWindow& frame, CommandRegistry& commands);
    ~RibbonHost();
    RibbonHost(const RibbonHost&) = delete;
    RibbonHost& operator=(const RibbonHost&) = delete;

    /// Hides the menu bar and the toolbars and shows a new ribbon of the
    /// form: the File menu behind its system button, the buttons of the tab
    /// row, the tabs that `createTabs` adds (it may fill the quick-access
    /// row too), a tab with the other menus and the short captions. A saved
    /// quick-access row replaces the one `createTabs` made.
    RibbonBar* ShowRibbon(const Form& form, const std::function<void(RibbonBar&)>& createTabs);
    /// Removes the ribbon and shows the menu bar and the toolbars that were
    /// shown before.
    void ShowClassic();
    RibbonBar* ribbon() const;

    /// The short caption a ribbon control of a command shows; "" for none.
    static QString RibbonCaption(int commandId);
    /// The commands a person reaches through the classic menus and toolbars.
    static QList<int> ClassicCommands(const QMainWindow& frame);
    /// The quick-access row kept in the profile.
    static QList<int> LoadQuickAccess();
    static void SaveQuickAccess(const QList<int>& ids);

private:
    /// Takes the ribbon out of the window and deletes it when that is safe.
    void retireHost();

    QMainWindow& m_frame;
    CommandRegistry& m_commands;
    QPointer<QToolBar> m_host;
    QPointer<RibbonBar> m_ribbon;
    QList<QPointer<QToolBar>> m_shownBars;
    WidgetRetirer m_retirer;
};
