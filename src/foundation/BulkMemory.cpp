#include "foundation/BulkMemory.h"

#include "foundation/SizeAlignedMapping.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <exception>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace {

// Chunks are this large and aligned to their size, so a block finds the
// count at the start of its chunk from its own address.
constexpr std::size_t kChunkBytes = std::size_t(16) << 20;
constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
constexpr std::size_t kPageBytes = 4096;
// Loads this large have the next chunks touched ahead of them; this many.
constexpr std::size_t kLeastPreparedLoad = 4 * kChunkBytes;
constexpr std::size_t kChunksAhead = 3;
// Touching is the slow part of a chunk's first use: two threads share it.
constexpr int kPreparingThreads = 2;
// Larger blocks (a row that claims a huge cell count) come from the heap,
// so that one cannot waste most of a chunk.
constexpr std::size_t kLargestBlock = kChunkBytes / 8;
constexpr std::size_t kAlignment = alignof(std::max_align_t);
// The start of a chunk holds its count of live blocks.
constexpr std::size_t kHeaderBytes = 64;

// One bit per chunk-sized piece of the user address space: set while a
// chunk is mapped there.
constexpr unsigned kAddressBits = 47;
constexpr std::size_t kSlots = (std::uint64_t(1) << kAddressBits) / kChunkBytes;
std::atomic<std::uint64_t> g_mapped[kSlots / 64];

// The active scope of this thread.
thread_local BulkMemory::Scope* t_scope = nullptr;

struct ChunkHeader
{
    // The scope's own reference counts while it cuts from the chunk.
    std::atomic<std::size_t> live;
    // What the chunk counts in g_heldBytes.
    std::size_t held;
};

std::atomic<std::size_t> g_heldBytes{0};

std::size_t slotOf(const void* p)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) / kChunkBytes);
}

ChunkHeader* headerOf(const void* p)
{
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunkBytes - 1));
}

void setMapped(const void* chunk, bool mapped)
{
    const std::size_t slot = slotOf(chunk);
    const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
    if (mapped)
        g_mapped[slot / 64].fetch_or(bit, std::memory_order_release);
    else
        g_mapped[slot / 64].fetch_and(~bit, std::memory_order_release);
}

// A fresh chunk holding one reference (its scope's); nullptr when the
// system refuses.
char* mapChunk()
{
    char* chunk = MapSizeAligned(kChunkBytes, true);
    if (!chunk)
        return nullptr;
    if (reinterpret_cast<std::uintptr_t>(chunk) >> kAddressBits) {
        ::munmap(chunk, kChunkBytes);
        return nullptr;
    }
    new (chunk) ChunkHeader{1, kChunkBytes};
    g_heldBytes.fetch_add(kChunkBytes, std::memory_order_relaxed);
    setMapped(chunk, true);
    return chunk;
}

// Writes every page of a fresh chunk, so that its first touch is paid here.
void touch(char* chunk)
{
    for (std::size_t at = kHeaderBytes; at < kChunkBytes; at += kPageBytes)
        static_cast<volatile char*>(chunk)[at] = 0;
}

void dropReference(ChunkHeader* header) noexcept
{
    if (header->live.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    setMapped(header, false);
    g_heldBytes.fetch_sub(header->held, std::memory_order_relaxed);
    header->~ChunkHeader();
    ::munmap(header, kChunkBytes);
}

} // namespace

// Maps and touches chunks on a thread of its own, a few ahead of the load.
struct BulkMemory::Scope::Preparer
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<char*> ready;
    int preparing = 0;
    bool stop = false;
    bool failed = false;
    std::vector<std::thread> threads;

    void run()
    {
        std::unique_lock lock(mutex);
        while (!stop && !failed) {
            if (ready.size() + static_cast<std::size_t>(preparing) >= kChunksAhead) {
                changed.wait(lock);
                continue;
            }
            ++preparing;
            lock.unlock();
            char* chunk = mapChunk();
            if (chunk)
                touch(chunk);
            lock.lock();
            --preparing;
            if (chunk)
                ready.push_back(chunk);
            else
                failed = true;
            changed.notify_all();
        }
    }

    // The next chunk ready; nullptr when the system refused one.
    char* take()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !ready.empty() || failed || threads.empty(); });
        if (ready.empty())
            return nullptr;
        char* chunk = ready.front();
        ready.pop_front();
        changed.notify_all();
        return chunk;
    }

    ~Preparer()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& thread : threads)
            thread.join();
        for (char* chunk : ready)
            dropReference(headerOf(chunk));
    }
};

BulkMemory::Scope::Scope(std::size_t expectedBytes)
    : m_active(t_scope == nullptr && expectedBytes >= kLeastBulkLoad)
{
    if (!m_active)
        return;
    if (expectedBytes >= kLeastPreparedLoad) {
        try {
            m_preparer = new Preparer;
            const std::lock_guard lock(m_preparer->mutex);
            for (int i = 0; i < kPreparingThreads; ++i)
                m_preparer->threads.emplace_back([preparer = m_preparer] { preparer->run(); });
        } catch (const std::exception&) {
            // With fewer threads (or none) chunks are mapped as they are needed.
        }
    }
    // Set last: a constructor that threw would leave the thread pointing at
    // a scope that never lived.
    t_scope = this;
}

BulkMemory::Scope::~Scope()
{
    if (!m_active)
        return;
    t_scope = nullptr;
    delete m_preparer;
    if (!m_chunk)
        return;
    // What the load did not use of a touched chunk goes back now.
    const std::size_t kept = (m_used + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (kept < kChunkBytes && ::madvise(m_chunk + kept, kChunkBytes - kept, MADV_DONTNEED) == 0) {
        // Still under the scope's reference: no other thread reads it yet.
        headerOf(m_chunk)->held = kept;
        g_heldBytes.fetch_sub(kChunkBytes - kept, std::memory_order_relaxed);
    }
    dropReference(headerOf(m_chunk));
}

char* BulkMemory::Scope::nextChunk()
{
    char* chunk = m_preparer ? m_preparer->take() : nullptr;
    return chunk ? chunk : mapChunk();
}

void* BulkMemory::allocate(std::size_t bytes)
{
    Scope* scope = t_scope;
    const std::size_t size = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (!scope || size == 0 || size > kLargestBlock)
        return ::operator new(bytes);
    if (!scope->m_chunk || scope->m_used + size > kChunkBytes) {
        char* chunk = scope->nextChunk();
        if (!chunk)
            return ::operator new(bytes);
        if (scope->m_chunk)
            dropReference(headerOf(scope->m_chunk));
        scope->m_chunk = chunk;
        scope->m_used = kHeaderBytes;
    }
    char* block = scope->m_chunk + scope->m_used;
    scope->m_used += size;
    headerOf(block)->live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void BulkMemory::release(void* block) noexcept
{
    if (!block)
        return;
    if (owns(block))
        dropReference(headerOf(block));
    else
        ::operator delete(block);
}

bool BulkMemory::owns(const void* block) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    if (address >> kAddressBits)
        return false;
    const std::size_t slot = slotOf(block);
    return (g_mapped[slot / 64].load(std::memory_order_acquire) >> (slot % 64)) & 1;
}

std::size_t BulkMemory::heldBytes() noexcept
{
    return g_heldBytes.load(std::memory_order_relaxed);
}
