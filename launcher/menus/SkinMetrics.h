#pragma once
// The sizes a menu derives from the bitmaps of its skin: item height, and which
// end pieces are used (an end piece is used only at the expected height).
#include <windows.h>

// Width and height of one skin piece; absent pieces are { false, 0, 0 }.
struct PieceSize {
    bool present = false;
    int width = 0;
    int height = 0;
};

// The sizes of the pieces, in the order the skin loader hands them over.
struct SkinPieceSizes {
    PieceSize side;
    PieceSize background, backgroundLeft, backgroundRight;
    PieceSize selection, selectionLeft, selectionRight;
    PieceSize separator, separatorLeft, separatorRight;
    PieceSize title;
};

// The derived sizes; a width of 0 means the piece is not used.
struct SkinMetrics {
    int backgroundHeight = 22;
    int backgroundWidth = 0;
    int backgroundLeftWidth = 0;
    int backgroundRightWidth = 0;
    int selectionHeight = 0;
    int selectionWidth = 0;
    int selectionLeftWidth = 0;
    int selectionRightWidth = 0;
    int separatorHeight = 0;
    int separatorWidth = 0;
    int separatorLeftWidth = 0;
    int separatorRightWidth = 0;
    int titleWidth = 0;
};

SkinMetrics DeriveSkinMetrics(const SkinPieceSizes& pieces);

// Reads a bitmap's size (GetObjectW); absent for a null or unreadable handle.
PieceSize PieceSizeOf(HBITMAP bitmap);
