// Long lists spread over "More" popups, every item reached once.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "PopupChain.h"

namespace {

// Items written as one character each: 'e' an entry, 't' a title, '-' a
// separator.
std::vector<PopupItem> PopupItems(const std::string& kinds) {
    std::vector<PopupItem> items;
    for (char c : kinds)
        items.push_back(c == 't'   ? PopupItem::Title
                        : c == '-' ? PopupItem::Separator
                                   : PopupItem::Entry);
    return items;
}

// The popups as "e0 e1 | e2 e3": each item as its kind and index, a bar
// where "More" leads on to the next popup.
std::string DescribeChain(const std::string& kinds,
                          const std::vector<std::vector<size_t>>& popups) {
    std::string out;
    for (size_t p = 0; p < popups.size(); ++p) {
        if (p > 0)
            out += " |";
        for (size_t index : popups[p])
            out += (out.empty() ? "" : " ") + std::string(1, kinds[index]) + std::to_string(index);
    }
    return out;
}

TEST(PopupChainRules, FullPopupsContinueInMore) {
    struct Case {
        const char* name;
        std::string items;
        size_t limit;
        const char* popups;
    };
    const Case cases[] = {
        {"an empty list is one empty popup", "", 3, ""},
        {"a list that fits needs no More", "eee", 3, "e0 e1 e2"},
        {"the last item moves on to make room for More", "eeee", 3, "e0 e1 | e2 e3"},
        {"chained as often as needed", "eeeeeeeee", 3, "e0 e1 | e2 e3 | e4 e5 | e6 e7 e8"},
        {"a separator at the end drops out instead", "ee-e", 3, "e0 e1 | e3"},
        {"a separator that comes to a full popup stays between its neighbours", "eee-e", 3,
         "e0 e1 | e2 -3 e4"},
        {"a separator never heads a popup", "ee--e", 3, "e0 e1 | e4"},
        {"a title moves on with what it heads", "etee", 3, "e0 | t1 e2 e3"},
        {"titles move on within half the popup", "ettttte", 6, "e0 t1 t2 | t3 t4 t5 e6"},
        {"no separator right above More", "e-te", 3, "e0 | t2 e3"},
        {"a limit below two counts as two", "eee", 0, "e0 | e1 e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeChain(c.items, ChainPopups(PopupItems(c.items), c.limit)), c.popups);
    }
}

TEST(PopupChainRules, EveryItemThatShowsIsReachedOnceInOrder) {
    // A long mixed list: every entry and title is in exactly one popup, in the
    // list's order; no popup holds more than the limit ("More" counted); no
    // separator heads a More popup or stands right above "More".
    std::string kinds = "e";
    for (int i = 1; i < 5000; ++i)
        kinds += (i * 7) % 11 == 0 ? '-' : (i * 5) % 13 == 0 ? 't' : 'e';
    kinds += "tttttttttttttttttttttttttttttttttttt---eee";
    for (size_t limit : {2, 3, 10, 37, 1000}) {
        SCOPED_TRACE(limit);
        const std::vector<std::vector<size_t>> popups = ChainPopups(PopupItems(kinds), limit);
        std::vector<size_t> shown;
        for (size_t p = 0; p < popups.size(); ++p) {
            const std::vector<size_t>& popup = popups[p];
            const bool last = p + 1 == popups.size();
            EXPECT_LE(popup.size() + (last ? 0 : 1), limit < 2 ? 2 : limit) << "popup " << p;
            if (!last) {
                ASSERT_FALSE(popup.empty()) << "popup " << p;
                EXPECT_NE(kinds[popup.back()], '-') << "popup " << p;
            }
            if (p > 0) {
                ASSERT_FALSE(popup.empty()) << "popup " << p;
                EXPECT_NE(kinds[popup.front()], '-') << "popup " << p;
            }
            for (size_t index : popup)
                if (kinds[index] != '-')
                    shown.push_back(index);
        }
        std::vector<size_t> expected;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] != '-')
                expected.push_back(i);
        EXPECT_EQ(shown, expected);
    }
}

TEST(PopupChainRules, TheSplitLooksNoFurtherBackThanItSays) {
    // Every popup of up to seven items: the items before the first one read
    // back from the end that the split does not look past may be anything,
    // and the split is the same.
    const PopupItem kinds[] = {PopupItem::Entry, PopupItem::Title, PopupItem::Separator};
    for (size_t count = 1; count <= 7; ++count) {
        size_t combinations = 1;
        for (size_t i = 0; i < count; ++i)
            combinations *= 3;
        for (size_t code = 0; code < combinations; ++code) {
            std::vector<PopupItem> items;
            for (size_t rest = code, i = 0; i < count; ++i, rest /= 3)
                items.push_back(kinds[rest % 3]);
            size_t stop = count;
            while (stop > 0 && SplitLooksPast(stop - 1, count, items[stop - 1]))
                --stop;
            if (stop <= 1)
                continue; // read to its start: nothing is taken unread
            for (PopupItem incoming : kinds) {
                const PopupSplit split = SplitFullPopup(items, incoming);
                for (PopupItem other : kinds) {
                    std::vector<PopupItem> changed = items;
                    std::fill(changed.begin(),
                              changed.begin() + static_cast<std::ptrdiff_t>(stop - 1), other);
                    const PopupSplit same = SplitFullPopup(changed, incoming);
                    ASSERT_EQ(same.splits, split.splits) << "popup " << code << " of " << count;
                    ASSERT_EQ(same.keep, split.keep) << "popup " << code << " of " << count;
                }
            }
        }
    }
}

} // namespace
