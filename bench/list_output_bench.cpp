// A list of 100,000 rows and 10 columns put out: copied to text, exported
// to a CSV file, and the first page of its print preview drawn. Beside it,
// the domain list of a project of 100,000 domains copied as the user copies
// it, each cell's text made by the view from the row.
#include "uikit/list/CListPrintPreviewDlg.h"
#include "uikit/list/CXTListViewEx.h"
#include "uikit/list/ListPrintHelper.h"
#include "uikit/list/ListRowsText.h"

#include "domaindata/CKestravaDoc.h"
#include "foundation/TextFiles.h"
#include "support/BenchMain.h"
#include "support/ListProjectFixture.h"
#include "views/domainlist/CDomainListView.h"

#include <QApplication>

#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;
const QString kSpec = QStringLiteral(
    "Domain,Registrar,Status,Registry Expiry,Created On,Name Server 1,Name Server 2,Owner,"
    "Notes-A,Notes-B");

/// A list over a table of texts made once, so that the benchmarks measure
/// the output and not the making of cell texts.
class BenchView final : public CXTListViewEx
{
public:
    BenchView()
    {
        m_cells.reserve(size_t(kRows) * kColumns);
        for (int row = 0; row < kRows; ++row) {
            m_cells.push_back(QStringLiteral("domain-name-%1.example").arg(row));
            m_cells.push_back(QStringLiteral("Registrar, Inc. %1").arg(row % 50));
            m_cells.push_back(QStringLiteral("clientTransferProhibited"));
            for (int column = 3; column < kColumns; ++column)
                m_cells.push_back(QStringLiteral("value %1/%2").arg(row).arg(column));
        }
        ApplyColumnLayout(kSpec);
        SetItemCount(kRows);
        resize(1000, 600);
    }
    QString GetCellText(int row, int column) override
    {
        return m_cells[size_t(row) * kColumns + size_t(column)];
    }

private:
    std::vector<QString> m_cells;
};

BenchView& view()
{
    static BenchView* list = new BenchView; // lives until the program ends
    return *list;
}

void BM_CopyAllRowsToText(benchmark::State& state)
{
    BenchView& list = view();
    for (auto _ : state) {
        QString text;
        benchmark::DoNotOptimize(list.CopyRowsAsText(text, QString(), kSpec, true));
        state.counters["MB"] = double(text.size()) * 2 / 1e6;
    }
}
BENCHMARK(BM_CopyAllRowsToText)->Unit(benchmark::kMillisecond);

void BM_ExportAllRowsToCsv(benchmark::State& state)
{
    BenchView& list = view();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    for (auto _ : state) {
        QString text;
        list.CopyRowsAsText(text, QString(), kSpec, true);
        benchmark::DoNotOptimize(WriteUnicodeTextFile(path, CsvFileText(kSpec, text)));
    }
}
BENCHMARK(BM_ExportAllRowsToCsv)->Unit(benchmark::kMillisecond);

void BM_PrintPreviewFirstPage(benchmark::State& state)
{
    BenchView& list = view();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    for (auto _ : state) {
        list.OnPreparePrinting(printer);
        list.OnBeginPrinting(printer);
        {
            CListPrintPreviewDlg preview(list.printHelper(), printer);
            benchmark::DoNotOptimize(preview.RenderPage(1, 800));
            state.counters["pages"] = preview.pageCount();
        }
        list.OnEndPrinting();
    }
}
BENCHMARK(BM_PrintPreviewFirstPage)->Unit(benchmark::kMillisecond);

// Every row of the domain list copied through its visible columns, with
// the progress window the copy shows.
void BM_CopyAllRowsOfTheDomainList(benchmark::State& state)
{
    static std::unique_ptr<CKestravaDoc> project = makeListProject(kRows);
    CDomainListView list;
    list.resize(1000, 700);
    list.SetDocument(project.get());
    list.OnCreate();
    list.OnInitialUpdate();
    list.show();
    QApplication::processEvents();
    QStringList columns;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        QString title;
        if (list.GetColumnTitle(column, title))
            columns << title;
    }
    const QString spec = columns.join(QLatin1Char(','));
    for (auto _ : state) {
        QString text;
        benchmark::DoNotOptimize(
            list.CopyRowsAsText(text, QStringLiteral("Copying Data To Clipboard"), spec, true));
        state.counters["MB"] = double(text.size()) * 2 / 1e6;
    }
    state.counters["rows"] = list.GetItemCount();
    state.counters["columns"] = static_cast<double>(columns.size());
}
BENCHMARK(BM_CopyAllRowsOfTheDomainList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
