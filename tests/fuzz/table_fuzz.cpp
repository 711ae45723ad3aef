// libFuzzer target for the domain data file loader: any bytes must load
// without a crash, a leak or undefined behaviour, and leave the domain table
// with unique, ascending SIDs. Not part of the normal build:
//
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang \
//         -DCMAKE_CXX_COMPILER=clang++ -DKESTRAVA_FUZZ=ON -DKESTRAVA_TESTS=OFF
//   cmake --build build/fuzz --target table_fuzz
//   build/fuzz/tests/fuzz/table_fuzz -max_len=4096 tests/data/tables

#include "domaindata/CDomainManagerData.h"
#include "foundation/ArchiveReader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "table_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    CDomainManagerData table;
    try {
        ArchiveReader ar(buffer, QStringLiteral("fuzz.bin"));
        table.Serialize(ar);
    } catch (const ArchiveException&) {
    }
    // The SID index holds whatever was read.
    const int sid = table.FindHeading(QStringLiteral("SID"));
    for (int row = 1; row < table.GetRowCount(); ++row) {
        if (table.GetValueAt(row - 1, sid).intValue() >= table.GetValueAt(row, sid).intValue())
            std::abort();
    }
    for (quint32 s : table.viewSids()) {
        if (table.FindRowBySid(s) < 0)
            std::abort();
    }
    return 0;
}
