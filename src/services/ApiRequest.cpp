/*
 * Runs a GET to completion on the calling thread by polling it, and gathers what went wrong on the
 * way. The cancel flag, the failure text and the page-cap mark are thread-local, so workers never
 * see each other's state, and the Take functions must run on the thread that made the requests.
 * Taking a note clears it, ready for the next job.
 */
#include "services/ApiRequest.h"

#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetSync.h"
#include "foundation/HttpSettings.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

thread_local const std::atomic<bool>* t_cancel = nullptr;
thread_local QString t_failure;
thread_local bool t_pageCap = false;

bool cancelled()
{
    return t_cancel && t_cancel->load();
}

void noteFailure(const QString& reason)
{
    if (t_failure.isEmpty())
        t_failure = reason;
}

} // namespace

// Scopes may nest: the outer flag comes back at the end, so they must end in reverse order on
// their own thread.
ScopedApiCancelFlag::ScopedApiCancelFlag(const std::atomic<bool>* flag) : m_previous(t_cancel)
{
    t_cancel = flag;
}

ScopedApiCancelFlag::~ScopedApiCancelFlag()
{
    t_cancel = m_previous;
}

void NoteApiListPageCap()
{
    t_pageCap = true;
}

bool TakeApiListPageCap()
{
    return std::exchange(t_pageCap, false);
}

std::optional<QString> RunApiRequest(const QString& address, const QString& tag,
                                     const std::optional<QString>& headers)
{
    if (cancelled())
        return std::nullopt;
    const quint32 timeoutMs = HttpSettings::timeoutMs();
    auto request = std::make_unique<CHttpGet>();
    request->SetRequestTag(tag);
    request->setRequestId(0);
    request->setProgressEnabled(false);
    request->setByteCap(kApiReplyByteCap);
    if (headers)
        request->SetRequestHeaders(*headers);
    request->StartRequest(address, timeoutMs);

    const auto timeout = std::chrono::milliseconds(timeoutMs);
    while (!request->waitFinished(kHttpSyncPoll)) {
        const CHttpGet::Clock::time_point started = request->startTime();
        // A timeout of 0 sets no limit, and a request whose start time is still unset does not
        // count as late.
        const bool late = timeoutMs != 0 && started != CHttpGet::Clock::time_point{} &&
                          CHttpGet::Clock::now() - started > timeout;
        if (!late && !cancelled())
            continue;
        // Given up: the registry stops it at its next chunk and frees it.
        if (request->Abandon(theHttpGetArray)) {
            // Ownership went with the successful Abandon; without the release the unique_ptr would
            // delete the object too.
            request.release();
            if (late)
                noteFailure(QStringLiteral("The request timed out"));
            return std::nullopt;
        }
    }
    if (!request->GetErrorText().isEmpty())
        noteFailure(request->GetErrorText());
    return request->replyText();
}

void NoteApiReplyError(const QString& text)
{
    // The registrar's words are shown to the user: one line, no control
    // characters, and not a whole page of them.
    QString line;
    line.reserve(std::min(text.size(), kApiReplyErrorCap + 1));
    for (const QChar c : text) {
        const bool space = c.isSpace() || c.category() == QChar::Other_Control;
        if (space && (line.isEmpty() || line.endsWith(u' ')))
            continue;
        line += space ? QChar(u' ') : c;
        // One character past the cap is enough to show that the text is too long: 500 letters stop
        // at 201, then become 197 and "...", exactly 200.
        if (line.size() > kApiReplyErrorCap)
            break;
    }
    line = line.trimmed();
    if (line.size() > kApiReplyErrorCap)
        line = line.left(kApiReplyErrorCap - 3).trimmed() + QLatin1String("...");
    noteFailure(line.isEmpty() ? QStringLiteral("The registrar refused the request") : line);
}

QString TakeApiRequestFailure()
{
    return std::exchange(t_failure, QString());
}
