#include "Skin.h"

#include "IniFile.h"
#include "OwnerDrawMenu.h"

const wchar_t* const kSkinBitmapFiles[11] = {
    L"bk.bmp",  L"bkLeft.bmp",  L"bkRight.bmp",  L"selbk.bmp", L"selbkLeft.bmp", L"selbkRight.bmp",
    L"sep.bmp", L"sepLeft.bmp", L"sepRight.bmp", L"side.bmp",  L"tital.bmp",
};

namespace {
SharedBitmap LoadPiece(const TString& folder, const wchar_t* file) {
    const TString path = folder + file;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return SharedBitmap(bitmap);
}
} // namespace

int SkinBitmaps::Count() const {
    const SharedBitmap* all[] = {
        &background, &backgroundLeft, &backgroundRight, &selection, &selectionLeft, &selectionRight,
        &separator,  &separatorLeft,  &separatorRight,  &side,      &title};
    int count = 0;
    for (const SharedBitmap* piece : all)
        count += static_cast<bool>(*piece);
    return count;
}

SkinBitmaps LoadSkinBitmaps(const TString& folder) {
    SkinBitmaps skin;
    SharedBitmap* slots[] = {&skin.background, &skin.backgroundLeft, &skin.backgroundRight,
                             &skin.selection,  &skin.selectionLeft,  &skin.selectionRight,
                             &skin.separator,  &skin.separatorLeft,  &skin.separatorRight,
                             &skin.side,       &skin.title};
    for (size_t i = 0; i < 11; ++i)
        *slots[i] = LoadPiece(folder, kSkinBitmapFiles[i]);
    return skin;
}

MenuColorTable LoadSkinColors(const TString& folder) {
    const CIniFile file(folder + L"colors.ini", false);
    std::vector<TString> keys, values;
    file.GetSectionEntries(L"colors", keys, values);
    return WithNamedColors(DefaultMenuColors(), keys, values);
}

void ApplySkinBitmaps(COwnerDrawMenu& menu, const SkinBitmaps& skin) {
    menu.SetSkinBitmaps(skin.side.get(), skin.background.get(), skin.backgroundLeft.get(),
                        skin.backgroundRight.get(), skin.selection.get(), skin.selectionLeft.get(),
                        skin.selectionRight.get(), skin.separator.get(), skin.separatorLeft.get(),
                        skin.separatorRight.get(), skin.title.get());
}
