#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <atomic>

#include <netinet/in.h>

/// Waits until the socket is ready for `events` or `deadline` passes (a
/// forever deadline waits without limit). The wait is cut into short slices
/// so that a cancel is seen soon. 0 when ready (with the poll flags in
/// `revents` when given), else ETIMEDOUT, ECANCELED or the error of the wait
/// itself.
int WaitForSocket(int fd, short events, const QDeadlineTimer& deadline,
                  const std::atomic<bool>* cancel, short* revents = nullptr);

/// Opens a non-blocking TCP socket and connects it to `peer`, waiting for
/// the connection at most until `deadline`. 0 with the socket in `fd`, else
/// an errno value with no socket left open and `fd` -1.
int ConnectTcpWithDeadline(const sockaddr_in& peer, const QDeadlineTimer& deadline,
                           const std::atomic<bool>* cancel, int& fd);

/// Sends all of `bytes`, waiting for a full send buffer to drain at most
/// until `deadline`. 0, else an errno value (ETIMEDOUT, ECANCELED among them).
int SendAllOnSocket(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline,
                    const std::atomic<bool>* cancel);
