// The detail tabs under the domain list: selecting another domain whose
// registry and registrar replies are 1 MiB each refreshes both raw pages and
// the details grid, in a shown window.
#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/OleVariant.h"
#include "lookup/LookupWhoisReader.h"
#include "views/detail/CKestravaView.h"
#include "views/detail/CRawWhoisDataView.h"
#include "support/BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace Col = DomainTableColumns;
constexpr int kDomains = 1000;
constexpr int kReplyBytes = 1 << 20;

/// A whois-like reply of about 1 MiB for a domain.
QString bigReply(const QString& domain)
{
    QString reply;
    // The loop tests the size before it appends, so the last line can run past kReplyBytes; the
    // extra 128 characters absorb that overshoot, as a line for "name0.com" has about 65. Sizes
    // count UTF-16 units, so one reply takes about 2 MiB of memory.
    reply.reserve(kReplyBytes + 128);
    reply += QStringLiteral("Domain Name: %1\n").arg(domain.toUpper());
    for (int line = 0; reply.size() < kReplyBytes; ++line)
        reply += QStringLiteral("Remark %1: registration data of %2 kept for the record\n")
                     .arg(line)
                     .arg(domain);
    return reply;
}

CKestravaDoc& project()
{
    // Built on the first call and kept, because the library may run the benchmark function several
    // times to settle its iteration count.
    static std::unique_ptr<CKestravaDoc> doc = [] {
        auto d = std::make_unique<CKestravaDoc>();
        d->OnNewDocument();
        d->setWhoisReader(LookupWhoisReader::current());
        d->AddDomain(QString(), 0, QString(), 1);
        for (int i = 0; i < kDomains; ++i)
            d->AddDomain(QStringLiteral("name%1.com").arg(i), 0, QString(), 0);
        d->AddDomain(QString(), 0, QString(), 2);
        CDomainManagerData& table = d->domainData();
        // Just the two rows that the benchmark switches between get replies. Their expiry dates
        // differ by a day, 2027-01-01 and 2027-01-02.
        for (int row = 0; row < 2; ++row) {
            const QString domain = table.GetString(row, Col::Domain);
            table.SetValue(row, Col::RegistryWhois, OleVariant::fromString(bigReply(domain)));
            table.SetValue(row, Col::RegistrarWhois, OleVariant::fromString(bigReply(domain)));
            table.SetValue(row, Col::Owner, OleVariant::fromString(QStringLiteral("Owner")));
            table.SetValue(row, Col::RegistryExpiry,
                           OleVariant::fromDate(OleDateTime(2027, 1, 1).addDays(row)));
        }
        return d;
    }();
    return *doc;
}

void BM_SelectAnotherDomain(benchmark::State& state)
{
    CKestravaDoc& doc = project();
    CKestravaView view(&doc);
    view.OnCreate();
    view.resize(1000, 400);
    view.show();
    view.OnInitialUpdate();
    const QStringList domains = {doc.domainData().GetString(0, Col::Domain),
                                 doc.domainData().GetString(1, Col::Domain)};
    // Rows alternate 0, 1, 0, 1, so each pass selects a domain other than the one before it.
    int next = 0;
    for (auto _ : state) {
        doc.SetSelectedDomain(domains[next]);
        doc.UpdateAllViews(ViewUpdateHint::All);
        // repaint() paints at once, inside the timed pass; update() would queue the paint for an
        // event loop that this loop does not run.
        view.registryPage()->viewport()->repaint();
        next = 1 - next;
    }
    // Read after the loop, so it costs no measured time; a value far below 1,048,576 means the
    // page did not hold the whole reply.
    state.counters["reply_chars"] = double(view.registryPage()->toPlainText().size());
}
BENCHMARK(BM_SelectAnotherDomain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
