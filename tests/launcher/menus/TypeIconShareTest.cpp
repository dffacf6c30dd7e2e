// The types' icons the disk workers of one menu share: each type is looked up
// once however many jobs ask for it together.
#include <atomic>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "TypeIconShare.h"

namespace {

IconKey TypeKey(const wchar_t* extension) {
    IconKey key;
    key.source = IconKey::Source::Type;
    key.name = extension;
    key.pixels = 16;
    return key;
}

} // namespace

TEST(TypeIconShare, JobsAskingTogetherLookATypeUpOnceAndTheRestCarryNoCopy) {
    TypeIconShare share;
    std::atomic<int> lookUps{0};
    std::atomic<int> withIcon{0};
    std::atomic<int> sharedAnswers{0};
    auto lookUp = [&] {
        ++lookUps;
        Sleep(20); // the shell's look-up, while the other jobs come
        return UniqueIcon(folderfix::SolidIcon(RGB(255, 0, 0)));
    };
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&] {
            for (int job = 0; job < 25; ++job) {
                bool shared = false;
                UniqueIcon icon = share.Icon(TypeKey(L".txt"), lookUp, shared);
                withIcon += icon ? 1 : 0;
                sharedAnswers += shared ? 1 : 0;
                EXPECT_NE(shared, static_cast<bool>(icon));
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    // Only the workers that asked before the first answer was in look it up.
    EXPECT_GE(lookUps.load(), 1);
    EXPECT_LE(lookUps.load(), 4);
    EXPECT_EQ(withIcon.load(), lookUps.load());
    EXPECT_EQ(sharedAnswers.load(), 100 - lookUps.load());
}

TEST(TypeIconShare, TypesAreKeptApartAndACopyOutlivesTheFirstAnswer) {
    TypeIconShare share;
    bool shared = false;
    UniqueIcon red = share.Icon(
        TypeKey(L".txt"), [] { return UniqueIcon(folderfix::SolidIcon(RGB(255, 0, 0))); }, shared);
    ASSERT_TRUE(red);
    UniqueIcon none = share.Icon(
        TypeKey(L".xyz"), [] { return UniqueIcon(); }, shared);
    EXPECT_FALSE(shared); // another type is looked up
    EXPECT_FALSE(none);
    share.Icon(
        TypeKey(L".xyz"), [] { return UniqueIcon(); }, shared);
    EXPECT_TRUE(shared); // a type without an icon is not asked again

    red.reset(); // the first answer dropped on its way, say
    UniqueIcon copy = share.Copy(TypeKey(L".txt"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(folderfix::HueOf(folderfix::IconCentreColor(copy.get())), folderfix::Hue::Red);
    EXPECT_FALSE(share.Copy(TypeKey(L".xyz")));
}
