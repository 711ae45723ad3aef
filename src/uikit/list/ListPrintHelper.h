#pragma once

#include "uikit/list/ListPrintMetrics.h"

#include <QFont>
#include <QString>

class OwnerDataListBase;
class QPainter;
class QPrinter;

/// How a print job ended.
enum class PrintOutcome
{
    Printed,
    Cancelled,
    /// The printer or its output file could not be opened.
    Failed,
};

/// Prints a list as the user sees it, scaled to the printer: on every page a
/// title line, the column captions in display order at their screen widths,
/// the page's rows and a footer with the page number and a text (the date
/// and time of printing). Only the rows of the page being drawn are read.
///
/// A job runs PreparePrinting (page count for the print dialog), then
/// BeginPrinting on the printer the job uses, PrintPage for each page and
/// EndPrinting.
class ListPrintHelper final
{
public:
    explicit ListPrintHelper(OwnerDataListBase& list);

    /// Measures on the printer and counts the pages; false when the list has
    /// no rows (nothing is printed then).
    bool PreparePrinting(const QPrinter& printer);
    /// Keeps the texts, makes the fonts and measures again on the printer.
    void BeginPrinting(const QPrinter& printer, const QString& title, const QString& footer);
    /// Draws page `page` (from 1) with the painter, whose device units are
    /// those of the printer measured last.
    void PrintPage(QPainter& painter, int page);
    void EndPrinting();

    /// Prints pages `from` to `to` (from 1, both included; 0 and 0 for every
    /// page) between BeginPrinting and EndPrinting. Jobs of several pages
    /// show a progress window whose Cancel aborts the job.
    PrintOutcome PrintPages(QPrinter& printer, int from, int to);

    int pageCount() const { return m_pageCount; }
    int rowCount() const { return m_rowCount; }
    const ListPrintMetrics& metrics() const { return m_metrics; }
    QString title() const { return m_title; }
    QString footer() const { return m_footer; }
    const QFont& titleFont() const { return m_titleFont; }
    const QFont& bodyFont() const { return m_bodyFont; }

private:
    void measure(const QPrinter& printer);
    void printTitle(QPainter& painter);
    void printFooter(QPainter& painter, int page);
    void printColumnHeadings(QPainter& painter);
    void printRow(QPainter& painter, int row, int top);

    OwnerDataListBase& m_list;
    QString m_title;
    QString m_footer;
    QFont m_titleFont;
    QFont m_bodyFont;
    ListPrintMetrics m_metrics;
    int m_rowCount = 0;
    int m_pageCount = 0;
};

/// The printable area and resolution of a printer.
PrintSurface PrintSurfaceOf(const QPrinter& printer);
