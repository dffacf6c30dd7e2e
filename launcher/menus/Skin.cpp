/*
 * Turns a skin folder into bitmap shares and a colour table, appending file names directly to the
 * folder path.
 */
#include "Skin.h"

#include "IniFile.h"

namespace {
SharedBitmap LoadPiece(const TString& folder, const wchar_t* file) {
    const TString path = folder + file;
    // Without LR_SHARED the handle is the caller's to delete, which the returned share takes on.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return SharedBitmap(bitmap);
}
} // namespace

int SkinBitmaps::Count() const {
    int count = 0;
    // A held piece adds 1, an empty one 0.
    for (const SharedBitmap& piece : *this)
        count += static_cast<bool>(piece);
    return count;
}

SkinBitmaps LoadSkinBitmaps(const TString& folder) {
    SkinBitmaps skin;
    // One index picks both slot and file name, so their orders must agree.
    for (size_t i = 0; i < kSkinPieceCount; ++i)
        skin[i] = LoadPiece(folder, kSkinPieces[i].file);
    return skin;
}

MenuColorTable LoadSkinColors(const TString& folder) {
    const CIniFile file(folder + L"colors.ini", false);
    std::vector<TString> keys, values;
    file.GetSectionEntries(L"colors", keys, values);
    return WithNamedColors(DefaultMenuColors(), keys, values);
}
