#pragma once

class QPrinter;
class QWidget;

/// The printer that the program's print jobs and previews use, as the print
/// setup and print dialogs leave it. It is made on first use (the system's
/// default printer, or a PDF file when the system has none) and lives as
/// long as the application.
class PrinterSetup final
{
public:
    static QPrinter& printer();
    /// The page setup of that printer (paper, orientation, margins); true
    /// when it ended with OK.
    static bool RunPrintSetupDialog(QWidget* parent);
};
