#pragma once
// The main menu's entries by name, for the run box: each entry's key (its
// name in lower case, without mnemonic markers) kept in one block of text for
// the whole load, with a table of where each key starts and an open hash table
// over it. An index of 10,000 entries costs the keys' characters and about
// twenty bytes an entry, where a hash map spent a node and a string of its own
// on each. For the run box's matching (NameMatch.h) each entry also keeps the
// words its name begins by capitals in the slot itself, and a name whose
// folded form differs from its key (it has accents) a folded copy.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <windows.h>

#include "NameMatch.h"
#include "TString.h"

class NameIndex {
public:
    // Entries are added in the order of their ids, then the index is made
    // once; of entries with the same key, the one added last is kept.
    void Reserve(size_t entries) { m_slots.reserve(entries); }
    // `caseStarts` as CaseWordStarts gives it for the name as shown. Keys
    // longer than kMaxKeyLength are not indexed.
    void Add(std::wstring_view key, UINT id, uint16_t caseStarts = 0);
    static constexpr size_t kMaxKeyLength = 0x7FFF;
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
    // Calls `visit(id, kind)` for every entry whose name `typed` (folded,
    // FoldedCopy) matches, in the order the entries were added.
    template <typename Visit> void ForEachMatching(std::wstring_view typed, Visit visit) const {
        for (uint32_t number = 0; number < m_slots.size(); ++number) {
            const Slot& slot = m_slots[number];
            if (slot.id == 0)
                continue;
            const MatchKind kind = MatchFolded(FoldedOf(number), slot.caseStarts, typed);
            if (kind != MatchKind::None)
                visit(slot.id, kind);
        }
    }
    // Distinct keys.
    size_t Size() const { return m_size; }

private:
    struct Slot {
        uint32_t offset;
        uint16_t length : 15;
        uint16_t accented : 1; // m_folded holds the folded name
        uint16_t caseStarts;
        UINT id; // 0 once a later entry took the key
    };
    // The matching's word starts and accent mark fit where the length's
    // spare bits were: a slot is as small as before.
    static_assert(sizeof(Slot) == 12, "a slot of twelve bytes");
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    std::wstring_view KeyOf(const Slot& slot) const {
        return std::wstring_view(m_keys.data() + slot.offset, slot.length);
    }
    std::wstring_view FoldedOf(uint32_t number) const {
        const Slot& slot = m_slots[number];
        if (!slot.accented)
            return KeyOf(slot);
        const auto found = m_folded.find(number);
        return found == m_folded.end() ? KeyOf(slot) : std::wstring_view(found->second);
    }
    // The hash table's place for `key`: where it is, or the free place where
    // it would go.
    size_t PlaceOf(std::wstring_view key) const;

    TString m_keys;                                 // every key, one after the other
    std::vector<Slot> m_slots;                      // in the order added
    std::vector<uint32_t> m_table;                  // slot numbers, kNoSlot where free
    std::unordered_map<uint32_t, TString> m_folded; // by slot number
    size_t m_size = 0;
};
