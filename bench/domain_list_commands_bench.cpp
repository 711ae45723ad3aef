// The domain list's commands over a project of 100,000 domains: deleting
// half of the rows selected, finding a name from the top and exporting
// every row to a CSV file.
//
//   cmake --preset release && cmake --build --preset release --target domain_list_commands_bench
//   build/release/bench/domain_list_commands_bench
#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/OleVariant.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "views/CDomainListView.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QItemSelection>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace Col = DomainTableColumns;
constexpr int kDomains = 100000;
const QString kLastName = QStringLiteral("needle-last.org");

/// Answers every question with Yes.
class YesPrompter final : public MessagePrompter
{
public:
    MessageAnswer showMessage(const QString&, const QString&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Yes;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

/// Saves every file to one path of a temporary folder.
class TempFileDialogs final : public FileDialogs
{
public:
    QString path() const { return m_dir.filePath(QStringLiteral("rows.csv")); }
    QString openFileName(const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return path(); }
    QString existingFolder(const QString&, const QString&) override { return QString(); }

private:
    QTemporaryDir m_dir;
};

std::unique_ptr<CKestravaDoc> makeProject()
{
    auto d = std::make_unique<CKestravaDoc>();
    d->OnNewDocument();
    d->AddDomain(QString(), 0, QString(), 1);
    for (int i = 0; i < kDomains - 1; ++i)
        d->AddDomain(QStringLiteral("%1name%2.%3")
                         .arg(QChar(u'a' + i % 26))
                         .arg(i)
                         .arg(i % 3 == 0 ? QStringLiteral("com") : QStringLiteral("net")),
                     0, QString(), 0);
    d->AddDomain(kLastName, 0, QString(), 0);
    d->AddDomain(QString(), 0, QString(), 2);
    CDomainManagerData& table = d->domainData();
    for (int row = 0; row < table.GetRowCount(); ++row) {
        table.SetValue(row, Col::RegistryExpiry,
                       OleVariant::fromDate(OleDateTime(2026, 1, 1).addDays((row * 37) % 900)));
        table.SetValue(row, Col::Registrar,
                       OleVariant::fromString(QStringLiteral("Registrar %1").arg(row % 50)));
        table.SetValue(row, Col::Status, OleVariant::fromString(QStringLiteral("ok")));
    }
    return d;
}

std::unique_ptr<CDomainListView> openView(CKestravaDoc& doc)
{
    auto view = std::make_unique<CDomainListView>();
    view->resize(1000, 700);
    view->SetDocument(&doc);
    view->OnCreate();
    view->OnInitialUpdate();
    return view;
}

CKestravaDoc& sharedProject()
{
    static std::unique_ptr<CKestravaDoc> doc = makeProject();
    return *doc;
}

void BM_DeleteHalfOfTheRowsSelected(benchmark::State& state)
{
    YesPrompter yes;
    const UiServices::Set before = UiServices::install({.prompter = &yes});
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CKestravaDoc> doc = makeProject();
        std::unique_ptr<CDomainListView> view = openView(*doc);
        // Every other row: the selection is 50,000 separate ranges.
        QItemSelection every;
        const int lastColumn = view->model()->columnCount() - 1;
        for (int row = 0; row < kDomains; row += 2)
            every.select(view->model()->index(row, 0), view->model()->index(row, lastColumn));
        view->selectionModel()->select(every, QItemSelectionModel::ClearAndSelect);
        state.ResumeTiming();
        const int deleted = view->DeleteSelectedDomains();
        state.PauseTiming();
        state.counters["deleted"] = deleted;
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
    UiServices::install(before);
}
BENCHMARK(BM_DeleteHalfOfTheRowsSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindFromTheTop(benchmark::State& state)
{
    std::unique_ptr<CDomainListView> view = openView(sharedProject());
    const int column = view->FindColumn(Col::Domain);
    for (auto _ : state) {
        view->UnselectAll();
        benchmark::DoNotOptimize(view->FindAndSelect(column, QStringLiteral("needle*")));
    }
    state.counters["row"] = view->GetSingleSelection();
}
BENCHMARK(BM_FindFromTheTop)->Unit(benchmark::kMillisecond);

void BM_ExportAllRowsToCsv(benchmark::State& state)
{
    TempFileDialogs files;
    YesPrompter yes;
    const UiServices::Set before = UiServices::install({.prompter = &yes, .fileDialogs = &files});
    std::unique_ptr<CDomainListView> view = openView(sharedProject());
    const QString spec = view->GetColumnLayout(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->ExportRowsToCsv(spec, true));
    state.counters["MB"] = double(QFileInfo(files.path()).size()) / 1e6;
    UiServices::install(before);
}
BENCHMARK(BM_ExportAllRowsToCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
