#pragma once
// Fixtures for the menu tests: draw requests for the shared canvas, and a
// watcher that closes message boxes.
#include <cstdint>
#include <windows.h>

#include "Canvas.h"
#include "MessageBoxCloser.h"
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

// The watcher that closes message boxes, under the name these tests use.
using nbtest::MessageBoxCloser;

} // namespace menutest
