// Item ids and keys: which id an entry shows, how its key travels as item
// data, and which entry a returned id stands for.
#include <gtest/gtest.h>

#include <vector>

#include "ItemIds.h"

namespace {

TEST(ItemIds, SequentialBelowTheLocalRangeByPositionFromIt) {
    struct Case {
        UINT key;
        size_t position;
        UINT id;
    } cases[] = {
        {3500, 7, 3500},
        {kLocalIdBase - 1, 499, kLocalIdBase - 1},
        {kLocalIdBase, 3, kLocalIdBase + 3},
        {0xFFFF, 0, kLocalIdBase},
        {100000, kPopupItemLimit - 1, kMaxItemId - 1},
        {100000, kPopupItemLimit, 0}, // past the range: no id
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemIdFor(c.key, c.position), c.id) << c.key << " at " << c.position;
    EXPECT_FALSE(IsLocalId(kLocalIdBase - 1));
    EXPECT_TRUE(IsLocalId(kLocalIdBase));
    EXPECT_TRUE(IsLocalId(kMaxItemId - 1));
    EXPECT_FALSE(IsLocalId(kMaxItemId));
}

TEST(ItemIds, KeysTravelAsOddItemData) {
    for (UINT key : {1u, 3500u, 0xFFFFu, 100000u, kMaxItemKey}) {
        const ULONG_PTR data = ItemDataOfKey(key);
        EXPECT_EQ(data & 1, 1u) << key;
        EXPECT_EQ(KeyOfTaggedData(data), key);
    }
    EXPECT_EQ(ItemDataOfKey(0), 0u);
    // What a screen-reader label's address looks like carries no key.
    EXPECT_EQ(KeyOfTaggedData(0x12340), 0u);
    EXPECT_EQ(KeyOfTaggedData(0), 0u);
}

TEST(ItemIds, ChosenKeyFromTheIdAndThePopupItWasChosenIn) {
    const UINT L = kLocalIdBase;
    // A popup whose first two items have sequential ids and the rest local ones.
    const std::vector<PopupItemKey> popup = {
        {L - 2, L - 2}, {L - 1, L - 1}, {L + 2, 70000}, {0, 0} /* a separator */, {L + 4, 70001}};
    struct Case {
        const char* name;
        UINT id;
        std::vector<PopupItemKey> items;
        UINT key;
    } cases[] = {
        {"nothing chosen", 0, popup, 0},
        {"a sequential id is its own key", 3500, {}, 3500},
        {"also beside a popup", L - 1, popup, L - 1},
        {"a local id names its position", L + 2, popup, 70000},
        {"after a separator", L + 4, popup, 70001},
        {"a position holding another id", L + 1, popup, 0},
        {"a position past the popup", L + 9, popup, 0},
        {"no popup seen", L + 2, {}, 0},
        {"the overflow item", kMaxItemId, popup, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenKey(c.id, c.items), c.key) << c.name;
}

} // namespace
