#pragma once

#include <QWidget>

class PropertyGridItem;

/// An in-place editor of a property grid item. It tells the grid when the
/// user commits a value (Enter, leaving the editor, picking a choice) or
/// gives up (Escape); the grid takes the value only on commit.
class PropertyGridEditor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridEditor)

public:
    PropertyGridEditor(PropertyGridItem* item, QWidget* parent);
    ~PropertyGridEditor() override;

    /// The item the editor belongs to.
    PropertyGridItem* item() const { return m_item; }

Q_SIGNALS:
    /// The value is to be taken; the editor stays open (a slider let go).
    void committed();
    /// The value is to be taken and the editor closed.
    void finished();
    /// The editor closes without taking its value.
    void cancelled();

protected:
    /// Ends the editing with the value taken (once only).
    void finish();
    /// Makes a child the editor's focus and watches it for Escape and for
    /// losing the focus (which commits unless `commitOnFocusOut` is false).
    void watch(QWidget* child, bool commitOnFocusOut = true);
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Enter that a child leaves unused ends the editing here, so that it
    /// does not go on to the grid, where it would open the editor again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    PropertyGridItem* m_item;
    QWidget* m_focusChild = nullptr;
    bool m_commitOnFocusOut = true;
    bool m_done = false;
};
