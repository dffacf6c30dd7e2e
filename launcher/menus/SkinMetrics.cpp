#include "SkinMetrics.h"

namespace {
const int kSkinRowHeight = 22;

int UsedWidth(const PieceSize& piece, int requiredHeight) {
    return piece.present && piece.height == requiredHeight ? piece.width : 0;
}
} // namespace

SkinMetrics DeriveSkinMetrics(const SkinPieceSizes& p) {
    SkinMetrics m;
    if (p.background.present) {
        m.backgroundHeight = p.background.height;
        m.backgroundWidth = p.background.width;
    }
    m.backgroundLeftWidth = UsedWidth(p.backgroundLeft, m.backgroundHeight);
    m.backgroundRightWidth = UsedWidth(p.backgroundRight, m.backgroundHeight);

    if (p.selection.present) {
        m.selectionHeight = p.selection.height;
        m.selectionWidth = p.selection.width;
    }
    m.selectionLeftWidth = UsedWidth(p.selectionLeft, kSkinRowHeight);
    m.selectionRightWidth = UsedWidth(p.selectionRight, kSkinRowHeight);

    if (p.separator.present) {
        m.separatorHeight = p.separator.height;
        m.separatorWidth = p.separator.width;
    }
    m.separatorLeftWidth = UsedWidth(p.separatorLeft, m.separatorHeight);
    m.separatorRightWidth = UsedWidth(p.separatorRight, m.separatorHeight);

    m.titleWidth = UsedWidth(p.title, kSkinRowHeight);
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
