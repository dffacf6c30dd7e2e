#pragma once
// The eleven pieces of a skin: their files, how each one is drawn, and tables
// that hold one value per piece (a bitmap, a size).
#include <array>
#include <cstddef>
#include <iterator>

// In loading order.
enum class SkinPiece {
    Background,
    BackgroundLeft,
    BackgroundRight,
    Selection,
    SelectionLeft,
    SelectionRight,
    Separator,
    SeparatorLeft,
    SeparatorRight,
    Side,
    Title,
    Count
};
constexpr size_t kSkinPieceCount = static_cast<size_t>(SkinPiece::Count);

// The rows drawn from three pieces: a middle piece stretched between two end
// pieces.
enum class SkinRow { Background, Selection, Separator, Count };
constexpr size_t kSkinRowCount = static_cast<size_t>(SkinRow::Count);
enum class SkinEnd { Left, Middle, Right };

// What a piece is drawn as: the band at the left of every item, a title's
// background, or a part of one of the rows.
enum class SkinPart { Side, Title, Row };

struct SkinPieceInfo {
    const wchar_t* file; // in the skin folder; skins on disk are made with these names
    SkinPart part;
    SkinRow row; // row and end: for a part of a row only
    SkinEnd end;
};

// Indexed by SkinPiece.
constexpr SkinPieceInfo kSkinPieces[] = {
    {L"bk.bmp", SkinPart::Row, SkinRow::Background, SkinEnd::Middle},
    {L"bkLeft.bmp", SkinPart::Row, SkinRow::Background, SkinEnd::Left},
    {L"bkRight.bmp", SkinPart::Row, SkinRow::Background, SkinEnd::Right},
    {L"selbk.bmp", SkinPart::Row, SkinRow::Selection, SkinEnd::Middle},
    {L"selbkLeft.bmp", SkinPart::Row, SkinRow::Selection, SkinEnd::Left},
    {L"selbkRight.bmp", SkinPart::Row, SkinRow::Selection, SkinEnd::Right},
    {L"sep.bmp", SkinPart::Row, SkinRow::Separator, SkinEnd::Middle},
    {L"sepLeft.bmp", SkinPart::Row, SkinRow::Separator, SkinEnd::Left},
    {L"sepRight.bmp", SkinPart::Row, SkinRow::Separator, SkinEnd::Right},
    {L"side.bmp", SkinPart::Side, SkinRow::Background, SkinEnd::Middle},
    {L"tital.bmp", SkinPart::Title, SkinRow::Background, SkinEnd::Middle},
};
static_assert(std::size(kSkinPieces) == kSkinPieceCount, "one record per piece");

constexpr const SkinPieceInfo& InfoOf(SkinPiece piece) {
    return kSkinPieces[static_cast<size_t>(piece)];
}

// The piece that draws one end (or the middle) of a row.
constexpr SkinPiece RowPiece(SkinRow row, SkinEnd end) {
    for (size_t i = 0; i < kSkinPieceCount; ++i)
        if (kSkinPieces[i].part == SkinPart::Row && kSkinPieces[i].row == row &&
            kSkinPieces[i].end == end)
            return static_cast<SkinPiece>(i);
    return SkinPiece::Count;
}

// One value per piece, indexed by SkinPiece (or by position, 0 to 10).
template <class T> struct SkinPieceArray : std::array<T, kSkinPieceCount> {
    using std::array<T, kSkinPieceCount>::operator[];
    T& operator[](SkinPiece piece) { return (*this)[static_cast<size_t>(piece)]; }
    const T& operator[](SkinPiece piece) const { return (*this)[static_cast<size_t>(piece)]; }
};
