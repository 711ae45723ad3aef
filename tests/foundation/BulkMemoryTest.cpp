// The chunks that a large load cuts its rows from: which blocks come from
// them, and that a chunk goes back once nothing in it is used, whoever
// holds the last block.

#include "TableTestSupport.h"

#include "foundation/BulkMemory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

constexpr std::size_t kLarge = std::size_t(256) << 20;

TEST(BulkMemory, OnlyALargeScopeCutsBlocksFromChunks)
{
    struct Case
    {
        const char* name;
        std::size_t expectedLoad; // 0: no scope
        std::size_t block;
        bool fromChunk;
    };
    const Case cases[] = {
        {"no scope", 0, 64, false},
        {"small load", BulkMemory::kLeastBulkLoad - 1, 64, false},
        {"large load", kLarge, 64, true},
        {"large block of a large load", kLarge, std::size_t(8) << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BulkMemory::Scope> scope;
        if (c.expectedLoad > 0)
            scope = std::make_unique<BulkMemory::Scope>(c.expectedLoad);
        void* block = BulkMemory::allocate(c.block);
        std::memset(block, 0x5A, c.block);
        EXPECT_EQ(BulkMemory::owns(block), c.fromChunk);
        BulkMemory::release(block);
    }
}

TEST(BulkMemory, AChunkGoesBackWhenItsScopeEndedAndItsLastBlockIsReleased)
{
    const std::size_t heldBefore = BulkMemory::heldBytes();
    char* first = nullptr;
    char* second = nullptr;
    {
        const BulkMemory::Scope scope(kLarge);
        first = static_cast<char*>(BulkMemory::allocate(100));
        second = static_cast<char*>(BulkMemory::allocate(100));
        std::memcpy(first, "first", 6);
        std::memcpy(second, "second", 7);
        // A scope inside another changes nothing.
        const BulkMemory::Scope inner(kLarge);
        void* third = BulkMemory::allocate(100);
        EXPECT_TRUE(BulkMemory::owns(third));
        BulkMemory::release(third);
    }
    // The chunks prepared ahead and the unused end of the last went back.
    EXPECT_LE(BulkMemory::heldBytes() - heldBefore, std::size_t(2) << 20);
    // The blocks outlive the scope that cut them.
    EXPECT_STREQ(first, "first");
    BulkMemory::release(first);
    ASSERT_TRUE(BulkMemory::owns(second));
    EXPECT_STREQ(second, "second");
    std::thread([second] { BulkMemory::release(second); }).join();
    EXPECT_FALSE(BulkMemory::owns(second));
    EXPECT_EQ(BulkMemory::heldBytes(), heldBefore);
}

TEST(BulkMemory, RowsLoadedInBulkOutliveTheirTableAndChangeAsAnyRow)
{
    ScopedUiFakes fakes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.bin"));
    const QString reply = QStringLiteral("Registrant: Zoë Ünal € ").repeated(60);
    {
        CGenericTableData table;
        for (int r = 0; r < 3; ++r) {
            table.SetString(r, QStringLiteral("Domain"), QStringLiteral("d%1.com").arg(r));
            table.SetString(r, QStringLiteral("Owner"), QStringLiteral("Zoë € %1").arg(r));
            table.SetString(r, QStringLiteral("Raw Whois"), reply);
            table.SetInt(r, QStringLiteral("Ttl"), 3600 + r);
        }
        ASSERT_TRUE(table.SaveToFile(path));
    }

    auto table = std::make_unique<CGenericTableData>();
    const void* cell = nullptr;
    {
        const BulkMemory::Scope scope(kLarge);
        ASSERT_TRUE(table->LoadFromFile(path));
        cell = &table->GetValueAt(1, 0);
        EXPECT_TRUE(BulkMemory::owns(cell));
    }
    const CGenericDataRow kept = table->row(1);
    // A new column moves the row's cells out of the chunk; its loaded texts
    // stay readable.
    ASSERT_TRUE(table->SetString(2, QStringLiteral("Notes"), QStringLiteral("moved")));
    EXPECT_EQ(table->GetString(2, QStringLiteral("Domain")), QStringLiteral("d2.com"));
    EXPECT_FALSE(BulkMemory::owns(&table->GetValueAt(2, 0)));
    ASSERT_TRUE(table->RemoveRow(0));
    table.reset();

    EXPECT_FALSE(BulkMemory::owns(cell));
    EXPECT_EQ(kept.cellValue(0).textValue(), QStringLiteral("d1.com"));
    EXPECT_EQ(kept.cellValue(1).textValue(), QStringLiteral("Zoë € 1"));
    EXPECT_EQ(kept.cellValue(2).textValue(), reply);
    EXPECT_EQ(kept.cellValue(3).intValue(), 3601);
}

} // namespace
