/*
 * Runs a small HTTPS server on the loopback address, so that client code can be tested over real
 * TLS. start makes a CA and a server certificate, writes the CA to a file for the client, binds a
 * free port and starts one thread, which takes connections one at a time. For each connection the
 * thread reads the request head, records it, asks the handler for a reply, sends it and closes.
 * The handler, the content type and the recorded requests are shared with other threads under
 * m_mutex. The port and the CA file are of use only after start has returned true.
 */
#include "FakeHttpsServer.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Checked before each read, so a head may pass it by less than one buffer of 4,096 bytes.
constexpr int kMaxHead = 64 * 1024;
// Applies to each receive or send on its own, so a silent client cannot hold the single server
// thread for good.
constexpr int kIoSeconds = 10;

struct KeyFree
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree
{
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

bool addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context needs the subject because "hash" is worked out from its public key, which must
    // be set by then.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so ext still has to be freed here.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

/// A certificate for `key`, signed by `issuerKey` (itself when no issuer).
Cert makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     long serial)
{
    Cert cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate signs for itself, so its own subject name must be complete
    // before it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // A client that connects to an IP address compares it with the alternative name, so the server
    // certificate needs that entry besides its common name.
    const bool ok =
        issuer
            ? addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1") &&
                  addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
                  addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE")
            : addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
                  addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                  addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers everything set above.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0)
        return nullptr;
    return cert;
}

bool writeAll(SSL* ssl, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // At most 16,384 bytes at a time, the largest TLS record: 40,000 bytes go out as 16,384,
        // 16,384 and 7,232.
        const int n = SSL_write(ssl, data.constData() + sent,
                                static_cast<int>(std::min<qsizetype>(data.size() - sent, 16384)));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

struct FakeHttpsServer::Tls
{
    SSL_CTX* ctx = nullptr;
    ~Tls()
    {
        if (ctx)
            SSL_CTX_free(ctx);
    }
};

QByteArray FakeHttpsServer::Request::target() const
{
    const QList<QByteArray> parts = requestLine.split(' ');
    return parts.size() >= 2 ? parts.at(1) : QByteArray();
}

QList<QByteArray> FakeHttpsServer::Request::header(const QByteArray& name) const
{
    QList<QByteArray> values;
    // The colon keeps "Content" from matching "Content-Type".
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : headers)
        if (line.toLower().startsWith(prefix))
            values.append(line.mid(prefix.size()).trimmed());
    return values;
}

FakeHttpsServer::FakeHttpsServer() = default;

FakeHttpsServer::~FakeHttpsServer()
{
    // The order matters: serve polls m_listener until it sees the flag, within about 50 ms when
    // idle, so the socket is closed only after the join.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

QString FakeHttpsServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

QString FakeHttpsServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_port);
}

// error must point to a string, as each failure writes to it. Call this once for each server:
// assigning to m_thread while it runs would end the program.
bool FakeHttpsServer::start(QString* error)
{
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        *error = QStringLiteral("no test keys");
        return false;
    }
    const Cert ca =
        makeCertificate(caKey.get(), "Kestrava Registrar Test CA", nullptr, caKey.get(), 1);
    const Cert leaf =
        ca ? makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2) : nullptr;
    if (!leaf) {
        *error = QStringLiteral("no test certificates");
        return false;
    }
    {
        FILE* f = std::fopen(QFile::encodeName(caFile()).constData(), "w");
        const bool ok = f && PEM_write_X509(f, ca.get()) == 1;
        if (f)
            std::fclose(f);
        if (!ok) {
            *error = QStringLiteral("cannot write the CA file");
            return false;
        }
    }
    m_tls = std::make_unique<Tls>();
    m_tls->ctx = SSL_CTX_new(TLS_server_method());
    // The context takes its own references, so the certificates and keys may be freed when start
    // returns.
    if (!m_tls->ctx || SSL_CTX_use_certificate(m_tls->ctx, leaf.get()) != 1 ||
        SSL_CTX_use_PrivateKey(m_tls->ctx, serverKey.get()) != 1) {
        *error = QStringLiteral("TLS context failed");
        return false;
    }

    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is still 0 here, which lets the system pick a free one; getsockname then reads it
    // back.
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    m_port = ntohs(address.sin_port);
    // A client that gives up closes its end while a reply is written; the
    // write must fail, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Started last, as the thread uses m_tls and m_listener without a lock.
    m_thread = std::thread([this] { serve(); });
    return true;
}

void FakeHttpsServer::setContentType(const QByteArray& type)
{
    std::lock_guard lock(m_mutex);
    m_contentType = type;
}

void FakeHttpsServer::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<FakeHttpsServer::Request> FakeHttpsServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void FakeHttpsServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void FakeHttpsServer::serve()
{
    while (!m_stop.load()) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        timeval timeout{kIoSeconds, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        handle(socket);
        ::close(socket);
    }
}

void FakeHttpsServer::handle(int socket)
{
    SSL* ssl = SSL_new(m_tls->ctx);
    // The socket stays with serve, which closes it; SSL_free does not.
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    QByteArray head;
    char buffer[4096];
    while (!head.contains("\r\n\r\n") && head.size() < kMaxHead) {
        const int n = SSL_read(ssl, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    Request request;
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        if (i == 0)
            request.requestLine = line;
        else
            request.headers.append(line);
    }
    Handler handler;
    QByteArray contentType;
    {
        // The request is recorded before the reply goes out, so a client that has its answer finds
        // it in requests(). The handler is copied and runs outside the lock, so it may call the
        // server's own methods without a deadlock.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        handler = m_handler;
        contentType = m_contentType;
    }
    const Reply reply = handler ? handler(request) : Reply{404, QByteArray()};
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasonPhrase(reply.status) + "\r\nContent-Type: " + contentType +
                          "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                          "\r\nConnection: close\r\n\r\n";
    response += reply.body;
    writeAll(ssl, response);
    SSL_shutdown(ssl);
    SSL_free(ssl);
    // OpenSSL keeps errors per thread, so they are cleared before the next connection.
    ERR_clear_error();
}
