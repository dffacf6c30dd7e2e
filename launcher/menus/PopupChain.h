#pragma once
// How a long list of items is spread over popups of a bounded size: a popup
// that is full continues in a "More" submenu at its end, whose popup holds the
// items that follow, and so on as often as needed. Every item stays reachable;
// only separators at a popup's edge are left out, and titles at a popup's end
// move on with what they head.
#include <cstddef>
#include <vector>

// What a popup item is, as far as splitting is concerned.
enum class PopupItem : unsigned char {
    Entry,     // a command, a submenu, or anything else that is chosen or opened
    Title,     // a disabled heading of the items after it
    Separator, // a line between items
};

// Items a popup holds at most, its "More" item included. Each item added to
// a popup costs more the more items it holds already (under Wine every
// insertion copies the popup's whole item array, and older Windows behaves
// alike). menu_bench measures the bare cost of the next item: about 0.4 us
// at 100 items, 0.5 us at 250, 0.8 us at 500, 1.6 us at 1,000, 11 us at
// 5,000 and 2 ms at 10,000 (Wine 8, x86_64). It passes twice the small
// popup's at 500 items, where the limit is set; a popup that long is still
// one a user scrolls through.
constexpr size_t kPopupItemLimit = 500;

// Where a full popup ends when one more item comes to it.
struct PopupSplit {
    // False: the popup stays as it is, and the incoming item (a separator
    // that would head a popup of its own) is left out.
    bool splits = true;
    // Items [0, keep) stay, and the "More" item follows them. Items [keep,
    // end) move to the new popup, in order, but for the separators among them,
    // which are left out; the incoming item follows them.
    size_t keep = 0;
};

// `items` is a popup that already holds as many items as it may; `incoming`
// is the next one. The last item moves on to make room for "More" (unless a
// separator at the end drops out instead); titles right before it move on
// with it, but never more than half the popup, so that each split leaves room
// for many items; a separator never stands right above "More" nor heads a
// popup. At least one item stays.
PopupSplit SplitFullPopup(const std::vector<PopupItem>& items, PopupItem incoming);

// Whether SplitFullPopup, reading a popup of `count` items back from its end,
// looks past `item` at `position` to the items before it. It never looks past
// an entry that is not the last item, so a reader can stop there and take the
// items before it as entries unread.
constexpr bool SplitLooksPast(size_t position, size_t count, PopupItem item) {
    return position + 1 == count || item != PopupItem::Entry;
}

// The popups that `items` fill with at most `limit` items each ("More"
// counted; a limit below 2 counts as 2): for each popup, the indices of the
// items it shows, in order. Each popup but the last ends with "More", whose
// submenu is the next popup. Items left out (separators at an edge) are in
// none.
std::vector<std::vector<size_t>> ChainPopups(const std::vector<PopupItem>& items, size_t limit);
