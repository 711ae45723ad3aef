#include "HttpLoopbackTest.h"
#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(CHttpGetArray, KeepsEachOperationToItsOwnList)
{
    TempProfile profile;
    CHttpGetArray registry(10ms);

    CHttpGet* listed = registry.add(std::make_unique<CHttpGet>());
    auto* unlisted = new CHttpGet;
    registry.CancelHttpGet(unlisted); // never added: only the cancelled list
    EXPECT_EQ(registry.runningCount(), 1);
    EXPECT_EQ(registry.cancelledCount(), 1);
    EXPECT_TRUE(registry.IsHttpGetCancelled(unlisted));
    EXPECT_TRUE(unlisted->isCancelled());
    EXPECT_FALSE(registry.IsHttpGetCancelled(listed));

    // Removal looks at the running list only.
    EXPECT_FALSE(registry.RemoveHttpGet(unlisted));
    EXPECT_FALSE(registry.RemoveHttpGet(static_cast<CHttpGet*>(nullptr)));
    EXPECT_TRUE(registry.IsHttpGetCancelled(unlisted));

    registry.CancelHttpGet(listed);
    EXPECT_EQ(registry.runningCount(), 0);
    EXPECT_EQ(registry.cancelledCount(), 2);

    // A request deleted by its owner leaves the cancelled list first.
    delete listed;
    EXPECT_EQ(registry.cancelledCount(), 1);

    CHttpGet* finished = registry.add(std::make_unique<CHttpGet>());
    const std::uint64_t serial = finished->serial();
    EXPECT_EQ(registry.findRunning(serial), finished);
    EXPECT_TRUE(registry.RemoveHttpGet(serial));
    EXPECT_FALSE(registry.RemoveHttpGet(serial));

    // A request that never ran counts as finished for the sweep.
    registry.DeleteFinished();
    EXPECT_EQ(registry.cancelledCount(), 0);
    EXPECT_EQ(registry.runningCount(), 0);
}

using CHttpGetArraySweep = HttpLoopbackTest;

TEST_F(CHttpGetArraySweep, FreesFinishedRequestsAndLeavesBlockedOnes)
{
    m_registry.add(std::make_unique<CHttpGet>());
    auto blocked = std::make_unique<CHttpGet>();
    // No time-out: the worker waits on the stalled peer until it is deleted.
    blocked->StartRequest(url(Kind::Plain, QStringLiteral("/stall")), 0);
    CHttpGet* stalled = m_registry.add(std::move(blocked));

    m_registry.DeleteFinished();
    EXPECT_EQ(m_registry.runningCount(), 1);
    EXPECT_EQ(m_registry.findRunning(stalled->serial()), stalled);
    EXPECT_TRUE(stalled->isRunning());

    // Deleting a running request aborts its worker and waits for it.
    EXPECT_TRUE(m_registry.RemoveHttpGet(stalled));
    EXPECT_EQ(m_registry.runningCount(), 0);
}

} // namespace
