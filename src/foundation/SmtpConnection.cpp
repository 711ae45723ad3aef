/*
 * Carries an SMTP session's bytes over a TCP socket, in the clear or through OpenSSL. `open`
 * connects a non-blocking socket, `startTls` may then wrap it, and `writeAll` and `readSome` take
 * the TLS or the plain path depending on whether a TLS session exists. Waiting is done by poll
 * against a deadline fixed once per call, so retries do not extend the timeout. Failures are
 * thrown as ECSmtp; `open` closes the socket first, while the other calls leave that to `close` or
 * the destructor.
 */
#include "foundation/SmtpConnection.h"

#include "foundation/ECSmtp.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

using SteadyClock = std::chrono::steady_clock;

/// Largest piece read from the socket at once.
constexpr int kReadPiece = 16384;

int millisecondsLeft(SteadyClock::time_point deadline)
{
    // Rounded up, so that a remainder under a millisecond does not become 0 and make poll spin
    // until the deadline. A deadline already past gives 0, which polls once without waiting.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

/// Waits until the socket is ready for `events`: 109 when the wait itself
/// fails, `timeoutError` when the deadline passes. Errors and hang-ups count
/// as ready; the I/O that follows reports them.
void waitFor(int fd, short events, SteadyClock::time_point deadline,
             SmtpError timeoutError = SmtpError::NotResponding)
{
    while (true) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, millisecondsLeft(deadline));
        if (r > 0) {
            return;
        }
        if (r == 0) {
            // poll can return before the deadline, as its wait is capped at INT_MAX milliseconds,
            // so the clock decides.
            if (SteadyClock::now() >= deadline) {
                throw ECSmtp(timeoutError);
            }
            continue;
        }
        // A signal merely restarts the loop, with the time left worked out anew.
        if (errno != EINTR) {
            throw ECSmtp(SmtpError::WaitFailed);
        }
    }
}

// A socket BIO that sends with MSG_NOSIGNAL, so a peer that went away gives
// an error rather than SIGPIPE (OpenSSL's own socket BIO uses write()).
int bioWrite(BIO* bio, const char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const int fd = *static_cast<int*>(BIO_get_data(bio));
    const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    // The retry flag makes SSL_get_error report a wanted write instead of a failure, which sends
    // `awaitTls` to poll.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        BIO_set_retry_write(bio);
    }
    return static_cast<int>(n);
}

int bioRead(BIO* bio, char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const int fd = *static_cast<int*>(BIO_get_data(bio));
    const ssize_t n = ::recv(fd, data, static_cast<size_t>(size), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        BIO_set_retry_read(bio);
    }
    return static_cast<int>(n);
}

int bioPuts(BIO* bio, const char* text)
{
    return bioWrite(bio, text, static_cast<int>(strlen(text)));
}

long bioCtrl(BIO*, int cmd, long, void*)
{
    // OpenSSL flushes the BIO during the handshake and takes anything but success as an error.
    // Nothing is buffered here, so flushing has nothing to do.
    return cmd == BIO_CTRL_FLUSH ? 1 : 0;
}

int bioCreate(BIO* bio)
{
    // OpenSSL refuses to read or write through a BIO that is not marked as initialised.
    BIO_set_init(bio, 1);
    return 1;
}

const BIO_METHOD* noSignalSocketMethod()
{
    // Built once, on first use; the static's initialisation is thread-safe. The method table is
    // shared by all connections and kept until the process ends.
    static const BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "smtp socket");
        if (m != nullptr) {
            BIO_meth_set_write(m, bioWrite);
            BIO_meth_set_read(m, bioRead);
            BIO_meth_set_puts(m, bioPuts);
            BIO_meth_set_ctrl(m, bioCtrl);
            BIO_meth_set_create(m, bioCreate);
        }
        return m;
    }();
    return method;
}

bool isDottedIpv4(const QByteArray& text)
{
    in_addr a{};
    return ::inet_pton(AF_INET, text.constData(), &a) == 1;
}

} // namespace

// Owns the socket and the TLS objects. It stays at one heap address, which matters because the BIO
// keeps a pointer to `fd`.
struct SmtpConnection::Impl
{
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;

    ~Impl() { close(); }

    void close()
    {
        // SSL_free also frees the BIO, which points at `fd`, so the session goes before the
        // socket. Resetting each member makes repeated calls harmless.
        if (ssl != nullptr) {
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (ctx != nullptr) {
            SSL_CTX_free(ctx);
            ctx = nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    [[noreturn]] void failTls()
    {
        // The error queue belongs to the thread; entries left in it would mislead a later
        // SSL_get_error, even on another connection.
        ERR_clear_error();
        throw ECSmtp(SmtpError::TlsProblem);
    }

    /// Waits for what the TLS layer asked for after `result`: true to try
    /// again, false when the peer closed the stream; any other failure
    /// throws 414.
    bool awaitTls(int result, SteadyClock::time_point deadline)
    {
        // Must directly follow the SSL call that gave `result`, as SSL_get_error and the check
        // below rely on the error queue and errno that call left.
        switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ:
            waitFor(fd, POLLIN, deadline);
            return true;
        case SSL_ERROR_WANT_WRITE:
            waitFor(fd, POLLOUT, deadline);
            return true;
        case SSL_ERROR_ZERO_RETURN:
            return false;
        case SSL_ERROR_SYSCALL:
            if (ERR_peek_error() == 0 && (errno == 0 || errno == ECONNRESET || errno == EPIPE)) {
                return false; // the peer went away without a close_notify
            }
            failTls();
        default:
            failTls();
        }
    }
};

SmtpConnection::SmtpConnection() : d(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SmtpConnection::~SmtpConnection() = default;

bool SmtpConnection::isOpen() const
{
    return d->fd >= 0;
}

bool SmtpConnection::isSecure() const
{
    return d->ssl != nullptr;
}

// The timeout covers only the wait for the connection; a name lookup blocks for as long as the
// resolver takes.
void SmtpConnection::open(const QByteArray& server, quint16 port, std::chrono::milliseconds timeout)
{
    close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw ECSmtp(SmtpError::InvalidSocket);
    }
    // Stored at once so that `close` releases the socket on each failure below.
    d->fd = fd;

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, server.constData(), &address.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // An empty name is rejected before the resolver is asked. Of several addresses found, only
        // the first is tried.
        if (server.isEmpty() || ::getaddrinfo(server.constData(), nullptr, &hints, &found) != 0 ||
            found == nullptr) {
            close();
            throw ECSmtp(SmtpError::UnknownServer);
        }
        address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    // Without this, connect, send and recv could block past the deadline that `waitFor` keeps.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        close();
        throw ECSmtp(SmtpError::NonBlockingFailed);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return;
    }
    // In both of these cases the connection attempt goes on in the background, and poll reports
    // its end.
    if (errno != EINPROGRESS && errno != EINTR) {
        close();
        throw ECSmtp(SmtpError::ConnectFailed);
    }
    try {
        waitFor(fd, POLLOUT, SteadyClock::now() + timeout, SmtpError::ConnectTimedOut);
    } catch (const ECSmtp&) {
        close();
        throw;
    }
    // A socket also turns writable when connecting failed, so the result has to be fetched. A
    // refused connection found this way is reported as WaitFailed, not ConnectFailed.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        close();
        throw ECSmtp(SmtpError::WaitFailed);
    }
}

// Expects an open socket without a TLS session, as `ctx` and `ssl` are assigned without freeing
// earlier ones. Objects made before a failure stay in Impl until `close` frees them.
void SmtpConnection::startTls(const QByteArray& server, std::chrono::milliseconds timeout)
{
    const SteadyClock::time_point deadline = SteadyClock::now() + timeout;
    d->ctx = SSL_CTX_new(TLS_client_method());
    if (d->ctx == nullptr || SSL_CTX_set_default_verify_paths(d->ctx) != 1) {
        d->failTls();
    }
    // Makes the handshake fail when the server's certificate does not chain up to the system's
    // trusted ones.
    SSL_CTX_set_verify(d->ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_mode(d->ctx, SSL_MODE_AUTO_RETRY);
    // SMTP replies carry their own end, so a peer that closes without a
    // close_notify has simply closed the connection.
    SSL_CTX_set_options(d->ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);

    d->ssl = SSL_new(d->ctx);
    BIO* bio = d->ssl != nullptr ? BIO_new(noSignalSocketMethod()) : nullptr;
    if (bio == nullptr) {
        d->failTls();
    }
    BIO_set_data(bio, &d->fd);
    // The session now owns the BIO, and the same one serves both directions, so it must not be
    // freed separately.
    SSL_set_bio(d->ssl, bio, bio);

    // Host-name or address check of the certificate (RFC 6125), and SNI
    // (RFC 6066 section 3), which takes names only.
    if (isDottedIpv4(server)) {
        // A numeric address is compared with the certificate's IP entries, not with its host
        // names.
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(d->ssl), server.constData()) != 1) {
            d->failTls();
        }
    } else if (SSL_set1_host(d->ssl, server.constData()) != 1 ||
               SSL_ctrl(d->ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                        const_cast<char*>(server.constData())) != 1) {
        d->failTls();
    }

    while (true) {
        ERR_clear_error(); // SSL_get_error reads this thread's queue
        const int r = SSL_connect(d->ssl);
        if (r == 1) {
            break;
        }
        // A peer that closes in mid-handshake is a TLS failure here, not an ordinary end of the
        // stream.
        if (!d->awaitTls(r, deadline)) {
            d->failTls();
        }
    }
    if (SSL_get_verify_result(d->ssl) != X509_V_OK) {
        d->failTls();
    }
}

void SmtpConnection::writeAll(QByteArrayView bytes, std::chrono::milliseconds timeout)
{
    const SteadyClock::time_point deadline = SteadyClock::now() + timeout;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // SSL_write takes an int length, so larger data goes out in several pieces.
        const qsizetype piece = std::min<qsizetype>(bytes.size() - done, INT_MAX);
        if (d->ssl != nullptr) {
            ERR_clear_error();
            // After a wait the loop repeats the call with the same pointer and length, because
            // `done` has not moved; OpenSSL requires this of a retried write.
            const int r = SSL_write(d->ssl, bytes.data() + done, static_cast<int>(piece));
            if (r > 0) {
                done += r;
            } else if (!d->awaitTls(r, deadline)) {
                throw ECSmtp(SmtpError::SendFailed);
            }
            continue;
        }
        waitFor(d->fd, POLLOUT, deadline);
        const ssize_t n =
            ::send(d->fd, bytes.data() + done, static_cast<size_t>(piece), MSG_NOSIGNAL);
        // send may take only part of the piece; the loop continues after the bytes accepted. The
        // errors let through here mean trying again after another wait.
        if (n > 0) {
            done += n;
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            throw ECSmtp(SmtpError::SendFailed);
        }
    }
}

// Returns whatever arrives first, at least one byte, so a reply may be spread over several calls
// and the caller has to join the parts.
QByteArray SmtpConnection::readSome(std::chrono::milliseconds timeout)
{
    const SteadyClock::time_point deadline = SteadyClock::now() + timeout;
    QByteArray buffer(kReadPiece, Qt::Uninitialized);
    if (d->ssl != nullptr) {
        while (true) {
            ERR_clear_error();
            // Read before polling: OpenSSL may already hold decrypted bytes while the socket
            // itself has nothing more to offer, and a poll would then wait in vain.
            const int r = SSL_read(d->ssl, buffer.data(), kReadPiece);
            if (r > 0) {
                buffer.truncate(r);
                return buffer;
            }
            if (!d->awaitTls(r, deadline)) {
                throw ECSmtp(SmtpError::ServerClosed);
            }
        }
    }
    while (true) {
        waitFor(d->fd, POLLIN, deadline);
        const ssize_t n = ::recv(d->fd, buffer.data(), kReadPiece, 0);
        if (n > 0) {
            buffer.truncate(n);
            return buffer;
        }
        if (n == 0) {
            throw ECSmtp(SmtpError::ServerClosed);
        }
        // A reset counts as the server closing, just like an orderly end of the stream.
        if (errno == ECONNRESET) {
            throw ECSmtp(SmtpError::ServerClosed);
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            throw ECSmtp(SmtpError::RecvFailed);
        }
    }
}

QByteArray SmtpConnection::peerAddress() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // An empty result stands for no socket, no connected peer or an address that is not IPv4.
    if (d->fd < 0 || ::getpeername(d->fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET) {
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) {
        return {};
    }
    return QByteArray(text);
}

void SmtpConnection::close()
{
    d->close();
}

quint16 SmtpConnection::defaultPort()
{
    // getservbyname_r keeps this safe on worker threads.
    servent entry{};
    servent* found = nullptr;
    // Holds the strings `entry` points to. If it is too small the lookup fails and port 25 is
    // used.
    char scratch[1024];
    if (::getservbyname_r("mail", "tcp", &entry, scratch, sizeof scratch, &found) == 0 &&
        found != nullptr) {
        // The port comes in network byte order: 25 would read as 6400 on a little-endian machine
        // without the conversion.
        return ntohs(static_cast<uint16_t>(found->s_port));
    }
    return 25;
}

QByteArray SmtpConnection::localHostName()
{
    char name[256] = {};
    // The last byte is kept out of the call and stays zero, so even a truncated name is
    // terminated.
    if (::gethostname(name, sizeof name - 1) != 0) {
        throw ECSmtp(SmtpError::HostNameFailed);
    }
    return QByteArray(name);
}
