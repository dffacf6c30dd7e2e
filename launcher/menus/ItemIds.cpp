/*
 * Maps a returned menu id back to its key, rejecting a position-based id that the popup does not
 * confirm.
 */
#include "ItemIds.h"

UINT ChosenKey(UINT returnedId, const std::vector<PopupItemKey>& popup) {
    if (returnedId == 0 || returnedId >= kMaxItemId)
        return 0;
    if (!IsLocalId(returnedId))
        return returnedId;
    const size_t position = returnedId - kLocalIdBase;
    if (position >= popup.size() || popup[position].id != returnedId)
        return 0;
    return popup[position].key;
}
