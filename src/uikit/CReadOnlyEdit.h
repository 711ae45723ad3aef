#pragma once

#include <QPlainTextEdit>

/// A read-only text area in colours its owner sets (black on the owner's
/// background); the text can be selected and copied.
class CReadOnlyEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReadOnlyEdit)

public:
    explicit CReadOnlyEdit(QWidget* parent = nullptr);
    ~CReadOnlyEdit() override;

    /// Colours as colour values with red in the low byte.
    void SetColors(quint32 text, quint32 background);
    QColor textColour() const;
    QColor backgroundColour() const;
};
