#pragma once

#include <QString>

#include <atomic>
#include <ctime>

#include <sys/types.h>

/// The open table file that long text cells are read from when asked for.
///
/// Loading leaves long texts in the file and keeps this descriptor open, so
/// a large table costs no more memory than its short cells. The size,
/// identity and modification time seen at open are checked before every
/// read: a file changed or cut by another program is noticed instead of
/// read as other data. The first such read tells the user once; from then
/// on those texts read as empty and the rest of the table is untouched.
///
/// Shared by the cells that point into it (counted references); reads are
/// safe from any thread.
class TableFileSource final
{
public:
    /// Opens a plain file for reading; nullptr when it cannot be opened or
    /// is something else (a folder, a pipe).
    static TableFileSource* open(const QString& path);

    TableFileSource(const TableFileSource&) = delete;
    TableFileSource& operator=(const TableFileSource&) = delete;

    void addRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    /// Drops a reference; the last one closes the file.
    void release() noexcept;

    const QString& path() const { return m_path; }
    /// The descriptor, for reading the file through once at load.
    int descriptor() const { return m_fd; }
    /// The size of the file when it was opened.
    qint64 size() const { return m_size; }

    /// Fills `size` bytes from `offset`; false (and the source lost) when
    /// the file is no longer the one opened or has become too short.
    bool read(qint64 offset, void* data, qint64 size);
    /// As read(), but without the identity check: for a save, which checks
    /// the file once before its first copy and again after its last.
    bool readUnchecked(qint64 offset, void* data, qint64 size);
    /// The UTF-16 text stored in `bytes` bytes at `offset`; "" when lost.
    QString readText(qint64 offset, quint32 bytes);
    /// Whether the file is still the one opened, with its size; marks the
    /// source lost when it is not.
    bool intact();
    bool isLost() const { return m_lost.load(std::memory_order_acquire); }
    /// Tells the system that the bytes in the range will not be read again
    /// soon, so that their cached pages can go.
    void dropCached(qint64 offset, qint64 size) const;

private:
    TableFileSource(int fd, const QString& path);
    ~TableFileSource();

    void markLost();

    int m_fd;
    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_modified{};
    std::atomic<int> m_refs{0};
    std::atomic<bool> m_lost{false};
};

/// Holds one reference to a source for as long as it lives.
class TableFileSourceRef final
{
public:
    explicit TableFileSourceRef(TableFileSource* source) : m_source(source)
    {
        if (m_source)
            m_source->addRef();
    }
    ~TableFileSourceRef()
    {
        if (m_source)
            m_source->release();
    }
    TableFileSourceRef(const TableFileSourceRef&) = delete;
    TableFileSourceRef& operator=(const TableFileSourceRef&) = delete;

    TableFileSource* get() const { return m_source; }

private:
    TableFileSource* m_source;
};
