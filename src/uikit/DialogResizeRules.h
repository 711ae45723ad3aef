#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

/// Moves the edges of a dialog's controls by set shares of the change in
/// the dialog's size: a control with left 0 and right 1 keeps its left edge
/// and grows with the width; one with all four 1 stays in the bottom-right
/// corner. Place the controls for the dialog's first size, `add` them, then
/// call `apply` from the dialog's resize event.
class DialogResizeRules
{
public:
    struct Shares
    {
        double left;
        double top;
        double right;
        double bottom;
    };

    /// Takes `base` as the size the controls were placed for.
    explicit DialogResizeRules(QSize base = {}) : m_base(base) {}

    void setBaseSize(QSize base) { m_base = base; }
    QSize baseSize() const { return m_base; }
    /// Remembers the control's present place for the base size.
    void add(QWidget* control, Shares shares);
    /// Places every control for the dialog's new size.
    void apply(QSize size) const;

private:
    struct Rule
    {
        QPointer<QWidget> control;
        QRect placed;
        Shares shares;
    };

    QSize m_base;
    std::vector<Rule> m_rules;
};
