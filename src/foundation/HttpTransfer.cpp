/*
 * Performs single HTTP exchanges on one libcurl easy handle and reports their course to an
 * observer. A call of perform resets the per-hop state, sets the options anew and blocks in
 * curl_easy_perform, while callbacks collect headers and body and watch for cancellation, size
 * limits and stalls. A callback that ends the transfer early records the reason in stop before it
 * returns the value that makes libcurl abort; outcome looks at that reason ahead of libcurl's
 * result code. The callbacks share this state without locks, so one object serves one thread at a
 * time.
 */
#include "foundation/HttpTransfer.h"

#include "platform/Windows1252Codec.h"

#include <QFile>

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

/// Why a transfer stopped before libcurl finished it.
enum class Stop
{
    None,
    // The header block alone settled the result, so the body is not read.
    AfterHeaders,
    // The owner's byte cap was reached, which counts as a normal response.
    Capped,
    Cancelled,
    Closing,
    // Covers both a pause without traffic and a passed overall deadline.
    Stalled,
    HeadersTooLarge,
    ReplyTooLarge
};

QString headersTooLarge()
{
    return QStringLiteral("The reply's headers are too large");
}

QString replyTooLarge()
{
    return QStringLiteral("The reply is larger than %1 MiB, the most that is read: it was cut off")
        .arg(HttpTransfer::kMaxReplyBytes / (1024 * 1024));
}

QString text(const char* ascii)
{
    return QString::fromUtf8(ascii);
}

/// libcurl takes file names as bytes in the file system's encoding.
QByteArray fileName(const QString& path)
{
    return QFile::encodeName(path);
}

// Looks for the expected text in the whole header block, without regard to case; an empty text or
// "*" accepts every reply.
bool hasContentType(const QByteArray& headers, const QString& expected)
{
    if (expected.isEmpty() || expected == QStringLiteral("*"))
        return true;
    return Windows1252Codec::decode(headers).contains(expected, Qt::CaseInsensitive);
}

} // namespace

// Holds what the static callbacks need, which they reach through the user pointer given to
// libcurl. The handle is kept across hops so that a cached connection can be used again.
struct HttpTransfer::Impl
{
    explicit Impl(HttpTransferObserver& o) : observer(o), handle(curl_easy_init()) {}
    ~Impl()
    {
        // The observer must still be alive here, because closing a socket reports through it.
        if (handle)
            curl_easy_cleanup(handle); // closes the cached connection: state texts
    }

    // Clears what the last hop left, or its status, body or stop reason would show up in the next
    // outcome. Only a pointer to the hop is kept, so the caller's object must live until perform
    // returns.
    void resetHop(const HttpHop& h)
    {
        hop = &h;
        stop = Stop::None;
        status = 0;
        block.clear();
        headers.clear();
        body.clear();
        contentTypeMissing = false;
        sawResponse = false;
        inFinalResponse = false;
        resolving = false;
        lastTotal = 0;
        // Starting the stall clock here keeps time before this hop out of the count.
        lastActivity = SteadyClock::now();
        errorBuffer[0] = '\0';
    }

    void setOptions(curl_slist* headerList);
    HttpHopOutcome outcome(CURLcode rc);

    size_t onHeader(const char* data, size_t size);
    size_t onBody(const char* data, size_t size);
    int onProgress(curl_off_t dlnow, curl_off_t ulnow);

    // libcurl takes plain function pointers, so these wrappers pass the call on to the object. For
    // headers and body, a return value other than size * count makes libcurl abort the transfer.
    static size_t headerCallback(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<Impl*>(self)->onHeader(data, size * count);
    }
    static size_t writeCallback(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<Impl*>(self)->onBody(data, size * count);
    }
    static int progressCallback(void* self, curl_off_t, curl_off_t dlnow, curl_off_t,
                                curl_off_t ulnow)
    {
        return static_cast<Impl*>(self)->onProgress(dlnow, ulnow);
    }
    static int resolverStartCallback(void*, void*, void* self)
    {
        auto* d = static_cast<Impl*>(self);
        d->resolving = true;
        d->observer.onState(QStringLiteral("Looking up server"));
        return 0;
    }
    static curl_socket_t openSocketCallback(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* d = static_cast<Impl*>(self);
        // Opening a socket is the first sign that the lookup succeeded. Clearing the flag keeps a
        // second address attempt from reporting it again.
        if (d->resolving) {
            d->resolving = false;
            d->observer.onState(QStringLiteral("Server located"));
        }
        d->observer.onState(QStringLiteral("Connecting to server"));
        // A failed socket() returns -1, which libcurl reads as CURL_SOCKET_BAD. SOCK_CLOEXEC keeps
        // the descriptor out of programs started through exec.
        return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }
    static int closeSocketCallback(void* self, curl_socket_t socketFd)
    {
        auto* d = static_cast<Impl*>(self);
        d->observer.onState(QStringLiteral("Closing connection"));
        const int rc = close(socketFd);
        d->observer.onState(QStringLiteral("Connection closed"));
        return rc;
    }
    // Runs when the connection is ready, a reused one included, so a hop without a new socket
    // still reports these two states.
    static int prereqCallback(void* self, char*, char*, int, int)
    {
        auto* d = static_cast<Impl*>(self);
        d->observer.onState(QStringLiteral("Connected to server"));
        d->observer.onState(QStringLiteral("Sending request to server"));
        return CURL_PREREQFUNC_OK;
    }

    HttpTransferObserver& observer;
    CURL* handle;
    const HttpHop* hop = nullptr;
    Stop stop = Stop::None;
    long status = 0;
    QByteArray block; // header lines of the response being read
    QByteArray headers;
    QByteArray body;
    bool contentTypeMissing = false;
    bool sawResponse = false;
    // Set at the blank line that ends a non-interim header block; header lines after it are
    // trailers.
    bool inFinalResponse = false;
    bool resolving = false;
    curl_off_t lastTotal = 0;
    SteadyClock::time_point lastActivity;
    // libcurl writes here during the transfer, so the buffer has to live as long as the handle
    // uses it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Sets the options for one hop. libcurl copies string options, which is why temporaries are fine
// for them; the header list and the POST body are not copied and must outlive curl_easy_perform.
void HttpTransfer::Impl::setOptions(curl_slist* headerList)
{
    CURL* h = handle;
    // Without the reset, a client certificate, proxy login or body from an earlier hop would stay
    // in force.
    curl_easy_reset(h); // options only; the cached connection stays
    curl_easy_setopt(h, CURLOPT_URL, hop->url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    // Worker threads run this, and libcurl's signal-based time-outs do not suit a threaded
    // process.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect comes back as a response, so HttpGetWorker can check the origin before it sends
    // headers or a body to the new address.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Brevalo"); // unless the headers name one
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // Makes libcurl keep the Last-Modified time that outcome asks for.
    curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
    // Otherwise a proxy's 200 reply to CONNECT would reach onHeader and pass for the server's own
    // reply.
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (hop->post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The explicit length lets the body contain NUL bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{hop->body.size()});
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, hop->body.constData());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    // The peer is always verified; a CA file named the OpenSSL way is honoured.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString caFile = qEnvironmentVariable("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, fileName(caFile).constData());
    if (!hop->clientCertificate.isEmpty()) {
        const QByteArray pem = fileName(hop->clientCertificate);
        curl_easy_setopt(h, CURLOPT_SSLCERT, pem.constData());
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(h, CURLOPT_SSLKEY, pem.constData());
    }
    if (!hop->proxyLogin.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, hop->proxyLogin.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, hop->proxyPassword.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    // Connecting gets a third of the time-out: 180000 ms gives 60000. At least 1 is passed, since
    // 2 / 3 is 0 and libcurl takes 0 as its own default limit.
    if (hop->timeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         long{std::max<quint32>(1, hop->timeoutMs / 3)});

    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Impl::headerCallback);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Impl::writeCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only with this switched off, and cancelling, closing and
    // stall detection depend on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Impl::progressCallback);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(h, CURLOPT_RESOLVER_START_FUNCTION, &Impl::resolverStartCallback);
    curl_easy_setopt(h, CURLOPT_RESOLVER_START_DATA, this);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &Impl::openSocketCallback);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &Impl::closeSocketCallback);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &Impl::prereqCallback);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
}

// Receives one header line per call and gathers the lines until the blank one, where the status
// decides how to go on. For a 302 the block is stored, stop becomes AfterHeaders and the transfer
// ends without its body; for a 200 with the expected type the body follows through onBody.
size_t HttpTransfer::Impl::onHeader(const char* data, size_t size)
{
    QByteArray line(data, static_cast<qsizetype>(size));
    // A status line starts a new block, so after an interim reply or a proxy challenge only the
    // latest response's headers remain.
    if (line.startsWith("HTTP/")) {
        if (!sawResponse)
            observer.onState(QStringLiteral("Request sent to server"));
        sawResponse = true;
        inFinalResponse = false;
        block.clear();
    }
    if (inFinalResponse)
        return size; // trailers of a chunked body
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (!line.isEmpty()) {
        if (block.size() + line.size() > kMaxHeaderBytes) {
            // The reason must be set before returning 0, because libcurl itself reports just a
            // write error.
            stop = Stop::HeadersTooLarge;
            return 0;
        }
        block += line + "\r\n";
        return size;
    }

    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200) {
        block.clear(); // an interim reply; the real one follows
        return size;
    }
    inFinalResponse = true;
    status = code;
    headers = block;
    if (code == 407 && !hop->proxyLogin.isEmpty())
        return size; // libcurl answers the proxy's challenge and asks again
    if (code == 200) {
        if (hasContentType(headers, hop->expectedContentType))
            return size;
        // The status stays 200, so this flag is what tells the caller that the reply was refused
        // for its type.
        contentTypeMissing = true;
    }
    // Only a 200 reply's body is wanted; everything else is decided now.
    stop = Stop::AfterHeaders;
    // libcurl ends with an error here, yet outcome sees AfterHeaders and reports a normal
    // response.
    return 0;
}

size_t HttpTransfer::Impl::onBody(const char* data, size_t size)
{
    if (status != 200)
        return size; // the body of a proxy challenge that libcurl answers
    // An owner's cap ends the reply where the owner wants it to end; the
    // reply is then whole as far as the owner is concerned. Without one
    // within our limit, a reply beyond the limit is a failure: the text
    // that was read is not all there is.
    const quint32 cap = hop->byteCap;
    // A cap above the built-in limit is treated as no cap, so such a reply fails at the limit.
    const bool ownersCap = cap != 0 && qint64{cap} <= kMaxReplyBytes;
    size_t offset = 0;
    // Working in chunks lets cancellation and both limits take effect within one large delivery
    // from libcurl.
    while (offset < size) {
        if (observer.isCancelled()) {
            stop = Stop::Cancelled;
            return 0;
        }
        const size_t chunk = std::min(size - offset, static_cast<size_t>(kChunkSize));
        // The chunk that would cross the limit is not stored; a reply of exactly the limit still
        // passes.
        if (!ownersCap && body.size() + static_cast<qint64>(chunk) > kMaxReplyBytes) {
            stop = Stop::ReplyTooLarge;
            return 0;
        }
        body.append(data + offset, static_cast<qsizetype>(chunk));
        offset += chunk;
        observer.onBytes(body.size());
        // Chunks are not cut at the cap, so the body can exceed it by less than one chunk.
        if (ownersCap && body.size() >= qint64{cap}) {
            stop = Stop::Capped;
            return 0;
        }
    }
    return size;
}

// libcurl calls this repeatedly, also while no data moves, which is what makes a stall visible; a
// non-zero result aborts the transfer.
int HttpTransfer::Impl::onProgress(curl_off_t dlnow, curl_off_t ulnow)
{
    // Closing is checked before cancelling because the two end differently: HttpGetWorker drops
    // the reply of a closed request but decodes what a cancelled one has read.
    if (observer.isClosing()) {
        stop = Stop::Closing;
        return 1;
    }
    if (observer.isCancelled()) {
        stop = Stop::Cancelled;
        return 1;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    // A peer that trickles bytes would hold the request for ever without an
    // overall limit; it holds while bytes still come.
    if (hop->deadline != SteadyClock::time_point{} && now >= hop->deadline) {
        stop = Stop::Stalled;
        return 1;
    }
    const curl_off_t total = dlnow + ulnow;
    // Traffic in either direction restarts the stall clock.
    if (total != lastTotal) {
        lastTotal = total;
        lastActivity = now;
        return 0;
    }
    // Sending and receiving each get a third of the time-out without progress.
    const auto stall = std::chrono::milliseconds(hop->timeoutMs / 3);
    // With a time-out of 180000 ms, a pause of 60 seconds ends the hop.
    if (hop->timeoutMs > 0 && now - lastActivity >= stall) {
        stop = Stop::Stalled;
        return 1;
    }
    return 0;
}

// Merges the recorded stop reason and libcurl's code into one result. Status, headers and body are
// filled in for failures too: HttpGetWorker repeats a GET that failed with status 0 and keeps the
// partial text of a failed 200.
HttpHopOutcome HttpTransfer::Impl::outcome(CURLcode rc)
{
    HttpHopOutcome out;
    if (status == 0 && rc == CURLE_OK)
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    out.status = status;
    out.headers = headers;
    out.body = body;
    out.contentTypeMissing = contentTypeMissing;
    // A negative value means no known date; HttpGetWorker then stores an invalid time if the
    // header was present.
    curl_off_t fileTime = -1;
    if (curl_easy_getinfo(handle, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK)
        out.lastModified = fileTime;

    switch (stop) {
    case Stop::Closing:
        out.end = HttpHopOutcome::End::Closing;
        return out;
    case Stop::Cancelled:
        out.end = HttpHopOutcome::End::Cancelled;
        return out;
    case Stop::Stalled:
        out.end = HttpHopOutcome::End::Failed;
        // libcurl only knows that a callback aborted, so the text of its time-out error is used
        // instead.
        out.errorText = text(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
        return out;
    case Stop::HeadersTooLarge:
        out.end = HttpHopOutcome::End::Failed;
        out.errorText = headersTooLarge();
        return out;
    case Stop::ReplyTooLarge:
        out.end = HttpHopOutcome::End::Failed;
        out.errorText = replyTooLarge();
        return out;
    // Both stops are intended, so the error code in rc is ignored.
    case Stop::AfterHeaders:
    case Stop::Capped:
        out.end = HttpHopOutcome::End::Response;
        return out;
    case Stop::None:
        break;
    }
    // Reached by a reply read to its end, or by a 407 that remains after libcurl tried the proxy
    // login.
    if (rc == CURLE_OK && status != 0) {
        out.end = HttpHopOutcome::End::Response;
        return out;
    }
    out.end = HttpHopOutcome::End::Failed;
    // libcurl refuses a header line longer than it buffers as out of memory.
    if (rc == CURLE_OUT_OF_MEMORY && sawResponse && !inFinalResponse) {
        out.errorText = headersTooLarge();
        return out;
    }
    // The buffer holds the more specific message but may be empty; the general text for the code
    // then stands in.
    out.errorText = text(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc));
    if (out.errorText.isEmpty())
        out.errorText = QStringLiteral("The request failed");
    out.errorText.truncate(1023);
    return out;
}

HttpTransfer::HttpTransfer(HttpTransferObserver& observer) : d(std::make_unique<Impl>(observer)) {}

HttpTransfer::~HttpTransfer() = default;

// False when curl_easy_init failed; perform must not be called then.
bool HttpTransfer::isValid() const
{
    return d->handle != nullptr;
}

// Blocks the calling thread for the whole exchange; the observer is called from inside it.
HttpHopOutcome HttpTransfer::perform(const HttpHop& hop)
{
    d->resetHop(hop);
    curl_slist* headerList = nullptr;
    for (const QByteArray& line : hop.headers) {
        curl_slist* grown = curl_slist_append(headerList, line.constData());
        // A failed append leaves the earlier list intact and still owned here, so it is freed
        // before returning.
        if (!grown) {
            curl_slist_free_all(headerList);
            HttpHopOutcome out;
            out.errorText = QStringLiteral("Out of memory");
            return out;
        }
        headerList = grown;
    }
    d->setOptions(headerList);
    const CURLcode rc = curl_easy_perform(d->handle);
    // The handle refers to this list during the transfer, so it can be freed only now.
    curl_slist_free_all(headerList);
    HttpHopOutcome out = d->outcome(rc);
    // The hop belongs to the caller and may be gone after the return.
    d->hop = nullptr;
    return out;
}
