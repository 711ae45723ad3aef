#pragma once

#include <QDialog>
#include <QImage>

class ListPrintHelper;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

/// The print preview of a list: one or two pages at a time as they will
/// come out of the printer, with a bar to print, page through, show two
/// pages and zoom. Pages are drawn when they are shown, so a preview of a
/// long list opens as fast as a short one.
///
/// The caller begins the print job on the helper first and ends it after
/// the dialog has closed; the dialog ends with PrintRequested when the user
/// chose "Print...".
class CListPrintPreviewDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CListPrintPreviewDlg)

public:
    static constexpr int PrintRequested = 2;

    CListPrintPreviewDlg(ListPrintHelper& helper, const QPrinter& printer,
                         QWidget* parent = nullptr);
    ~CListPrintPreviewDlg() override;

    int currentPage() const { return m_page; }
    int pageCount() const;
    bool showsTwoPages() const { return m_twoPages; }
    int zoomLevel() const { return m_zoom; }
    /// "Page 3" or "Pages 3-4".
    QString pageText() const;

    void OnNextPage();
    void OnPrevPage();
    void OnTwoPage();
    void OnZoomIn();
    void OnZoomOut();
    void OnPrint();

    /// One page as a picture of the whole sheet, `width` pixels wide.
    QImage RenderPage(int page, int width) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPages();
    void updateButtons();
    int pageWidth() const;

    ListPrintHelper& m_helper;
    const QPrinter& m_printer;
    int m_page = 1;
    bool m_twoPages = false;
    int m_zoom = 0;
    int m_shownForHeight = -1;
    QScrollArea* m_scroll;
    QLabel* m_pages[2];
    QLabel* m_status;
    QPushButton* m_next;
    QPushButton* m_prev;
    QPushButton* m_two;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
};
