#pragma once

#include <QtGlobal>

#include <memory>

/// Reads a range of an open file on a thread of its own, a few blocks ahead
/// of the one reader that takes them in order, so that the copying out of
/// the file overlaps the work done with what was read.
///
/// Each block has free room before its data, where the reader may put the
/// unread end of the previous block to keep a short item in one piece.
class FileReadAhead final
{
public:
    static constexpr qint64 kBlockBytes = 256 * 1024;
    static constexpr qint64 kHeadroom = 4096;

    struct Block
    {
        char* data = nullptr; // kHeadroom writable bytes lie before it
        qint64 size = 0;      // 0 after the range; -1 when the file could not be read
    };

    /// Starts reading `size` bytes at `offset` of `descriptor`, which must
    /// stay open while this lives. nullptr when no thread can be started.
    static std::unique_ptr<FileReadAhead> start(int descriptor, qint64 offset, qint64 size);
    ~FileReadAhead();
    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    /// The next block of the range; the block given before goes back to be
    /// filled again.
    Block next();

private:
    struct State;
    explicit FileReadAhead(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};
