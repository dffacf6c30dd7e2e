#pragma once
// The main menu's entries by name, for the run box: each entry's key (its
// name in lower case, without mnemonic markers) kept in one block of text for
// the whole load, with a table of where each key starts and an open hash table
// over it. An index of 10,000 entries costs the keys' characters and about
// twenty bytes an entry, where a hash map spent a node and a string of its own
// on each.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>
#include <windows.h>

#include "TString.h"

class NameIndex {
public:
    // Entries are added in the order of their ids, then the index is made
    // once; of entries with the same key, the one added last is kept.
    void Reserve(size_t entries) { m_slots.reserve(entries); }
    void Add(std::wstring_view key, UINT id);
    void Finish();
    void Clear();

    // The id of the entry whose key is `key`, or 0.
    UINT Find(std::wstring_view key) const;
    // Calls `visit(key, id)` for every key that contains `part`, in key order.
    template <typename Visit> void ForEachContaining(std::wstring_view part, Visit visit) const {
        std::vector<const Slot*> matches;
        for (const Slot& slot : m_slots) {
            if (slot.id != 0 && KeyOf(slot).find(part) != std::wstring_view::npos)
                matches.push_back(&slot);
        }
        std::sort(matches.begin(), matches.end(),
                  [this](const Slot* a, const Slot* b) { return KeyOf(*a) < KeyOf(*b); });
        for (const Slot* slot : matches)
            visit(KeyOf(*slot), slot->id);
    }
    // Distinct keys.
    size_t Size() const { return m_size; }

private:
    struct Slot {
        uint32_t offset;
        uint32_t length;
        UINT id; // 0 once a later entry took the key
    };
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    std::wstring_view KeyOf(const Slot& slot) const {
        return std::wstring_view(m_keys.data() + slot.offset, slot.length);
    }
    // The hash table's place for `key`: where it is, or the free place where
    // it would go.
    size_t PlaceOf(std::wstring_view key) const;

    TString m_keys;                // every key, one after the other
    std::vector<Slot> m_slots;     // in the order added
    std::vector<uint32_t> m_table; // slot numbers, kNoSlot where free
    size_t m_size = 0;
};
