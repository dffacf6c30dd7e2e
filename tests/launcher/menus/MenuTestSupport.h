#pragma once
// Fixtures for the menu tests: draw requests for the shared canvas, the
// colours they paint with, skins of a few pieces, and a watcher that closes
// message boxes.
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

// The colours the drawing tests paint with and look for; a canvas is filled
// with kUntouched where a test looks for what the menu left alone.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kUntouched = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A menu item draw request for the canvas.
DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu = nullptr);

// A skin of the given pieces, which owns their bitmaps from now on (give a
// bitmap to one skin only, and share the skin); the others are missing.
SkinBitmaps SkinOf(std::initializer_list<std::pair<SkinPiece, HBITMAP>> pieces);

// The watcher that closes message boxes, under the name these tests use.
using nbtest::MessageBoxCloser;

} // namespace menutest

// The names the menu tests use them by.
using menutest::Canvas;
using menutest::DrawRequest;
using menutest::kBlue;
using menutest::kGreen;
using menutest::kRed;
using menutest::kUntouched;
using menutest::kWhite;
using menutest::MakeSolidBitmap;
using menutest::MakeSolidIcon;
