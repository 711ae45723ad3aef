#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/// An HTTPS server on 127.0.0.1 inside the test process, standing in for a
/// registrar's API. A test CA and a server certificate for 127.0.0.1 are
/// made when it starts; the CA file is what clients must trust. Every
/// request is recorded, and a handler set by the test answers it. One
/// connection at a time, each read bounded in size and time.
class FakeHttpsServer final
{
public:
    struct Request
    {
        QByteArray requestLine;    ///< "GET /path?query HTTP/1.1"
        QList<QByteArray> headers; ///< header lines as received
        QByteArray target() const; ///< the path and query of the request line
        /// The values of the headers with that name (ignoring case).
        QList<QByteArray> header(const QByteArray& name) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };
    using Handler = std::function<Reply(const Request&)>;

    FakeHttpsServer();
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    /// Makes the certificates and starts listening; false and a reason when
    /// that fails.
    bool start(QString* error);
    /// "https://127.0.0.1:<port>/"
    QString baseUrl() const;
    QString caFile() const;

    void setHandler(Handler handler);
    /// The content type of every reply ("application/json" unless set).
    void setContentType(const QByteArray& type);
    std::vector<Request> requests() const;
    void clearRequests();

private:
    struct Tls;
    void serve();
    void handle(int socket);

    QTemporaryDir m_dir;
    std::unique_ptr<Tls> m_tls;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    Handler m_handler;
    QByteArray m_contentType = "application/json";
    std::vector<Request> m_requests;
};
