#pragma once
// The DPI a menu is drawn at and the menu font at that DPI. The calls that know
// about per-monitor DPI are looked up at run time, so that the programs still
// start on systems without them; there the system DPI is used.
#include <windows.h>

// The DPI of the screen (the system DPI).
int SystemDpi();

// The DPI of the monitor nearest to a screen point: GetDpiForMonitor of shcore
// where the system has it, else the system DPI.
int MonitorDpiAt(POINT at);

// The height in pixels of the monitor nearest to a screen point.
int MonitorHeightAt(POINT at);

// The DPI a window is shown at: GetDpiForWindow where the system has it, else
// the system DPI.
int WindowDpi(HWND window);

// A font description for `toDpi` from one made for `fromDpi`: the height (and a
// given width) scaled, rounded to the nearest pixel, the sign kept.
LOGFONTW ScaleFontToDpi(const LOGFONTW& font, int fromDpi, int toDpi);

// The system's menu font (NONCLIENTMETRICS.lfMenuFont) at `dpi`: asked for at
// that DPI where the system can (SystemParametersInfoForDpi), else the one of
// the system DPI scaled to it.
LOGFONTW MenuFontForDpi(int dpi);
