#pragma once

#include <QRect>

/// The printable area of a printer page in device pixels, and its
/// resolution down the page.
struct PrintSurface
{
    int width = 0;
    int height = 0;
    int dotsPerInchY = 0;
};

/// What the list looks like on screen: the screen's resolution down, the
/// list font's average character width, and the width and height of a row.
struct ScreenListGeometry
{
    int dotsPerInchY = 96;
    int averageCharWidth = 0;
    int rowWidth = 0;
    int rowHeight = 0;
};

/// How a list is laid out on paper. One logical unit of the page is about
/// one screen pixel: the page is drawn scaled by the two whole-number
/// scales.
struct ListPrintMetrics
{
    int horizontalScale = 1;
    int verticalScale = 1;
    /// The printable area in logical units: a margin of two average
    /// characters on the left and four on the right.
    QRect pageRect;
    int lineHeight = 1;
    int rowsPerPage = 1;
    int averageCharWidth = 1;
};

/// Scales the list so that a row and six characters fit across the page and
/// its rows keep their screen spacing down it; eight lines of every page
/// are kept for the title, the headings and the footer. The character width
/// and the row height count as at least 1, and both scales and the rows per
/// page are at least 1, so a degenerate list or printer still prints.
ListPrintMetrics ComputeListPrintMetrics(const PrintSurface& printer,
                                         const ScreenListGeometry& screen);

/// Pages needed for `rows` rows, a part page counting as one.
int ListPrintPageCount(int rows, int rowsPerPage);
