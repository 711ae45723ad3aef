#pragma once

#include "uikit/propertygrid/PropertyGridEditor.h"

class QLineEdit;
class QPlainTextEdit;

/// The in-place text editor of a grid item: one line, or several lines
/// where Enter starts a new line. A password item's text is typed blind.
class PropertyGridInplaceEdit final : public PropertyGridEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridInplaceEdit)

public:
    PropertyGridInplaceEdit(PropertyGridItem* item, bool multiLine, bool password, QWidget* parent);
    ~PropertyGridInplaceEdit() override;

    QString text() const;
    void setText(const QString& text);
    /// The one-line edit; null for a multi-line editor.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_lines; }

Q_SIGNALS:
    /// The user changed the text (not yet committed).
    void textEdited();

private:
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
};
