#pragma once

#include <QBuffer>

/// A buffer that fails every read or write once `failAfter` bytes have gone
/// through it, to test how file code handles a disk that gives up midway.
class FailDevice final : public QBuffer
{
public:
    explicit FailDevice(qint64 failAfter, QObject* parent = nullptr)
        : QBuffer(parent), m_failAfter(failAfter)
    {
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    qint64 allowance(qint64 wanted) const;
    qint64 m_failAfter;
    qint64 m_done = 0;
};
