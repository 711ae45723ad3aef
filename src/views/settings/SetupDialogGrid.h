#pragma once

class CXTPPropertyGridEx;
class QDialog;
class QLayout;

/// The look the settings dialogs give their grid: the help pane under it,
/// a flat border, the theme and the divider's place (share of the width).
void ApplySetupGridLook(CXTPPropertyGridEx& grid, int theme, double divider);

/// Lays out a settings dialog made of a grid that takes the spare room
/// and a row of buttons under it.
void LayOutSetupGridDialog(QDialog& dialog, CXTPPropertyGridEx* grid, QLayout* buttons);
