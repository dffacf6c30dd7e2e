#include "SkinChoice.h"

#include <windows.h>

#include "InternalMenu.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuTheme.h"
#include "MenuWithIcon.h"
#include "Settings.h"
#include "Skin.h"

namespace {

const wchar_t* const kSkinRoot = L".\\skin\\";

} // namespace

bool IsListedSkin(const TString& name) {
    if (name.empty() || name[0] == L'.' || name.find_first_of(L"\\/:") != TString::npos)
        return false;
    DWORD attributes = GetFileAttributesW((kSkinRoot + name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ApplySkin(const TString& name) {
    // Only a folder directly below .\skin is ever read: a name from the
    // settings file cannot point the launcher at another folder.
    const bool listed = IsListedSkin(name);
    const TString folder = listed ? kSkinRoot + name + L"\\" : TString();
    // One set of shares for both menus: each bitmap lives until the last
    // menu lets go of it.
    const SkinBitmaps bitmaps = folder.empty() ? SkinBitmaps() : LoadSkinBitmaps(folder);
    if (CMenuWithIcon* menu = MainMenu())
        menu->SetSkinBitmaps(bitmaps);
    if (COwnerDrawMenu* menu = InternalMenu())
        menu->SetSkinBitmaps(bitmaps);
    SetInternalMenuIcons(folder.empty() ? TString() : folder + L"icons\\");
    SetSkinMenuColors(folder.empty() ? DefaultMenuColors() : LoadSkinColors(folder));

    // Without an internal menu (it could not be built) the folder check decides.
    const bool offered = InternalMenu() ? CheckSkinEntry(listed ? name : TString()) : listed;
    GetSettings().Set(kGeneralSection, L"skin", offered ? name : TString(), true);
}
