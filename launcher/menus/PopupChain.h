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

// Items a popup holds at most, its "More" item included. Building a popup
// costs more per item the more items it holds already (each insertion copies
// the popup's whole item array under Wine, and older Windows behaves alike);
// up to this size the cost per item stays within twice that of a small popup,
// as measured by menu_bench, and a popup this long is still one a user scrolls.
constexpr size_t kPopupItemLimit = 1000;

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

// The popups that `items` fill with at most `limit` items each ("More"
// counted; a limit below 2 counts as 2): for each popup, the indices of the
// items it shows, in order. Each popup but the last ends with "More", whose
// submenu is the next popup. Items left out (separators at an edge) are in
// none.
std::vector<std::vector<size_t>> ChainPopups(const std::vector<PopupItem>& items, size_t limit);
