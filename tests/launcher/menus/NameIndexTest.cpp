// The main menu's name index: exact look-ups, the last of equal keys, and
// the keys holding a part in key order.
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "NameIndex.h"

namespace {

// Adds the entries in the order given, since a later equal key replaces an earlier one, and calls
// Finish before the index is searched.
NameIndex IndexOf(const std::vector<std::pair<const wchar_t*, UINT>>& entries) {
    NameIndex index;
    for (const auto& entry : entries)
        index.Add(entry.first, entry.second);
    index.Finish();
    return index;
}

TEST(NameIndex, FindsEachKeyAndKeepsTheLastOfEqualKeys) {
    const NameIndex index = IndexOf({{L"notepad", 1},
                                     {L"calc", 2},
                                     {L"notepad", 3},
                                     {L"", 4},
                                     {L"calc", 5},
                                     {L"notepad", 6},
                                     {L"note", 7}});
    // The empty key is a real key with id 4. A key one letter short or one letter too long must
    // not match, and 0 is the answer for not found.
    struct Case {
        const wchar_t* key;
        UINT id;
    } cases[] = {{L"notepad", 6}, {L"calc", 5},     {L"note", 7}, {L"", 4},
                 {L"notepa", 0},  {L"notepadx", 0}, {L"a", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(index.Find(c.key), c.id) << std::wstring(c.key).c_str();
    // Seven entries hold four different keys, and the duplicates are not counted.
    EXPECT_EQ(index.Size(), 4u);
}

TEST(NameIndex, ListsTheKeysHoldingAPartInKeyOrder) {
    const NameIndex index =
        IndexOf({{L"zip", 1}, {L"paint", 2}, {L"apps", 3}, {L"zip", 4}, {L"notepad", 5}});
    std::vector<std::pair<std::wstring, UINT>> seen;
    // "zip" was added with 1 and with 4 but is reported once, with the later id.
    index.ForEachContaining(
        L"p", [&](std::wstring_view key, UINT id) { seen.emplace_back(std::wstring(key), id); });
    const std::vector<std::pair<std::wstring, UINT>> expected = {
        {L"apps", 3}, {L"notepad", 5}, {L"paint", 2}, {L"zip", 4}};
    EXPECT_EQ(seen, expected);
    // An index that was never filled or finished still answers a look-up with 0.
    EXPECT_EQ(NameIndex().Find(L"zip"), 0u);
}

} // namespace
