// The move-only owners: what they close, and when they must not.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WinHandles.h"

using nbtest::TempDir;

namespace {

bool HandleOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

TEST(WinHandles, ResetKeepsOrClosesKernelHandles) {
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(first && second);
    {
        UniqueHandle owner(first);
        // The handle it already holds: nothing is closed, it stays owned.
        owner.reset(first);
        EXPECT_TRUE(HandleOpen(first));
        EXPECT_EQ(owner.get(), first);
        // Another handle: the old one is closed.
        owner.reset(second);
        EXPECT_FALSE(HandleOpen(first));
        EXPECT_TRUE(HandleOpen(second));
        // Moving hands ownership over without closing.
        UniqueHandle other(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_TRUE(HandleOpen(second));
    }
    EXPECT_FALSE(HandleOpen(second));
}

TEST(WinHandles, FileOwnerClosesTheFile) {
    TempDir dir;
    TString path = dir / L"owned.bin";
    {
        UniqueFile file(_wfopen(path.c_str(), L"wb"));
        ASSERT_TRUE(file);
        ASSERT_EQ(fwrite("abc", 1, 3, file.get()), 3u);
        // Still in the stream's buffer while it is open.
        EXPECT_EQ(nbtest::ReadBytes(path).size(), 0u);
    }
    EXPECT_EQ(nbtest::ReadBytes(path).size(), 3u);

    UniqueFile written(_wfopen(path.c_str(), L"ab"));
    ASSERT_TRUE(written);
    ASSERT_EQ(fwrite("de", 1, 2, written.get()), 2u);
    EXPECT_TRUE(CloseWrittenFile(written));
    EXPECT_FALSE(written);
    EXPECT_EQ(nbtest::ReadBytes(path).size(), 5u);
    EXPECT_FALSE(CloseWrittenFile(written));
}

} // namespace
