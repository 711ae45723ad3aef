/*
 * A worker thread and one reader pass four fixed buffers round in a ring: run() takes a slot from
 * `free`, fills it with pread and queues it in `filled`, while next() hands it out and returns the
 * previous slot to `free`. One mutex guards both queues, `left`, `stop` and `taken`, and one
 * condition variable wakes either side. start() sets up the state before the thread exists, and
 * the destructor stops and joins the thread before State unmaps the buffers.
 */
#include "foundation/FileReadAhead.h"

#include "foundation/SizeAlignedMapping.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kBlocks = 4;
constexpr qint64 kSlotBytes = FileReadAhead::kHeadroom + FileReadAhead::kBlockBytes;
constexpr std::size_t kAreaBytes = std::size_t(2) << 20;
static_assert(kBlocks * kSlotBytes <= qint64(kAreaBytes));

} // namespace

struct FileReadAhead::State
{
    int descriptor = -1;
    qint64 offset = 0;
    qint64 left = 0;

    // The blocks share one area, aligned so that it can be one huge page.
    char* area = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<char*> free;
    std::deque<Block> filled;
    char* taken = nullptr; // the block the reader holds
    bool stop = false;
    std::thread thread;

    ~State()
    {
        if (area)
            ::munmap(area, kAreaBytes);
    }

    // Fills one block from the file; -1 when the file fails or ends early.
    qint64 fill(char* data, qint64 want)
    {
        qint64 done = 0;
        while (done < want) {
            const ssize_t got = ::pread(descriptor, data + done, static_cast<size_t>(want - done),
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            // A return of 0 is the end of the file, which inside the wanted range counts as a
            // failure just as an error does.
            if (got <= 0)
                return -1;
            done += got;
        }
        return done;
    }

    void run()
    {
        std::unique_lock lock(mutex);
        while (!stop && left > 0) {
            if (free.empty()) {
                changed.wait(lock);
                continue;
            }
            char* slot = free.front();
            free.pop_front();
            const qint64 want = std::min(left, kBlockBytes);
            // The slot is in neither queue here, so the slow read runs unlocked while the reader
            // goes on; once the thread runs, it alone touches `offset`.
            lock.unlock();
            const qint64 got = fill(slot + kHeadroom, want);
            lock.lock();
            filled.push_back({slot + kHeadroom, got});
            offset += want;
            // A failed block is still queued, with size -1, and setting `left` to 0 ends the loop,
            // so the reader sees -1 once and then 0. A range of 600000 bytes gives blocks of
            // 262144, 262144 and 75712.
            left = got < 0 ? 0 : left - got;
            changed.notify_all();
        }
    }
};

std::unique_ptr<FileReadAhead> FileReadAhead::start(int descriptor, qint64 offset, qint64 size)
{
    auto state = std::make_unique<State>();
    state->descriptor = descriptor;
    state->offset = offset;
    state->left = size;
    char* aligned = MapSizeAligned(kAreaBytes, false);
    if (!aligned)
        return nullptr;
    state->area = aligned;
    for (int i = 0; i < kBlocks; ++i)
        state->free.push_back(aligned + i * kSlotBytes);
    State* running = state.get();
    try {
        state->thread = std::thread([running] { running->run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return std::unique_ptr<FileReadAhead>(new FileReadAhead(std::move(state)));
}

FileReadAhead::FileReadAhead(std::unique_ptr<State> state) : m_state(std::move(state)) {}

FileReadAhead::~FileReadAhead()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->changed.notify_all();
    m_state->thread.join();
}

FileReadAhead::Block FileReadAhead::next()
{
    State& s = *m_state;
    std::unique_lock lock(s.mutex);
    if (s.taken) {
        s.free.push_back(s.taken);
        s.taken = nullptr;
        s.changed.notify_all();
    }
    // `left` can reach 0 while the last blocks still wait in `filled`, so the end is reported only
    // once that queue is empty.
    s.changed.wait(lock, [&s] { return !s.filled.empty() || s.left == 0; });
    if (s.filled.empty())
        return {};
    const Block block = s.filled.front();
    s.filled.pop_front();
    s.taken = block.data - kHeadroom;
    return block;
}
