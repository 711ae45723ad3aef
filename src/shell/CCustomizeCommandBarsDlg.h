#pragma once

#include <QDialog>

class CommandRegistry;
class QCheckBox;
class QKeySequenceEdit;
class QListWidget;
class QTabWidget;
class RibbonBar;

/// The customisation of the command bars over the registry's actions: the
/// general options of the bars, the keyboard shortcuts and the ribbon's
/// quick-access row (only while the ribbon is shown).
class CCustomizeCommandBarsDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCustomizeCommandBarsDlg)

public:
    enum Page
    {
        OptionsPage = 0,
        KeyboardPage = 1,
        QuickAccessPage = 2,
    };

    CCustomizeCommandBarsDlg(CommandRegistry& commands, RibbonBar* ribbon, QWidget* parent);

    void setCurrentPage(int page);
    int currentPage() const;

    // The quick-access page.
    QListWidget* commandList() const { return m_available; }
    QListWidget* quickAccessList() const { return m_quick; }
    void addSelectedToQuickAccess();
    void removeSelectedFromQuickAccess();
    void resetQuickAccess();

    // The keyboard page: gives the command selected on the list a shortcut.
    void assignShortcut(int commandId, const QKeySequence& keys);

private:
    QWidget* createOptionsPage();
    QWidget* createKeyboardPage();
    QWidget* createQuickAccessPage();
    void fillQuickAccess();
    void applyQuickAccess();

    CommandRegistry& m_commands;
    RibbonBar* m_ribbon;
    QTabWidget* m_pages;
    QListWidget* m_available = nullptr;
    QListWidget* m_quick = nullptr;
    QListWidget* m_keyCommands = nullptr;
    QKeySequenceEdit* m_keys = nullptr;
};
