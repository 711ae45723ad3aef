/*
 * Works out from plain numbers how far a screen-sized list can be enlarged for a page, and how
 * many rows and pages that gives.
 */
#include "uikit/list/ListPrintMetrics.h"

#include <algorithm>

namespace {
// Lines of a page that hold no rows: title, gap, headings, footer.
constexpr int kLinesBesideRows = 8;
} // namespace

ListPrintMetrics ComputeListPrintMetrics(const PrintSurface& printer,
                                         const ScreenListGeometry& screen)
{
    ListPrintMetrics m;
    m.averageCharWidth = std::max(1, screen.averageCharWidth);
    m.lineHeight = std::max(1, screen.rowHeight);
    const int across = 6 * m.averageCharWidth + std::max(0, screen.rowWidth);
    // The division rounds down so that the row still fits: a page 4800 wide and 1000 units across
    // give 4, not 5.
    m.horizontalScale = std::max(1, printer.width / across);
    m.verticalScale = std::max(1, printer.dotsPerInchY / std::max(1, screen.dotsPerInchY));
    const int left = 2 * m.averageCharWidth;
    const int right = printer.width / m.horizontalScale - 4 * m.averageCharWidth;
    m.pageRect = QRect(left, 0, std::max(0, right - left), printer.height / m.verticalScale);
    m.rowsPerPage =
        std::max(1, printer.height / (m.lineHeight * m.verticalScale) - kLinesBesideRows);
    return m;
}

int ListPrintPageCount(int rows, int rowsPerPage)
{
    if (rows <= 0)
        return 0;
    const int perPage = std::max(1, rowsPerPage);
    // 95 rows at 40 a page make 2 full pages and one more for the remaining 15.
    return rows / perPage + (rows % perPage != 0 ? 1 : 0);
}
