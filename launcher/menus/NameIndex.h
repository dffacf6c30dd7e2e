#pragma once
// The main menu's entries by name, for the run box: each entry's key (its
// name in lower case, without mnemonic markers) kept in one block of text for
// the whole load, with a sorted table of where each key starts. An index of
// 10,000 entries costs the keys' characters and twelve bytes an entry, where a
// hash map spent a node and a string of its own on each.
#include <cstdint>
#include <string_view>
#include <vector>
#include <windows.h>

#include "TString.h"

class NameIndex {
public:
    // Entries are added in the order of their ids, then the index is sorted
    // once; of entries with the same key, the one added last is kept.
    void Reserve(size_t entries) { m_slots.reserve(entries); }
    void Add(std::wstring_view key, UINT id);
    void Finish();
    void Clear();

    // The id of the entry whose key is `key`, or 0.
    UINT Find(std::wstring_view key) const;
    // Calls `visit(key, id)` for every key that contains `part`, in key order.
    template <typename Visit> void ForEachContaining(std::wstring_view part, Visit visit) const {
        for (const Slot& slot : m_slots) {
            const std::wstring_view key = KeyOf(slot);
            if (key.find(part) != std::wstring_view::npos)
                visit(key, slot.id);
        }
    }
    size_t Size() const { return m_slots.size(); }
    // The bytes the index holds, for the memory figures.
    size_t HeldBytes() const {
        return m_keys.capacity() * sizeof(wchar_t) + m_slots.capacity() * sizeof(Slot);
    }

private:
    struct Slot {
        uint32_t offset;
        uint32_t length;
        UINT id;
    };
    std::wstring_view KeyOf(const Slot& slot) const {
        return std::wstring_view(m_keys.data() + slot.offset, slot.length);
    }

    TString m_keys;            // every key, one after the other
    std::vector<Slot> m_slots; // sorted by key, each key once
};
