#pragma once

/// Commands of the list views; the numbers are the command ids the menus use.
enum class ListViewCommand : int
{
    ColorsAndFonts = 1421,
    SetupColumns = 1452,
    OpenInBrowser = 1453,
    CopyAllRows = 1454,
    CopySelected = 1455,
    SelectAllRows = 1456,
    UnselectAll = 1457,
    InvertSelection = 1458,
    DeleteSelected = 1459,
    SelectColumnsAllRows = 1465,
    SelectColumnsSelectedRows = 1466,
    ExportAllToCsv = 2159,
    ExportSelectedToCsv = 2163,
    SearchGoogle = 2210,
    SearchYahoo = 2211,
    SearchBing = 2212,
    Print = 57607,
    PrintDirect = 57608,
    PrintPreview = 57609,
};

/// Commands of the header's column menu.
enum class HeaderMenuCommand : int
{
    SortAscending = 9325,
    SortDescending = 9326,
    AlignLeft = 9327,
    AlignCenter = 9328,
    AlignRight = 9329,
    Columns = 1452,
};

/// Refresh hint that refreshes every pane and view of the frame.
inline constexpr int kRefreshEverything = -1;
