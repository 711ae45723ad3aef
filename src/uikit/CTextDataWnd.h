#pragma once

#include <QPlainTextEdit>

/// A read-only text box that shows a stored text in black on white,
/// whatever the colour scheme.
class CTextDataWnd final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTextDataWnd)

public:
    explicit CTextDataWnd(QWidget* parent = nullptr);
    ~CTextDataWnd() override;
};
