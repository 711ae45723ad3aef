#include "uikit/propertygrid/PropertyGridEditor.h"

#include <QApplication>
#include <QKeyEvent>

PropertyGridEditor::PropertyGridEditor(PropertyGridItem* item, QWidget* parent)
    : QWidget(parent), m_item(item)
{
    setAutoFillBackground(true);
}

PropertyGridEditor::~PropertyGridEditor()
{
    // The children outlive this part of the editor for a moment; what they
    // report while they go (a lost focus) must not reach it.
    m_done = true;
    if (m_focusChild)
        m_focusChild->removeEventFilter(this);
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void PropertyGridEditor::finish()
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT finished();
}

void PropertyGridEditor::watch(QWidget* child, bool commitOnFocusOut)
{
    m_focusChild = child;
    m_commitOnFocusOut = commitOnFocusOut;
    setFocusProxy(child);
    child->installEventFilter(this);
}

bool PropertyGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_focusChild && !m_done) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_done = true;
            Q_EMIT cancelled();
            return true;
        }
        if (event->type() == QEvent::FocusOut && m_commitOnFocusOut) {
            // A popup of the editor itself (a calendar, a list) takes the
            // focus only for a moment.
            const QWidget* now = QApplication::focusWidget();
            if (now == nullptr || !isAncestorOf(now)) {
                if (QApplication::activePopupWidget() == nullptr)
                    finish();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PropertyGridEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finish();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
