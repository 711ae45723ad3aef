#pragma once

#include "LookupEngineDoubles.h"

#include "foundation/CHttpGetArray.h"
#include "lookup/LookupEngine.h"
#include "lookup/NetworkJobLists.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <gtest/gtest.h>

#include <memory>

/// A lookup engine on a temporary profile with a fake document, window,
/// registrars and clocks, and lists of running jobs of its own.
class LookupEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override { shell.document = &document; }

    /// Builds the engine (after the test has written its settings).
    LookupEngine& makeEngine(LookupEngine::Setup setup = {})
    {
        setup.clock = &clock;
        setup.httpRequests = &http;
        setup.networkJobs = &jobs;
        engine = std::make_unique<LookupEngine>(shell, registrars, std::move(setup));
        return *engine;
    }

    QStringList queued() const
    {
        QStringList out;
        for (int i = 0; i < engine->queue().count(); ++i)
            out << engine->queue().textAt(i);
        return out;
    }

    TempProfile profile;
    ScopedUiFakes ui;
    FakeLookupDocument document;
    RecordingLookupShell shell;
    FakeRegistrarLookups registrars;
    FakeMonotonicClock clock;
    CHttpGetArray http;
    NetworkJobLists jobs;
    std::unique_ptr<LookupEngine> engine; // last: it goes first
};
