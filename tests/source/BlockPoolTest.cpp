// The block pool under the command file model's entries: blocks never overlap,
// across chunks too, keep their alignment, and freed ones are given out again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

#include "BlockPool.h"
#include "MenuData.h"

namespace {

bool Aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

} // namespace

TEST(BlockPool, BlocksOfEverySizeAreAlignedAndApartAcrossChunks) {
    for (size_t size : {size_t(1), size_t(24), size_t(104), size_t(5000), size_t(70000)}) {
        SCOPED_TRACE(size);
        BlockPool pool(size);
        EXPECT_GE(pool.BlockSize(), size);
        // Enough blocks to fill several chunks, the largest among them; each
        // is filled with its own number, so any two that overlap spoil one
        // another.
        const size_t count = std::clamp<size_t>(4 * 65536 / pool.BlockSize() + 1, 10, 10000);
        std::vector<unsigned char*> blocks;
        for (size_t i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_TRUE(block);
            EXPECT_TRUE(Aligned(block));
            std::memset(block, i % 251, size);
            blocks.push_back(block);
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            const unsigned char mark = static_cast<unsigned char>(i % 251);
            ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + size,
                                    [mark](unsigned char c) { return c == mark; }))
                << "block " << i;
        }
        for (unsigned char* block : blocks)
            pool.Free(block);
        EXPECT_EQ(pool.HeldBytes(), 0u);
    }
}

TEST(BlockPool, FreedBlocksAreGivenOutAgainBeforeNewOnes) {
    BlockPool pool(40);
    void* kept = pool.Allocate(); // keeps the chunks
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    pool.Free(first);
    pool.Free(nullptr); // ignored, as delete of null is
    EXPECT_EQ(pool.Allocate(), first);
    pool.Free(second);
    pool.Free(first);
    std::vector<void*> again = {pool.Allocate(), pool.Allocate()};
    EXPECT_TRUE(
        std::is_permutation(again.begin(), again.end(), std::vector<void*>{first, second}.begin()));
    void* fresh = pool.Allocate();
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_NE(fresh, kept);
}

TEST(BlockPool, TheChunksGoWithTheLastBlock) {
    BlockPool pool(104);
    EXPECT_EQ(pool.HeldBytes(), 0u);
    std::vector<void*> blocks;
    for (int i = 0; i < 10000; ++i)
        blocks.push_back(pool.Allocate());
    const size_t held = pool.HeldBytes();
    EXPECT_GE(held, blocks.size() * pool.BlockSize());
    EXPECT_LT(held, blocks.size() * pool.BlockSize() * 11 / 10) << "chunks are filled";
    for (size_t i = 1; i < blocks.size(); ++i)
        pool.Free(blocks[i]);
    EXPECT_EQ(pool.HeldBytes(), held) << "one block still lives";
    pool.Free(blocks[0]);
    EXPECT_EQ(pool.HeldBytes(), 0u);
    // And it starts small again.
    pool.Free(pool.Allocate());
    EXPECT_EQ(pool.HeldBytes(), 0u);
    void* one = pool.Allocate();
    EXPECT_LE(pool.HeldBytes(), 8u * 1024);
    pool.Free(one);
}

TEST(BlockPool, EntriesAndMenusAreMadeAndFreedThroughTheirOwnAllocators) {
    // Menus are larger than plain entries and do not come from the entries'
    // pool; deleting one through its entry type must reach the right one.
    for (int round = 0; round < 3; ++round) {
        std::vector<CItem*> items;
        for (int i = 0; i < 5000; ++i) {
            if (i % 7 == 0)
                items.push_back(new CMenuData(L"menu", L"", L""));
            else
                items.push_back(new CItem(L"an entry with a long name", L"C:\\target.exe", L""));
        }
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->AsMenu() != nullptr, i % 7 == 0);
        for (CItem* item : items)
            delete item;
    }
}
