#pragma once

#include <QString>

#include <atomic>
#include <optional>

/// The largest registrar reply read; the rest is dropped.
inline constexpr quint32 kApiReplyByteCap = 64u * 1024u * 1024u;
/// The longest reason taken from a registrar's error reply.
inline constexpr qsizetype kApiReplyErrorCap = 200;

/// Makes the API requests of the calling thread give up once `flag` is set
/// (shut-down), for the life of this object.
class ScopedApiCancelFlag final
{
public:
    explicit ScopedApiCancelFlag(const std::atomic<bool>* flag);
    ~ScopedApiCancelFlag();
    ScopedApiCancelFlag(const ScopedApiCancelFlag&) = delete;
    ScopedApiCancelFlag& operator=(const ScopedApiCancelFlag&) = delete;

private:
    const std::atomic<bool>* m_previous;
};

/// A paged domain list that stops at its page cap while pages still come
/// notes it here, so the list worker can tell the import the list was cut.
void NoteApiListPageCap();
/// Whether the calling thread noted a page cap since the last call.
bool TakeApiListPageCap();

/// One synchronous GET inside a registrar worker, bounded by "Settings"/
/// "HTTP Timeout". `headers` (CR LF separated) replace the default request
/// headers when given. The reply body, also after a failed request (then
/// normally empty); nothing when the request timed out or the worker was
/// cancelled. The address is never logged or shown: it may carry keys.
std::optional<QString> RunApiRequest(const QString& address, const QString& tag,
                                     const std::optional<QString>& headers = std::nullopt);

/// Why the first request of the calling thread that failed since the last
/// call failed (the HTTP layer's text, e.g. "Access Denied" or a connection
/// error); empty when none failed. Clears it.
QString TakeApiRequestFailure();

/// A registrar that answered a request with its own error reply (wrong
/// keys, a client address it does not allow): `text`, made one plain line
/// of at most kApiReplyErrorCap characters, becomes the calling thread's
/// failure unless a request failed before. An empty text is told as a
/// refusal without a reason.
void NoteApiReplyError(const QString& text);
