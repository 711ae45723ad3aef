/*
 * Passes data on to QBuffer until a byte budget shared by reads and writes is spent.
 */
#include "support/FailDevice.h"

#include <algorithm>

qint64 FailDevice::allowance(qint64 wanted) const
{
    // With a budget of 10 and 8 done, a request for 5 gets 2; the next gets 0 and fails.
    return std::min(wanted, m_failAfter - m_done);
}

qint64 FailDevice::readData(char* data, qint64 maxSize)
{
    const qint64 n = allowance(maxSize);
    if (n <= 0)
        return -1;
    const qint64 got = QBuffer::readData(data, n);
    if (got > 0)
        m_done += got;
    return got;
}

qint64 FailDevice::writeData(const char* data, qint64 maxSize)
{
    const qint64 n = allowance(maxSize);
    if (n <= 0)
        return -1;
    const qint64 put = QBuffer::writeData(data, n);
    if (put > 0)
        m_done += put;
    return put;
}
