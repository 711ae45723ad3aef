#pragma once

#include <cstddef>

/// Memory for the bulk of a table being loaded: its rows, their cells and
/// their short texts are cut from a few large chunks instead of hundreds of
/// thousands of small heap blocks.
///
/// A large table's load is dominated by the first touch of its new memory;
/// a chunk asks the system for huge pages, which are touched two megabytes
/// at a time. Where they are not available the chunk still saves the heap's
/// bookkeeping of the small blocks.
///
/// While an active Scope is alive on a thread, allocate() on that thread
/// cuts blocks from the scope's chunk; everywhere else, and for large
/// blocks, it takes them from the heap. For a large load helper threads
/// touch the next chunks while the load fills the current one.
///
/// release() takes either kind, on any thread. A chunk goes back to the
/// system once its scope has moved on and its last block was released, so
/// rows that outlive their table, or are rewritten into heap memory later,
/// need nothing special.
class BulkMemory final
{
public:
    /// Makes allocate() on this thread use chunks until it ends, for a load
    /// of about `expectedBytes`; a small load (or one inside another scope)
    /// leaves things as they are.
    class Scope final
    {
    public:
        explicit Scope(std::size_t expectedBytes);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class BulkMemory;
        struct Preparer;

        char* nextChunk();

        bool m_active = false;
        char* m_chunk = nullptr;
        std::size_t m_used = 0;
        Preparer* m_preparer = nullptr;
    };

    /// Loads of at least this many bytes use chunks.
    static constexpr std::size_t kLeastBulkLoad = std::size_t(4) << 20;

    BulkMemory() = delete;

    /// A block of `bytes`, aligned for any fundamental type; never nullptr
    /// (throws std::bad_alloc as operator new does).
    static void* allocate(std::size_t bytes);
    /// Gives back a block of allocate(); nullptr is ignored.
    static void release(void* block) noexcept;
    /// Whether a block was cut from a chunk (false for heap blocks).
    static bool owns(const void* block) noexcept;
    /// The bytes of chunks held from the system now, less the unused ends
    /// given back when their scope closed (for measuring a load's memory).
    static std::size_t heldBytes() noexcept;
};

/// A standard allocator over BulkMemory, for containers that a load fills.
template <typename T> struct BulkAllocator
{
    using value_type = T;

    BulkAllocator() noexcept = default;
    template <typename U> BulkAllocator(const BulkAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BulkMemory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { BulkMemory::release(p); }

    template <typename U> bool operator==(const BulkAllocator<U>&) const noexcept { return true; }
};
