#pragma once
// Menu item ids and the keys behind them. Item ids travel in 16 bits
// (WM_COMMAND, WM_MENUSELECT), so a menu of more entries than that gives its
// later entries ids that are unique only within their popup: the last
// kPopupItemLimit ids below 0xFFFF, one per position. Each command item also
// carries its key, a 32-bit number of its own, as its item data, by which the
// menu finds its text, icon and record whatever id it shows.
#include <cstddef>
#include <vector>
#include <windows.h>

#include "PopupChain.h"

// The highest item id; ids above it are submenu handles.
constexpr UINT kMaxItemId = 0xFFFF;
// The first id of the range given by position: [kLocalIdBase, kMaxItemId).
constexpr UINT kLocalIdBase = kMaxItemId - static_cast<UINT>(kPopupItemLimit);
// The highest key item data carries on both word sizes (see ItemDataOfKey).
constexpr UINT kMaxItemKey = 0x7FFFFFFF;

inline bool IsLocalId(UINT id) {
    return id >= kLocalIdBase && id < kMaxItemId;
}

// The local id of `position` in a popup; 0 (no id) for a position past the
// range, which a popup of at most kPopupItemLimit items never reaches.
inline UINT LocalId(size_t position) {
    return position < kPopupItemLimit ? kLocalIdBase + static_cast<UINT>(position) : 0;
}

// The id of the item with key `key` at `position` of its popup: the key itself
// below the local range, else the local id of its position.
inline UINT ItemIdFor(UINT key, size_t position) {
    return key < kLocalIdBase ? key : LocalId(position);
}

// A key as item data: odd, so that it never equals the address of a
// screen-reader label, which the same field holds once the popup was labelled
// (those are aligned). 0 for key 0.
inline ULONG_PTR ItemDataOfKey(UINT key) {
    return key ? (static_cast<ULONG_PTR>(key & kMaxItemKey) << 1) | 1 : 0;
}

// The key in tagged item data; 0 for data that holds none.
inline UINT KeyOfTaggedData(ULONG_PTR data) {
    return (data & 1) ? static_cast<UINT>(data >> 1) & kMaxItemKey : 0;
}

// One item of a popup as the menu reads it back: its id and key.
struct PopupItemKey {
    UINT id = 0;
    UINT key = 0;
};

// The key of the entry the user chose, from the id a menu returned and the
// items of the popup the choice was last seen in: an id below the local range
// is its own key; a local id is the key of the item at its position, when that
// item carries that id. 0 for no choice (nothing chosen, the overflow id, a
// local id that does not fit the popup).
UINT ChosenKey(UINT returnedId, const std::vector<PopupItemKey>& popup);
