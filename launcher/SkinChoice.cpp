#include "SkinChoice.h"

#include <windows.h>

#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuWithIcon.h"
#include "Settings.h"
#include "Skin.h"
#include "resource.h"

namespace {

const wchar_t* const kSkinRoot = L".\\skin\\";

// An icon file of the skin, or the program's own icon resource in its place.
HICON LoadSkinIcon(const TString& iconFolder, const wchar_t* file, int resource) {
    if (!iconFolder.empty()) {
        TString path = iconFolder + file;
        if (HICON icon = static_cast<HICON>(
                LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE)))
            return icon;
    }
    return LoadResourceIcon(resource, 16);
}

} // namespace

bool IsListedSkin(const TString& name) {
    if (name.empty() || name[0] == L'.' || name.find_first_of(L"\\/") != TString::npos)
        return false;
    DWORD attributes = GetFileAttributesW((kSkinRoot + name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ApplySkin(const TString& name) {
    const TString folder = name.empty() ? TString() : kSkinRoot + name + L"\\";
    const TString iconFolder = folder.empty() ? TString() : folder + L"icons\\";
    if (CMenuWithIcon* menu = MainMenu()) {
        // The internal menu takes the same bitmaps once it exists; the shares
        // keep each bitmap alive until the last menu lets go of it.
        ApplySkinBitmaps(*menu, folder.empty() ? SkinBitmaps() : LoadSkinBitmaps(folder));
        menu->SetStateIcons(LoadSkinIcon(iconFolder, L"open.ico", IDI_FOLDER_OPEN),
                            LoadSkinIcon(iconFolder, L"close.ico", IDI_FOLDER_CLOSED),
                            LoadSkinIcon(iconFolder, L"unknown.ico", IDI_GENERIC));
    }
    GetSettings().Set(kGeneralSection, L"skin", IsListedSkin(name) ? name : TString(), true);
}
