/*
 * Checks list printing from the page arithmetic up to finished PDF files and the preview dialog.
 * OnPreparePrinting computes metrics and page count from the rows and font of the moment, a begin
 * call supplies title and footer, pages are then drawn, and an end call closes the job; after a
 * change of rows the list has to be prepared again. Page content is checked by drawing onto a
 * device that records texts with position and font, page counts by searching the PDF itself. Rows
 * per page depend on the fonts at hand, so tests read that number and build their row counts from
 * it.
 */
#include "ListTestSupport.h"
#include "TextRecordingDevice.h"

#include "uikit/list/CListPrintPreviewDlg.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/list/ListPrintHelper.h"
#include "uikit/list/ListPrintMetrics.h"
#include "uikit/list/PrinterSetup.h"

#include "foundation/DateHelpers.h"
#include "foundation/FontSettings.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// Pages of a PDF file: its page objects.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    // -1 keeps an unreadable file apart from a PDF without pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so the binary parts of the PDF do no harm to the
    // search.
    const QString bytes = QString::fromLatin1(file.readAll());
    // The lookahead rejects a letter after /Page, so the page tree node "/Type /Pages" is not
    // counted as a page.
    return int(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

void printToPdf(QPrinter& printer, const QString& path)
{
    // Also applied to the printer of the print setup, which the print commands use, so every
    // setting the tests rely on is set here rather than taken from what the printer held before.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPrintRange(QPrinter::AllPages);
}

/// A list view with the columns Domain and Registrar, and a PDF printer.
struct PrintFixture
{
    explicit PrintFixture(int rows)
    {
        view.OnCreate();
        view.ApplyColumnLayout(s("Domain:w150,Registrar:w120"));
        view.setRows(numberedRows(rows));
        printToPdf(printer, pdfPath());
    }
    QString pdfPath() const { return profile.filePath(QStringLiteral("list.pdf")); }
    /// Draws one page and returns the texts on it.
    std::unique_ptr<TextRecordingDevice> page(int number)
    {
        // The recorder gets the printer's page size in pixels and its resolution, so a layout
        // worked out for the printer fits it. Pages count from 1, and the list must have been
        // prepared and printing begun before the call.
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        auto device = std::make_unique<TextRecordingDevice>(int(area.width()), int(area.height()),
                                                            printer.resolution());
        QPainter painter(device.get());
        view.OnPrint(painter, number);
        return device;
    }
    ListPrintHelper& helper() { return view.printHelper(); }

    // Declared first and so destroyed last: the PDF is written below the profile's folder, which
    // has to outlive the printer and the view.
    TempProfile profile;
    ScopedUiFakes fakes;
    FakeListFrame frame;
    TableListView view;
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

TEST(ListPrintMetrics, ScalesTheListToThePageAndNeverDividesByZero)
{
    struct Case
    {
        const char* name;
        PrintSurface printer;
        ScreenListGeometry screen;
        int horizontalScale;
        int verticalScale;
        int rowsPerPage;
        QRect pageRect;
        int lineHeight;
    };
    // In the first case the list's 558 pixels plus six character widths of 7 make 600, so the
    // horizontal scale is 2400 / 600 = 4. Vertically 300 / 96 gives 3, the page is 3150 / 3 = 1050
    // high, and that holds 58 lines of 18, of which 8 are not available to rows, leaving 50.
    const Case cases[] = {
        {"a 300 dpi page", {2400, 3150, 300}, {96, 7, 558, 18}, 4, 3, 50, {14, 0, 558, 1050}, 18},
        {"a list wider than the page", {2400, 3150, 300}, {96, 7, 5000, 18}, 1, 3, 50,
         {14, 0, 2358, 1050}, 18},
        {"a screen finer than the printer", {600, 800, 72}, {96, 7, 100, 16}, 4, 1, 42,
         {14, 0, 108, 800}, 16},
        {"no row height and no character width", {2400, 3150, 300}, {96, 0, 0, 0}, 400, 3, 1042,
         {2, 0, 0, 1050}, 1},
        {"a page too short for any row", {2400, 100, 300}, {96, 7, 558, 18}, 4, 3, 1,
         {14, 0, 558, 33}, 18},
    };
    // Quotients that come to 0 are raised to 1: 2400 / 5042 for the wide list, 72 / 96 for the
    // coarse printer. A character width of 0 counts as 1, which gives 2400 / 6 = 400. The short
    // page has room for one line, less than the 8 set aside, and still gets one row so that
    // printing advances.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListPrintMetrics m = ComputeListPrintMetrics(c.printer, c.screen);
        EXPECT_EQ(m.horizontalScale, c.horizontalScale);
        EXPECT_EQ(m.verticalScale, c.verticalScale);
        EXPECT_EQ(m.rowsPerPage, c.rowsPerPage);
        EXPECT_EQ(m.pageRect, c.pageRect);
        EXPECT_EQ(m.lineHeight, c.lineHeight);
    }
}

TEST(ListPrintMetrics, CountsAPartPageAsOne)
{
    // Page counts round up: 101 rows at 50 a page give (101 + 49) / 50 = 3. Zero rows per page
    // counts as one, hence 7 pages for 7 rows.
    const std::array<std::array<int, 3>, 5> cases{{
        // rows, rows per page, pages
        {100, 50, 2},
        {101, 50, 3},
        {1, 50, 1},
        {0, 50, 0},
        {7, 0, 7},
    }};
    for (const auto& [rows, perPage, pages] : cases)
        EXPECT_EQ(ListPrintPageCount(rows, perPage), pages) << rows << "/" << perPage;
}

TEST(ListPrint, PdfOf250RowsHasThePagesTheRowsNeed)
{
    PrintFixture f(250);
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    const int perPage = f.helper().metrics().rowsPerPage;
    // These bounds make sure the list spans several pages; with all rows on one page the count
    // below would prove little.
    ASSERT_GT(perPage, 10);
    ASSERT_LT(perPage, 250);
    const int pages = (250 + perPage - 1) / perPage;
    EXPECT_EQ(f.helper().pageCount(), pages);
    f.view.OnBeginPrinting(f.printer);
    // The range 0, 0 stands for all pages, as the page count of the PDF confirms.
    EXPECT_EQ(f.helper().PrintPages(f.printer, 0, 0), PrintOutcome::Printed);
    f.view.OnEndPrinting();
    // Read after OnEndPrinting, when the job is closed and the file is complete.
    EXPECT_EQ(pdfPageCount(f.pdfPath()), pages);
}

TEST(ListPrint, RowsThatFillTwoPagesPrintTwoPages)
{
    // One row is enough to learn the rows per page, while an empty list could not be prepared at
    // all.
    PrintFixture f(1);
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    f.view.setRows(numberedRows(2 * f.helper().metrics().rowsPerPage));
    // The page count belongs to the rows present at preparation, so new rows need a new call. An
    // exact multiple of the rows per page must not add an empty third page.
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    EXPECT_EQ(f.helper().pageCount(), 2);
    // The direct print command prints on the printer of the print setup.
    printToPdf(PrinterSetup::printer(), f.pdfPath());
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::PrintDirect)));
    EXPECT_EQ(pdfPageCount(f.pdfPath()), 2);
    EXPECT_TRUE(f.fakes.prompter.messages.empty());
}

TEST(ListPrint, EachPageHasTitleHeadingsItsRowsAndFooter)
{
    PrintFixture f(1);
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    const int perPage = f.helper().metrics().rowsPerPage;
    // Two full pages and three rows more, so page 3 holds rows 2 * perPage to 2 * perPage + 2.
    const int rows = 2 * perPage + 3;
    f.view.setRows(numberedRows(rows));
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    ASSERT_EQ(f.helper().pageCount(), 3);
    // Calls the helper directly instead of OnBeginPrinting, so that title and footer are fixed
    // texts the test can look for.
    f.helper().BeginPrinting(f.printer, s("My Portfolio"), s("printed today"));

    // Preparing may have read cells already, so only the difference across the drawing counts.
    const int requestsBefore = f.view.cellRequests;
    const auto last = f.page(3);
    // Only the last page's three rows were read, two cells each.
    EXPECT_EQ(f.view.cellRequests - requestsBefore, 3 * 2);
    for (const char* text : {"My Portfolio", "Domain", "Registrar", "3", "printed today"})
        EXPECT_TRUE(last->contains(s(text))) << text;
    const int firstOnPage = 2 * perPage;
    EXPECT_TRUE(last->contains(QStringLiteral("d%1.example").arg(firstOnPage)));
    EXPECT_TRUE(last->contains(QStringLiteral("r%1").arg(rows - 1)));
    // The row just before belongs to page 2; finding it here would mean the pages overlap.
    EXPECT_FALSE(last->contains(QStringLiteral("d%1.example").arg(firstOnPage - 1)));

    const auto first = f.page(1);
    EXPECT_TRUE(first->contains(s("1")));
    EXPECT_TRUE(first->contains(s("d0.example")));
    EXPECT_FALSE(first->contains(QStringLiteral("d%1.example").arg(perPage)));
    // Title, headings, rows and footer come down the page in that order,
    // the columns across it as the header shows them.
    const double title = first->find(s("My Portfolio"))->at.y();
    const double heading = first->find(s("Domain"))->at.y();
    const double row0 = first->find(s("d0.example"))->at.y();
    const double lastRow = first->find(QStringLiteral("d%1.example").arg(perPage - 1))->at.y();
    const double footer = first->find(s("printed today"))->at.y();
    EXPECT_LT(title, heading);
    EXPECT_LT(heading, row0);
    EXPECT_LT(row0, lastRow);
    EXPECT_LT(lastRow, footer);
    EXPECT_LT(first->find(s("Domain"))->at.x(), first->find(s("Registrar"))->at.x());
    EXPECT_LT(first->find(s("d0.example"))->at.x(), first->find(s("r0"))->at.x());
    f.helper().EndPrinting();
}

TEST(ListPrint, TitleHeadingsAndFooterStayReadableAtEveryListFontSize)
{
    // Small, usual and large list fonts, in the signed form the settings keep.
    for (const int height : {-9, -13, -21, -24, -36, -60, 20}) {
        SCOPED_TRACE(height);
        PrintFixture f(3);
        LogFont stored;
        stored.lfHeight = height;
        stored.lfWeight = 400;
        stored.lfFaceName = s("DejaVu Sans");
        SaveFontSettings(appProfile(), stored, f.view.GetColorSectionName(), 0);
        // Must come after the save, to pick up the new font, and before OnPreparePrinting, which
        // takes the row height for its metrics from the view.
        f.view.LoadColorsAndFont(false);
        ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
        f.helper().BeginPrinting(f.printer, s("My Portfolio"), s("printed today"));
        const auto page = f.page(1);
        const TextRecordingDevice::Text* row = page->find(s("d0.example"));
        ASSERT_NE(row, nullptr);
        const int rowTextHeight = QFontMetrics(row->font).height();
        for (const char* text : {"Domain", "My Portfolio", "printed today"}) {
            const TextRecordingDevice::Text* shown = page->find(s(text));
            ASSERT_NE(shown, nullptr) << text;
            const int textHeight = QFontMetrics(shown->font).height();
            // The row text is the yardstick: heading, title and footer may not be smaller than it,
            // whatever the font size, nor taller than one line.
            EXPECT_GE(textHeight, rowTextHeight) << text;
            // It still fits the row height it is drawn in.
            EXPECT_LE(textHeight, f.helper().metrics().lineHeight) << text;
            EXPECT_TRUE(shown->font.bold()) << text;
        }
        f.helper().EndPrinting();
    }
}

TEST(ListPrint, ColumnsFollowTheDisplayOrderAndHiddenOnesStayOff)
{
    PrintFixture f(2);
    f.view.ApplyColumnLayout(s("Domain:w150,Registrar:w120,Notes:w0"));
    // Moves Registrar to the front on screen only. The model still has Domain as column 0, so
    // printing has to ask the header for the order.
    f.view.horizontalHeader()->moveSection(1, 0);
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    f.view.OnBeginPrinting(f.printer);
    const auto page = f.page(1);
    EXPECT_LT(page->find(s("Registrar"))->at.x(), page->find(s("Domain"))->at.x());
    EXPECT_LT(page->find(s("r0"))->at.x(), page->find(s("d0.example"))->at.x());
    EXPECT_FALSE(page->contains(s("Notes")));
    // The footer is the date and time of printing.
    EXPECT_EQ(f.helper().footer(), FormatDateTime(f.fakes.clock.now()));
    EXPECT_TRUE(page->contains(FormatDateTime(f.fakes.clock.now())));
}

TEST(ListPrint, AnEmptyListPrintsNothingAndItsPreviewFails)
{
    PrintFixture f(0);
    EXPECT_FALSE(f.view.OnPreparePrinting(f.printer));
    printToPdf(PrinterSetup::printer(), f.pdfPath());
    // The commands report true because they were handled, although there is nothing to print. That
    // no file appears shows that no job was started.
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::Print)));
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::PrintDirect)));
    EXPECT_FALSE(QFile::exists(f.pdfPath()));
    EXPECT_TRUE(f.fakes.prompter.messages.empty());

    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::PrintPreview)));
    ASSERT_EQ(f.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(f.fakes.prompter.messages.front().text, s("Command failed."));
}

TEST(ListPrint, TellsWhenThePrinterCannotBeOpened)
{
    PrintFixture f(3);
    // The folder is missing, so the PDF cannot be created and the job fails at its start.
    printToPdf(PrinterSetup::printer(), f.profile.filePath(QStringLiteral("no/such/dir/x.pdf")));
    f.view.PrintList(false);
    ASSERT_EQ(f.fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(f.fakes.prompter.messages.front().text.startsWith(s("The list could not be")));
}

TEST(CListPrintPreviewDlg, PagesThroughTheListOneOrTwoPagesAtATime)
{
    PrintFixture f(1);
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    // One row beyond two full pages, which gives three pages.
    f.view.setRows(numberedRows(2 * f.helper().metrics().rowsPerPage + 1));
    ASSERT_TRUE(f.view.OnPreparePrinting(f.printer));
    f.view.OnBeginPrinting(f.printer);
    CListPrintPreviewDlg preview(f.helper(), f.printer);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.pageText(), s("Page 1"));
    // Already on the first page, so this must change nothing.
    preview.OnPrevPage();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.OnNextPage();
    // OnNextPage led to page 2, so the two-page view begins there and shows 2-3.
    preview.OnTwoPage();
    EXPECT_EQ(preview.pageText(), s("Pages 2-3"));
    preview.OnNextPage();
    preview.OnNextPage();
    // Paging stops at the last page. The two-page view is still on, but with no page 4 the text
    // names page 3 alone.
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(preview.pageText(), s("Page 3"));
    preview.OnZoomIn();
    preview.OnZoomIn();
    preview.OnZoomIn();
    // Three steps in end at level 2, the upper limit.
    EXPECT_EQ(preview.zoomLevel(), 2);

    // Only the width is given; the height follows from the paper's proportions.
    const QImage sheet = preview.RenderPage(1, 400);
    ASSERT_EQ(sheet.width(), 400);
    EXPECT_GT(sheet.height(), sheet.width()); // A4 stands upright
    int dark = 0;
    // Counts pixels darker than mid grey. A blank sheet would have none, so a total above 100
    // shows that text was really drawn.
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
    // The preview does not close the printing it was given; that stays with whoever began it.
    f.view.OnEndPrinting();
}
