#pragma once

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

    RibbonHost(QMainWindow& frame, CommandRegistry& commands);
    ~RibbonHost();
    RibbonHost(const RibbonHost&) = delete;
    RibbonHost& operator=(const RibbonHost&) = delete;

    /// Hides the menu bar and the toolbars and shows a new ribbon: the File
    /// menu behind its system button, the buttons of the tab row, the tabs
    /// that `createTabs` adds, a tab with the other menus, the short
    /// captions and the saved quick-access row.
    RibbonBar* ShowRibbon(const std::function<void(RibbonBar&)>& createTabs);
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
    QMainWindow& m_frame;
    CommandRegistry& m_commands;
    QPointer<QToolBar> m_host;
    QPointer<RibbonBar> m_ribbon;
    QList<QPointer<QToolBar>> m_shownBars;
};
