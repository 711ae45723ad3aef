// The domain list's commands over a project of 100,000 domains: deleting
// half of the rows selected, finding a name from the top and exporting
// every row to a CSV file; and the main window's pass over its commands'
// enabled states while 40,000 scattered rows are selected.
//
//   cmake --preset release && cmake --build --preset release --target domain_list_commands_bench
//   build/release/bench/domain_list_commands_bench
#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "views/domainlist/CDomainListView.h"
#include "views/frame/CMainFrame.h"
#include "views/frame/MainFrameComponents.h"
#include "support/BenchMain.h"
#include "support/ListProjectFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelection>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace Col = DomainTableColumns;
constexpr int kDomains = 100000;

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
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return path();
    }
    QString existingFolder(const QString&, const QString&) override { return QString(); }

private:
    QTemporaryDir m_dir;
};

/// Selects every other row: as many separate ranges as selected rows.
void selectEveryOtherRow(CDomainListView& view, int rows)
{
    QItemSelection every;
    const int lastColumn = view.model()->columnCount() - 1;
    for (int row = 0; row < rows; row += 2)
        every.select(view.model()->index(row, 0), view.model()->index(row, lastColumn));
    view.selectionModel()->select(every, QItemSelectionModel::ClearAndSelect);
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
    static std::unique_ptr<CKestravaDoc> doc = makeListProject(kDomains);
    return *doc;
}

void BM_DeleteHalfOfTheRowsSelected(benchmark::State& state)
{
    YesPrompter yes;
    const UiServices::Set before = UiServices::install({.prompter = &yes});
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CKestravaDoc> doc = makeListProject(kDomains);
        std::unique_ptr<CDomainListView> view = openView(*doc);
        selectEveryOtherRow(*view, kDomains); // 50,000 separate ranges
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
        // Only the last row's first label ends so; only the pattern scan finds it.
        benchmark::DoNotOptimize(view->FindAndSelect(column, QStringLiteral("*name99999")));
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

/// The program's main window over a temporary data store, as it starts.
class StartedProgram
{
public:
    StartedProgram()
    {
        qputenv("KESTRAVA_DATA_DIR", QFile::encodeName(m_data.path()));
        const QString store = m_data.path() + QStringLiteral("/store/");
        QDir().mkpath(store);
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
        m_before = UiServices::install({.prompter = &m_yes});
        m_app = std::make_unique<CKestravaApp>(MainFrameComponents());
        m_app->InitInstance({});
        QCoreApplication::processEvents(); // the commands start-up posted
    }
    ~StartedProgram()
    {
        document().SetModifiedFlag(false);
        m_app->ExitInstance();
        m_app.reset();
        UiServices::install(m_before);
    }
    CMainFrame& frame() { return *dynamic_cast<CMainFrame*>(m_app->mainFrame()); }
    CKestravaDoc& document()
    {
        return dynamic_cast<KestravaProjectDocument&>(*m_app->document()).document();
    }

private:
    QTemporaryDir m_data;
    YesPrompter m_yes;
    UiServices::Set m_before;
    std::unique_ptr<CKestravaApp> m_app;
};

// One pass that sets every command's enabled state, as after each change of
// the selection: the list's own commands and the window's rules all read the
// selection.
void BM_CommandStatesWithScatteredSelection(benchmark::State& state)
{
    constexpr int kRows = 80000;
    StartedProgram program;
    fillListProject(program.document(), kRows);
    CDomainListView& view = *program.frame().domainListView();
    selectEveryOtherRow(view, kRows);
    QCoreApplication::processEvents(); // the pass the change asked for
    CommandRegistry& commands = program.frame().commands();
    for (auto _ : state)
        commands.updateAll();
    state.counters["selected"] = view.GetSelectedCount();
    state.counters["commands"] = double(commands.actions().size());
}
BENCHMARK(BM_CommandStatesWithScatteredSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
