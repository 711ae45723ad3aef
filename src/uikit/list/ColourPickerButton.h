#pragma once

#include "uikit/list/ListColourRecord.h"

#include <QPushButton>

/// A button that shows its colour as a swatch beside its text and lets the
/// user choose another one in the colour dialog. A choice is reported at
/// once, when the dialog closes with OK.
class ColourPickerButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourPickerButton)

public:
    explicit ColourPickerButton(const QString& text, QWidget* parent = nullptr);

    Colorref colour() const { return m_colour; }
    /// Shows the colour without reporting it.
    void setColour(Colorref colour);
    /// Takes the colour and reports it, as a choice in the dialog does.
    void chooseColour(Colorref colour);

Q_SIGNALS:
    void colourChosen(Colorref colour);

private:
    void askForColour();

    Colorref m_colour = 0;
};
