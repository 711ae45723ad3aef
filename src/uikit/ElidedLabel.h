#pragma once

#include <QLabel>

/// A one-line label that never asks for the width of its whole text: a long
/// text is cut with "..." where the label ends and shown whole in its tooltip,
/// so a long caption cannot push its window wider than the screen.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString shownText() const;
};
