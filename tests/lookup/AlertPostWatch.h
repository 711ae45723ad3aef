#pragma once

#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"

#include <memory>
#include <optional>

/// A hub that an alert post reports to, keeping the notice that ends it
/// (done or failed) and letting the post go from the running list.
struct AlertPostWatch
{
    AlertPostWatch()
    {
        hub.setHandler(int(WorkerMessage::HttpGetNotify),
                       [this](long long code, std::unique_ptr<WorkerResult> payload) {
                           const auto* notice = dynamic_cast<const HttpGetNotice*>(payload.get());
                           if (!notice || (code != kHttpGetDone && code != kHttpGetFailed))
                               return;
                           done = *notice;
                           doneCode = code;
                           theHttpGetArray.RemoveHttpGet(notice->serial);
                       });
    }

    WorkerHub hub;
    std::optional<HttpGetNotice> done;
    long long doneCode = -1;
};
