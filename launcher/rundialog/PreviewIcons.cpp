/*
 * Tries the candidates in order and hands the first icon found to the caller, who then owns it;
 * listing items and ordinary paths go to different look-ups.
 */
#include "PreviewIcons.h"

#include "FileStrFnc.h"
#include "FolderListing.h"
#include "IconLookup.h"

namespace {

UniqueIcon IconOf(const IconPath& candidate) {
    CriticalErrorModeScope quietDrives;
    return candidate.listingItem ? FindIconAt(candidate.path, 0, true, false)
                                 : FindIconForPath(candidate.path, 0, true);
}

} // namespace

UniqueIcon FindFirstIcon(const IconPaths& candidates) {
    for (const IconPath& candidate : candidates) {
        if (UniqueIcon icon = IconOf(candidate))
            return icon;
    }
    return UniqueIcon();
}
