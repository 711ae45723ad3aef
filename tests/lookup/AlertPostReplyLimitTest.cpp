// A web script that answers an alert post with more than the HTTP client
// reads has not been seen to take the alert whole: the post fails, and says
// why, so the failure reaches the user as an undelivered alert.

#include "AlertPostWatch.h"
#include "LoopbackHttpPeer.h"

#include "domaindata/AlertDispatcher.h"
#include "foundation/HttpTransfer.h"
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

    AlertPostWatch post;

    const QString script =
        peer.url(LoopbackHttpPeer::Kind::Plain,
                 QStringLiteral("/alert/huge?n=%1").arg(HttpTransfer::kMaxReplyBytes + 1));
    AlertDispatcher::PostToWebScript(script, QStringLiteral("alert=x"), post.hub.mailbox());
    ASSERT_TRUE(waitUntil([&post] { return post.done.has_value(); }, 60000));

    EXPECT_EQ(post.doneCode, kHttpGetFailed);
    EXPECT_EQ(post.done->requestTag, QStringLiteral("ALERT::::WEBSCRIPT"));
    EXPECT_TRUE(post.done->errorText.contains(QStringLiteral("64 MiB")))
        << post.done->errorText.toStdString();
}
