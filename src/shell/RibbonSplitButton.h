#pragma once

#include <QList>
#include <QToolButton>

class QAction;

/// A button that runs its own command and drops down a menu of commands.
/// Its main part follows its own command; its drop-down is open to use
/// while any entry of the menu is enabled, and each entry follows its own
/// command. A person may so reach "Delete All" while nothing is selected
/// to delete.
class RibbonSplitButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RibbonSplitButton)

public:
    /// The menu's entries are the actions of their commands.
    RibbonSplitButton(QAction* command, const QList<QAction*>& dropDown, QWidget* parent);
    ~RibbonSplitButton() override;

    /// Whether a click on the main part runs the button's command.
    bool mainPartEnabled() const;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// Takes the states of the command and of the menu's entries.
    void followCommands();

    QAction* m_command;
};
