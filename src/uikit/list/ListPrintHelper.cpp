/*
 * Draws a list onto printer pages by scaling the painter, so that the drawing code works in units
 * of about one screen pixel and can reuse the header's section sizes. measure() reads the list's
 * geometry and stores the metrics, row count and page count that the drawing methods work from.
 * BeginPrinting has to come before PrintPages, which needs its fonts and page count and calls
 * PrintPage for each page of the range. PrintPage moves the painter's origin step by step, so the
 * order of its drawing calls fixes where each part lands.
 */
#include "uikit/list/ListPrintHelper.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListProgress.h"
#include "uikit/list/OwnerDataListBase.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

constexpr int kTitleWeight = 700;
// The title and the footer take the first line and the last three.
constexpr int kFooterLines = 3;
// The painter moves down by this many lines before the headings, which take one more line. With
// lines of 20 units the headings start at 80 and the first row at 100.
constexpr int kRowsTopLines = 4;

/// The font with its size in pixels, so that it scales with the page and
/// not with the printer's resolution.
QFont pixelSized(const QFont& font)
{
    QFont sized = font;
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the pixel size the font
    // really has on screen.
    if (sized.pixelSize() <= 0)
        sized.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return sized;
}

/// The columns in the order the header shows them, without hidden ones.
QList<int> visibleColumnsInDisplayOrder(const QHeaderView& header)
{
    QList<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical) && header.sectionSize(logical) > 0)
            columns << logical;
    }
    return columns;
}

QPen rulePen()
{
    // One logical unit wide: the rule scales with the page like the text.
    return QPen(Qt::black, 1.0);
}

} // namespace

PrintSurface PrintSurfaceOf(const QPrinter& printer)
{
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    return {int(area.width()), int(area.height()), printer.resolution()};
}

ListPrintHelper::ListPrintHelper(OwnerDataListBase& list) : m_list(list) {}

void ListPrintHelper::measure(const QPrinter& printer)
{
    const QFontMetrics screenMetrics(m_list.font());
    ScreenListGeometry screen;
    screen.dotsPerInchY = m_list.logicalDpiY();
    screen.averageCharWidth = screenMetrics.averageCharWidth();
    screen.rowWidth = m_list.horizontalHeader()->length();
    screen.rowHeight = m_list.verticalHeader()->defaultSectionSize();
    m_metrics = ComputeListPrintMetrics(PrintSurfaceOf(printer), screen);
    // The row count is fixed here; PrintPage uses this number and does not ask the list again.
    m_rowCount = m_list.GetItemCount();
    m_pageCount = ListPrintPageCount(m_rowCount, m_metrics.rowsPerPage);
}

bool ListPrintHelper::PreparePrinting(const QPrinter& printer)
{
    if (m_list.GetItemCount() <= 0)
        return false;
    measure(printer);
    return true;
}

void ListPrintHelper::BeginPrinting(const QPrinter& printer, const QString& title,
                                   const QString& footer)
{
    m_title = title;
    m_footer = footer;
    m_bodyFont = pixelSized(m_list.font());
    // The title, headings and footer are the list font in bold at the same
    // pixel height: each sits in one row's height, and a height made from
    // the font's signed height field would shrink as the font grows.
    m_titleFont = m_bodyFont;
    m_titleFont.setWeight(QFont::Weight(kTitleWeight));
    measure(printer);
}

void ListPrintHelper::EndPrinting()
{
    m_titleFont = QFont();
    m_bodyFont = QFont();
}

void ListPrintHelper::PrintPage(QPainter& painter, int page)
{
    painter.save();
    // Scaling first makes the later translate() calls count in logical units instead of device
    // pixels.
    painter.scale(m_metrics.horizontalScale, m_metrics.verticalScale);
    // With 40 rows a page and 95 rows in all, page 2 covers rows 40 to 79 and page 3 rows 80 to
    // 94, because end stops at the row count.
    const int first = (page - 1) * m_metrics.rowsPerPage;
    const int end = std::min(page * m_metrics.rowsPerPage, m_rowCount);

    painter.setFont(m_titleFont);
    painter.setPen(Qt::black);
    painter.setBackground(Qt::white);
    printTitle(painter);
    // From here on x = 0 is the left margin. The title is drawn before this step because its
    // rectangle already includes the margin, which would otherwise be added twice.
    painter.translate(m_metrics.pageRect.left(), 0);
    printFooter(painter, page);
    painter.translate(0, kRowsTopLines * m_metrics.lineHeight);
    printColumnHeadings(painter);

    painter.setFont(m_bodyFont);
    painter.setPen(Qt::black);
    // The first row sits on the rule under the headings; the rows keep
    // their on-screen spacing.
    for (int row = std::max(0, first); row < end; ++row)
        printRow(painter, row, (row - first + 1) * m_metrics.lineHeight);
    painter.restore();
}

void ListPrintHelper::printTitle(QPainter& painter)
{
    const QRect line(m_metrics.pageRect.left(), m_metrics.pageRect.top(),
                     m_metrics.pageRect.width(), m_metrics.lineHeight);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
}

void ListPrintHelper::printFooter(QPainter& painter, int page)
{
    const int width = m_metrics.pageRect.width();
    // QRect::bottom() is one less than top plus height, hence the + 1. A page 800 units high with
    // lines of 20 has its footer rule at 740 and the footer text from 750 to 770.
    const int top = m_metrics.pageRect.bottom() + 1 - kFooterLines * m_metrics.lineHeight;
    painter.save();
    painter.setPen(rulePen());
    painter.drawLine(0, top, width, top);
    painter.restore();
    const QRect line(0, top + m_metrics.lineHeight / 2, width, m_metrics.lineHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::number(page));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_footer);
}

void ListPrintHelper::printColumnHeadings(QPainter& painter)
{
    const QHeaderView& header = *m_list.horizontalHeader();
    int left = 0;
    QString caption;
    for (const int column : visibleColumnsInDisplayOrder(header)) {
        const int width = header.sectionSize(column);
        m_list.GetColumnTitle(column, caption);
        painter.drawText(QRect(left, 0, width, m_metrics.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        left += width;
    }
    painter.save();
    painter.setPen(rulePen());
    painter.drawLine(0, m_metrics.lineHeight, m_metrics.pageRect.width(), m_metrics.lineHeight);
    painter.restore();
}

void ListPrintHelper::printRow(QPainter& painter, int row, int top)
{
    const QHeaderView& header = *m_list.horizontalHeader();
    // Half a space of padding goes on each side of a cell: with a space 4 units wide, a first
    // column of 60 has its text between 2 and 58.
    const int space = std::max(1, QFontMetrics(m_bodyFont).horizontalAdvance(QLatin1Char(' ')));
    int left = space / 2;
    for (const int column : visibleColumnsInDisplayOrder(header)) {
        const int width = header.sectionSize(column);
        const QRect cell(left, top, std::max(0, width - space), m_metrics.lineHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_list.GetCellText(row, column));
        left += width;
    }
    painter.save();
    painter.setPen(rulePen());
    const int bottom = top + m_metrics.lineHeight;
    painter.drawLine(0, bottom, m_metrics.pageRect.width(), bottom);
    painter.restore();
}

PrintOutcome ListPrintHelper::PrintPages(QPrinter& printer, int from, int to)
{
    if (from <= 0 || to <= 0) {
        from = 1;
        to = m_pageCount;
    }
    from = std::max(1, from);
    // In a job of 5 pages, 4 to 9 becomes 4 to 5, while 7 to 9 leaves nothing and returns Printed
    // without opening the printer.
    to = std::min(to, m_pageCount);
    if (from > to)
        return PrintOutcome::Printed;
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    ListProgress progress(to > from, QStringLiteral("Printing"));
    for (int page = from; page <= to; ++page) {
        // begin() has already opened the first page, so newPage() is needed only before the later
        // ones.
        if (page > from && !printer.newPage()) {
            painter.end();
            return PrintOutcome::Failed;
        }
        PrintPage(painter, page);
        // Progress counts within the chosen range: for pages 4 to 6, page 5 is 2 of 3.
        if (progress.stepCancelled(page - from + 1, to - from + 1)) {
            // abort() comes before end(), because end() alone would finish the job as a normal
            // one.
            printer.abort();
            painter.end();
            return PrintOutcome::Cancelled;
        }
    }
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}
