/*
 * Serves blocks of one size from chunks: a freed block is reused first, otherwise the next one is
 * cut from the front of the newest chunk. Allocate, Free and HeldBytes take the pool's lock, while
 * AddChunk and ReleaseChunks take none themselves. The count of live blocks decides when all
 * chunks go back to the heap.
 */
#include "BlockPool.h"

#include <new>

namespace {

// Chunks start small, so that a short command file holds little memory, and
// double up to the largest size.
const size_t kFirstChunkBytes = 4 * 1024;
const size_t kLargestChunkBytes = 64 * 1024;

size_t RoundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&m_lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK& m_lock;
};

} // namespace

// A freed block holds the free list's link in its own bytes, so it must be at least a Link in
// size. With an alignment of 8, a request for 20 bytes becomes 24.
BlockPool::BlockPool(size_t blockSize)
    : m_blockSize(
          RoundUp(blockSize < sizeof(Link) ? sizeof(Link) : blockSize, alignof(std::max_align_t))),
      m_chunkBytes(kFirstChunkBytes) {}

BlockPool::~BlockPool() {
    ReleaseChunks();
}

void BlockPool::ReleaseChunks() {
    while (m_chunks) {
        Link* chunk = m_chunks;
        m_chunks = chunk->next;
        ::operator delete(chunk);
    }
    m_free = nullptr;
    m_next = m_end = nullptr;
    m_chunkBytes = kFirstChunkBytes;
    m_held = 0;
}

void* BlockPool::Allocate() {
    ExclusiveLock hold(m_lock);
    void* block = m_free;
    if (m_free) {
        m_free = m_free->next;
    } else {
        // Both pointers are null in a fresh or emptied pool, so the room is 0 and the first call
        // adds a chunk.
        if (static_cast<size_t>(m_end - m_next) < m_blockSize)
            AddChunk();
        block = m_next;
        m_next += m_blockSize;
    }
    // Counted only now, so an AddChunk that throws leaves the count right.
    ++m_live;
    return block;
}

size_t BlockPool::HeldBytes() const {
    ExclusiveLock hold(m_lock);
    return m_held;
}

void BlockPool::AddChunk() {
    // The chunk starts with its link to the chunk before, padded so that every
    // block keeps the alignment.
    const size_t header = RoundUp(sizeof(Link), alignof(std::max_align_t));
    // A block larger than the chunk size gets a chunk to itself: 4096 / 5000 is 0, so 1 is used.
    const size_t blocks = m_chunkBytes / m_blockSize ? m_chunkBytes / m_blockSize : 1;
    const size_t bytes = header + blocks * m_blockSize;
    auto* chunk = static_cast<Link*>(::operator new(bytes));
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_next = reinterpret_cast<char*>(chunk) + header;
    m_end = reinterpret_cast<char*>(chunk) + bytes;
    m_held += bytes;
    if (m_chunkBytes < kLargestChunkBytes)
        m_chunkBytes *= 2;
}

void BlockPool::Free(void* block) {
    if (!block)
        return;
    ExclusiveLock hold(m_lock);
    // The last block lies in one of the chunks being released, so it must not be linked into the
    // free list afterwards.
    if (--m_live == 0) {
        ReleaseChunks();
        return;
    }
    auto* link = static_cast<Link*>(block);
    link->next = m_free;
    m_free = link;
}
