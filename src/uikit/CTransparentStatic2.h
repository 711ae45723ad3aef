#pragma once

#include <QLabel>

/// A caption in black that lets its parent's background (a picture) show
/// through behind the text. Text is plain.
class CTransparentStatic2 final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTransparentStatic2)

public:
    explicit CTransparentStatic2(QWidget* parent = nullptr);
    ~CTransparentStatic2() override;
};
