#pragma once

/// A loopback TCP port that takes connections but never accepts them, so a
/// client's connect succeeds and it then waits for a greeting that never
/// comes. Closing the listener resets the waiting connections.
class SilentTcpListener final
{
public:
    SilentTcpListener();
    ~SilentTcpListener();
    SilentTcpListener(const SilentTcpListener&) = delete;
    SilentTcpListener& operator=(const SilentTcpListener&) = delete;

    /// The port on 127.0.0.1, or 0 when no socket could be opened.
    int port() const { return m_port; }
    /// Closes the listener now; the destructor then does nothing.
    void close();

private:
    int m_fd = -1;
    int m_port = 0;
};
