#include "PopupChain.h"

PopupSplit SplitFullPopup(const std::vector<PopupItem>& items, PopupItem incoming) {
    const size_t count = items.size();
    PopupSplit split;
    size_t keep = count;
    // Separators at the end drop out; that makes room for "More" already.
    while (keep > 1 && items[keep - 1] == PopupItem::Separator)
        --keep;
    // Otherwise the last item moves on.
    if (keep == count && keep > 1)
        --keep;
    // Titles head what follows them, so they move on with it, within half the
    // popup.
    const size_t half = count / 2 > 0 ? count / 2 : 1;
    while (keep > half && items[keep - 1] == PopupItem::Title)
        --keep;
    // And no separator is left right above "More".
    while (keep > 1 && items[keep - 1] == PopupItem::Separator)
        --keep;
    bool carries = false;
    for (size_t i = keep; i < count; ++i)
        carries = carries || items[i] != PopupItem::Separator;
    // A separator that would head the new popup alone is left out instead;
    // the popup stays full until an item that shows comes.
    split.splits = carries || incoming != PopupItem::Separator;
    split.keep = split.splits ? keep : count;
    return split;
}

std::vector<std::vector<size_t>> ChainPopups(const std::vector<PopupItem>& items, size_t limit) {
    if (limit < 2)
        limit = 2;
    std::vector<std::vector<size_t>> popups(1);
    std::vector<PopupItem> kinds; // of the last popup's items
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<size_t>& last = popups.back();
        if (last.size() < limit) {
            last.push_back(i);
            kinds.push_back(items[i]);
            continue;
        }
        const PopupSplit split = SplitFullPopup(kinds, items[i]);
        if (!split.splits)
            continue;
        std::vector<size_t> next;
        std::vector<PopupItem> nextKinds;
        for (size_t pos = split.keep; pos < last.size(); ++pos) {
            if (kinds[pos] == PopupItem::Separator)
                continue;
            next.push_back(last[pos]);
            nextKinds.push_back(kinds[pos]);
        }
        last.resize(split.keep);
        next.push_back(i);
        nextKinds.push_back(items[i]);
        popups.push_back(std::move(next));
        kinds = std::move(nextKinds);
    }
    return popups;
}
