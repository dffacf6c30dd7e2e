#include "NameIndex.h"

#include <algorithm>

void NameIndex::Add(std::wstring_view key, UINT id) {
    // Offsets count up to 4 G characters, far beyond any command file; past
    // that, the rest is not indexed.
    if (m_keys.size() + key.size() > UINT32_MAX)
        return;
    m_slots.push_back(
        Slot{static_cast<uint32_t>(m_keys.size()), static_cast<uint32_t>(key.size()), id});
    m_keys.append(key.data(), key.size());
}

void NameIndex::Finish() {
    // Stable, so that equal keys stay in the order they were added.
    std::stable_sort(m_slots.begin(), m_slots.end(),
                     [this](const Slot& a, const Slot& b) { return KeyOf(a) < KeyOf(b); });
    auto last = std::unique(m_slots.rbegin(), m_slots.rend(),
                            [this](const Slot& a, const Slot& b) { return KeyOf(a) == KeyOf(b); });
    // std::unique over the reversed table keeps the last of each run of equal
    // keys, gathered at the table's end.
    m_slots.erase(m_slots.begin(), last.base());
    m_slots.shrink_to_fit();
    m_keys.shrink_to_fit();
}

void NameIndex::Clear() {
    TString().swap(m_keys);
    std::vector<Slot>().swap(m_slots);
}

UINT NameIndex::Find(std::wstring_view key) const {
    auto found = std::lower_bound(
        m_slots.begin(), m_slots.end(), key,
        [this](const Slot& slot, std::wstring_view wanted) { return KeyOf(slot) < wanted; });
    return found != m_slots.end() && KeyOf(*found) == key ? found->id : 0;
}
