// A web script that answers an alert post with more than the HTTP client
// reads has not been seen to take the alert whole: the post fails, and says
// why, so the failure reaches the user as an undelivered alert.

#include "LoopbackHttpPeer.h"

#include "domaindata/AlertDispatcher.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "foundation/HttpTransfer.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TempProfile.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

TEST(AlertPostReplyLimit, AReplyCutAtTheLimitFailsThePost)
{
    TempProfile profile;
    LoopbackHttpPeer peer;
    QString error;
    ASSERT_TRUE(peer.start(&error)) << error.toStdString();
    qputenv("no_proxy", "127.0.0.1,127.0.0.2,localhost");

    WorkerHub hub;
    std::optional<HttpGetNotice> done;
    long long doneCode = -1;
    hub.setHandler(int(WorkerMessage::HttpGetNotify),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       const auto* notice = dynamic_cast<const HttpGetNotice*>(payload.get());
                       if (!notice || (code != kHttpGetDone && code != kHttpGetFailed))
                           return;
                       done = *notice;
                       doneCode = code;
                       theHttpGetArray.RemoveHttpGet(notice->serial);
                   });

    const QString script =
        peer.url(LoopbackHttpPeer::Kind::Plain,
                 QStringLiteral("/alert/huge?n=%1").arg(HttpTransfer::kMaxReplyBytes + 1));
    AlertDispatcher::PostToWebScript(script, QStringLiteral("alert=x"), hub.mailbox());
    ASSERT_TRUE(waitUntil([&done] { return done.has_value(); }, 60000));

    EXPECT_EQ(doneCode, kHttpGetFailed);
    EXPECT_EQ(done->requestTag, QStringLiteral("ALERT::::WEBSCRIPT"));
    EXPECT_TRUE(done->errorText.contains(QStringLiteral("64 MiB"))) << done->errorText.toStdString();
}
