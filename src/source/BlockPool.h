#pragma once
// Memory for many small objects of one size. Blocks are carved from large
// chunks, and a freed block is kept for the next allocation, so reading a
// command file of thousands of entries costs a few heap calls instead of one
// per entry. The chunks are released when the last block is freed.
#include <cstddef>
#include <windows.h>

class BlockPool {
public:
    explicit BlockPool(size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    size_t BlockSize() const { return m_blockSize; }
    // A block of BlockSize() bytes, aligned for any object; throws
    // std::bad_alloc when memory runs out, as operator new does.
    void* Allocate();
    // Takes back a block this pool gave out.
    void Free(void* block);
    // The bytes of the chunks the pool holds.
    size_t HeldBytes() const;

private:
    struct Link {
        Link* next;
    };

    // Carves a new chunk for blocks (the lock is held).
    void AddChunk();
    // Releases every chunk and starts again small (the lock is held).
    void ReleaseChunks();

    size_t m_blockSize;
    size_t m_chunkBytes;      // the size of the next chunk
    Link* m_free = nullptr;   // blocks freed and not yet given out again
    Link* m_chunks = nullptr; // every chunk, to release with the pool
    char* m_next = nullptr;   // the current chunk's untouched part
    char* m_end = nullptr;
    size_t m_live = 0; // blocks given out and not freed
    size_t m_held = 0; // bytes of all chunks
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
};
