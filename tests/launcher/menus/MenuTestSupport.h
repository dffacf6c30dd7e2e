#pragma once
// Fixtures for the menu tests: draw requests for the shared canvas, skins of a
// few pieces, and a watcher that closes message boxes.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <windows.h>

#include "Canvas.h"
#include "MessageBoxCloser.h"
#include "Skin.h"
#include "TString.h"
#include "WinHandles.h"

namespace menutest {

// The shared drawing fixtures, under the names these tests use.
using nbtest::Canvas;
using nbtest::IconAlive;
using nbtest::MakeSolidBitmap;
using nbtest::MakeSolidIcon;

// A menu item draw request for the canvas.
DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu = nullptr);

// A skin of the given pieces, each bitmap shared from now on; the others are
// missing.
SkinBitmaps SkinOf(std::initializer_list<std::pair<SkinPiece, HBITMAP>> pieces);

// The watcher that closes message boxes, under the name these tests use.
using nbtest::MessageBoxCloser;

} // namespace menutest
