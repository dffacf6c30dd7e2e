#include "SkinMetrics.h"

namespace {
const int kSkinRowHeight = 22;

int UsedWidth(const PieceSize& piece, int requiredHeight) {
    return piece.present && piece.height == requiredHeight ? piece.width : 0;
}

// The height a row's end pieces must have: the selection's ends are always
// one row of 22 pixels high, the others as high as their middle piece.
int EndHeight(SkinRow row, const SkinRowMetrics& metrics) {
    return row == SkinRow::Selection ? kSkinRowHeight : metrics.height;
}
} // namespace

SkinMetrics DeriveSkinMetrics(const SkinPieceSizes& p) {
    SkinMetrics m;
    for (size_t i = 0; i < kSkinRowCount; ++i) {
        const SkinRow row = static_cast<SkinRow>(i);
        SkinRowMetrics& r = m.Row(row);
        const PieceSize& middle = p[RowPiece(row, SkinEnd::Middle)];
        if (middle.present) {
            r.height = middle.height;
            r.width = middle.width;
        }
        r.leftWidth = UsedWidth(p[RowPiece(row, SkinEnd::Left)], EndHeight(row, r));
        r.rightWidth = UsedWidth(p[RowPiece(row, SkinEnd::Right)], EndHeight(row, r));
    }
    m.titleWidth = UsedWidth(p[SkinPiece::Title], kSkinRowHeight);
    return m;
}

PieceSize PieceSizeOf(HBITMAP bitmap) {
    PieceSize size;
    BITMAP info = {};
    if (bitmap && GetObjectW(bitmap, sizeof info, &info) == sizeof info) {
        size.present = true;
        size.width = info.bmWidth;
        size.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
    return size;
}
