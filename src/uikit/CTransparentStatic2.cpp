/*
 * Sets up a label that paints no background of its own and shows markup characters literally.
 */
#include "uikit/CTransparentStatic2.h"

CTransparentStatic2::CTransparentStatic2(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

CTransparentStatic2::~CTransparentStatic2() = default;
