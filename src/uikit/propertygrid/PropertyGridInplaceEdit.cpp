/*
 * Edits text in place with exactly one inner widget: the constructor creates either m_line or
 * m_lines, and the other stays null. text() and setText() pick the widget by testing m_line.
 * Typing is passed on as textEdited, while filling the editor from code is silent.
 */
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

PropertyGridInplaceEdit::PropertyGridInplaceEdit(PropertyGridItem* item, bool multiLine,
                                                 bool password, QWidget* parent)
    : PropertyGridEditor(item, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A password takes the one-line edit even when several lines are asked for, since
    // QPlainTextEdit has no echo mode to mask it.
    if (multiLine && !password) {
        m_lines = new QPlainTextEdit(this);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_lines->setFrameShape(QFrame::NoFrame);
        layout->addWidget(m_lines);
        connect(m_lines, &QPlainTextEdit::textChanged, this, &PropertyGridInplaceEdit::textEdited);
        watch(m_lines);
        return;
    }
    m_line = new QLineEdit(this);
    m_line->setFrame(false);
    if (password)
        m_line->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_line);
    connect(m_line, &QLineEdit::textEdited, this, &PropertyGridInplaceEdit::textEdited);
    connect(m_line, &QLineEdit::returnPressed, this, [this] { finish(); });
    watch(m_line);
}

PropertyGridInplaceEdit::~PropertyGridInplaceEdit() = default;

QString PropertyGridInplaceEdit::text() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void PropertyGridInplaceEdit::setText(const QString& text)
{
    if (m_line) {
        m_line->setText(text);
        m_line->selectAll();
    } else {
        // QPlainTextEdit::textChanged also fires for setPlainText, unlike QLineEdit::textEdited,
        // which reports the user's typing only.
        const QSignalBlocker quiet(m_lines);
        m_lines->setPlainText(text);
    }
}
