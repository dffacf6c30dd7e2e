#pragma once
// The sizes a menu derives from the bitmaps of its skin: item height, and which
// end pieces are used (an end piece is used only at the expected height).
#include <array>
#include <windows.h>

#include "SkinPieces.h"

// Width and height of one skin piece; absent pieces are { false, 0, 0 }.
struct PieceSize {
    bool present = false;
    int width = 0;
    int height = 0;
};

using SkinPieceSizes = SkinPieceArray<PieceSize>;

// The sizes of one row; a width of 0 means the piece is not used.
struct SkinRowMetrics {
    int height = 0; // the middle piece's
    int width = 0;
    int leftWidth = 0;
    int rightWidth = 0;
};

struct SkinMetrics {
    // Without a background piece items keep the built-in height.
    std::array<SkinRowMetrics, kSkinRowCount> rows = {SkinRowMetrics{22, 0, 0, 0}};
    int titleWidth = 0; // 0: the title piece is not used

    SkinRowMetrics& Row(SkinRow row) { return rows[static_cast<size_t>(row)]; }
    const SkinRowMetrics& Row(SkinRow row) const { return rows[static_cast<size_t>(row)]; }
};

SkinMetrics DeriveSkinMetrics(const SkinPieceSizes& pieces);

// Reads a bitmap's size (GetObjectW); absent for a null or unreadable handle.
PieceSize PieceSizeOf(HBITMAP bitmap);
