/*
 * Shows printed pages on screen by letting the print helper paint into images scaled from the
 * printer's paper size. The page, two-page and zoom commands each change one piece of state and
 * then call showPages, which works out the page width, renders the visible sheets and refreshes
 * the bar. The first drawing comes from the event filter, when the scroll area's viewport gets its
 * height. The helper and the printer are held by reference and must outlive the dialog.
 */
#include "uikit/list/CListPrintPreviewDlg.h"

#include "uikit/list/ListPrintHelper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Also sets the size of the factor table, so a new level needs its own factor there.
constexpr int kMaxZoom = 2;
// Page widths at the zoom levels above the whole page, as multiples of it.
constexpr double kZoomFactors[kMaxZoom + 1] = {1.0, 1.6, 2.5};
constexpr int kSheetMargin = 12;

} // namespace

CListPrintPreviewDlg::CListPrintPreviewDlg(ListPrintHelper& helper, const QPrinter& printer,
                                           QWidget* parent)
    : QDialog(parent), m_helper(helper), m_printer(printer), m_scroll(new QScrollArea(this)),
      m_pages{new QLabel, new QLabel}, m_status(new QLabel(this))
{
    setWindowTitle(tr("Print Preview"));
    auto* print = new QPushButton(tr("&Print..."), this);
    m_next = new QPushButton(tr("&Next Page"), this);
    m_prev = new QPushButton(tr("Pre&v Page"), this);
    m_two = new QPushButton(tr("&Two Page"), this);
    m_zoomIn = new QPushButton(tr("Zoom &In"), this);
    m_zoomOut = new QPushButton(tr("Zoom &Out"), this);
    auto* close = new QPushButton(tr("&Close"), this);
    connect(print, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnPrint);
    connect(m_next, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnNextPage);
    connect(m_prev, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnPrevPage);
    connect(m_two, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnTwoPage);
    connect(m_zoomIn, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnZoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &CListPrintPreviewDlg::OnZoomOut);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {print, m_next, m_prev, m_two, m_zoomIn, m_zoomOut, close}) {
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    bar->addStretch();
    bar->addWidget(m_status);

    auto* sheets = new QWidget;
    auto* sheetsLayout = new QHBoxLayout(sheets);
    sheetsLayout->setSpacing(kSheetMargin);
    sheetsLayout->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    for (QLabel* sheet : m_pages) {
        sheet->setFrameShape(QFrame::Box);
        sheetsLayout->addWidget(sheet);
    }
    // The sheets' layout has to be in place before the scroll area takes the widget. The area does
    // not resize the widget itself, which is why showPages calls adjustSize.
    m_scroll->setWidget(sheets);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, 860);
    // The pages are drawn once the window has its size.
    m_scroll->viewport()->installEventFilter(this);
    // Reads the helper's page count, so the print job must have begun before the dialog is
    // constructed.
    updateButtons();
}

CListPrintPreviewDlg::~CListPrintPreviewDlg() = default;

int CListPrintPreviewDlg::pageCount() const
{
    return m_helper.pageCount();
}

// With five pages in two-page mode, page 4 gives "Pages 4-5", but page 5 has no partner and gives
// "Page 5".
QString CListPrintPreviewDlg::pageText() const
{
    if (m_twoPages && m_page < pageCount())
        return tr("Pages %1-%2").arg(m_page).arg(m_page + 1);
    return tr("Page %1").arg(m_page);
}

// Moves by one page even when two are shown, so pages 1-2 are followed by 2-3.
void CListPrintPreviewDlg::OnNextPage()
{
    if (m_page < pageCount()) {
        ++m_page;
        showPages();
    }
}

void CListPrintPreviewDlg::OnPrevPage()
{
    if (m_page > 1) {
        --m_page;
        showPages();
    }
}

void CListPrintPreviewDlg::OnTwoPage()
{
    m_twoPages = !m_twoPages;
    showPages();
}

void CListPrintPreviewDlg::OnZoomIn()
{
    // The zoom level indexes the factor table, so it must stay between 0 and kMaxZoom.
    if (m_zoom < kMaxZoom) {
        ++m_zoom;
        showPages();
    }
}

void CListPrintPreviewDlg::OnZoomOut()
{
    if (m_zoom > 0) {
        --m_zoom;
        showPages();
    }
}

void CListPrintPreviewDlg::OnPrint()
{
    // The code 2 differs from QDialog's own Rejected (0) and Accepted (1), so the caller can tell
    // printing from closing.
    done(PrintRequested);
}

QImage CListPrintPreviewDlg::RenderPage(int page, int width) const
{
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = m_printer.pageRect(QPrinter::DevicePixel);
    if (paper.width() <= 0 || paper.height() <= 0 || width <= 0)
        return {};
    // Paper of 4960 by 7016 printer pixels at width 620 gives a scale of 0.125 and an image 877
    // high.
    const double scale = width / paper.width();
    QImage image(width, std::max(1, int(paper.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaling comes first so that the shift is given in printer pixels: a margin of 80 at scale
    // 0.125 moves the origin by 10 image pixels. The helper then draws from the printable area's
    // corner in printer units.
    painter.scale(scale, scale);
    painter.translate(printable.topLeft() - paper.topLeft());
    m_helper.PrintPage(painter, page);
    return image;
}

// Fits the page by height alone, so wide or paired sheets may need scrolling. A viewport 826 high
// leaves 800; paper of 2000 by 2500 is then 640 wide, or 1024 at zoom level 1.
int CListPrintPreviewDlg::pageWidth() const
{
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const int height = std::max(100, m_scroll->viewport()->height() - 2 * kSheetMargin - 2);
    const double wholePage =
        paper.height() > 0 ? height * paper.width() / paper.height() : double(height);
    return std::max(50, int(wholePage * kZoomFactors[m_zoom]));
}

void CListPrintPreviewDlg::showPages()
{
    const int width = pageWidth();
    for (int i = 0; i < 2; ++i) {
        const int page = m_page + i;
        // The second sheet needs both two-page mode and a page that exists; past the last page it
        // stays hidden and its picture is dropped.
        const bool shown = page <= pageCount() && (i == 0 || m_twoPages);
        m_pages[i]->setVisible(shown);
        if (shown)
            m_pages[i]->setPixmap(QPixmap::fromImage(RenderPage(page, width)));
        else
            m_pages[i]->clear();
    }
    m_scroll->widget()->adjustSize();
    updateButtons();
}

void CListPrintPreviewDlg::updateButtons()
{
    m_status->setText(pageText());
    m_next->setEnabled(m_page < pageCount());
    m_prev->setEnabled(m_page > 1);
    // The caption names the mode a click switches to, not the present one.
    m_two->setText(m_twoPages ? tr("&One Page") : tr("&Two Page"));
    m_zoomIn->setEnabled(m_zoom < kMaxZoom);
    m_zoomOut->setEnabled(m_zoom > 0);
}

bool CListPrintPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The sheets fit the visible area, which has its size only once the
    // dialog's layout has run.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_scroll->viewport()->height() != m_shownForHeight) {
        // Recorded before drawing, because resized sheets can add or remove a scroll bar and so
        // resize the viewport again while showPages is running.
        m_shownForHeight = m_scroll->viewport()->height();
        showPages();
    }
    return QDialog::eventFilter(watched, event);
}
