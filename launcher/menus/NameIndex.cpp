#include "NameIndex.h"

namespace {

// FNV-1a over the key's code units.
size_t HashOf(std::wstring_view key) {
    uint32_t hash = 2166136261u;
    for (wchar_t c : key) {
        hash ^= static_cast<uint32_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

void NameIndex::Add(std::wstring_view key, UINT id, uint16_t caseStarts) {
    // Offsets count up to 4 G characters, far beyond any command file; past
    // that, the rest is not indexed.
    if (id == 0 || key.size() > kMaxKeyLength || m_keys.size() + key.size() >= UINT32_MAX ||
        m_slots.size() >= UINT32_MAX - 1)
        return;
    // A key in lower case is folded already unless it has letters beyond ASCII.
    bool accented = false;
    if (std::any_of(key.begin(), key.end(), [](wchar_t c) { return c >= 0x80; })) {
        TString folded = FoldedCopy(key);
        accented = folded != key;
        if (accented)
            m_folded.emplace(static_cast<uint32_t>(m_slots.size()), std::move(folded));
    }
    m_slots.push_back(Slot{static_cast<uint32_t>(m_keys.size()), static_cast<uint16_t>(key.size()),
                           accented ? uint16_t(1) : uint16_t(0), caseStarts, id});
    m_keys.append(key.data(), key.size());
}

void NameIndex::Finish() {
    m_slots.shrink_to_fit();
    m_keys.shrink_to_fit();
    // Two thirds full at most, so that a search soon ends at a free place.
    const size_t places = m_slots.size() + m_slots.size() / 2 + 1;
    std::vector<uint32_t>(places, kNoSlot).swap(m_table);
    m_size = 0;
    for (size_t number = 0; number < m_slots.size(); ++number) {
        uint32_t& place = m_table[PlaceOf(KeyOf(m_slots[number]))];
        if (place == kNoSlot)
            ++m_size;
        else
            m_slots[place].id = 0; // a later entry takes the key
        place = static_cast<uint32_t>(number);
    }
}

void NameIndex::Clear() {
    TString().swap(m_keys);
    std::vector<Slot>().swap(m_slots);
    std::vector<uint32_t>().swap(m_table);
    std::unordered_map<uint32_t, TString>().swap(m_folded);
    m_size = 0;
}

size_t NameIndex::PlaceOf(std::wstring_view key) const {
    const size_t places = m_table.size();
    size_t place = HashOf(key) % places;
    while (m_table[place] != kNoSlot && KeyOf(m_slots[m_table[place]]) != key) {
        if (++place == places)
            place = 0;
    }
    return place;
}

UINT NameIndex::Find(std::wstring_view key) const {
    if (m_table.empty())
        return 0;
    const uint32_t number = m_table[PlaceOf(key)];
    return number == kNoSlot ? 0 : m_slots[number].id;
}
