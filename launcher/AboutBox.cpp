/*
 * Shows a modal about box whose logo ripples like water. Opening it loads or draws the logo, hands
 * it to a ripple object and starts a timer; a tick may let a random drop fall and then paints the
 * ripple, while mouse messages disturb it directly. The handlers share g_about, which outlives the
 * box: the ripple goes when the box is destroyed, but the rain switch stays. The init handler
 * removes the frame before it builds the logo, so that window and client coordinates agree for
 * drawing, drops and mouse.
 */
#include "AboutBox.h"

#include <cstdlib>
#include <memory>

#include "AboutBoxRules.h"
#include "DialogTheme.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "LauncherState.h"
#include "MenuTheme.h"
#include "MenuScale.h"
#include "MonitorDpi.h"
#include "RippleLogo.h"
#include "WinHandles.h"
#include "resource.h"

namespace {

// A copy of a bitmap at another size, made smooth (halftone) rather than by
// repeating pixels; none when it cannot be made.
UniqueBitmap ScaledCopy(HDC dc, HBITMAP source, int width, int height, int toWidth, int toHeight) {
    // Made from the given context, not from a memory one: a new memory context holds a monochrome
    // bitmap, and a copy compatible with that would lose its colours.
    UniqueBitmap scaled(CreateCompatibleBitmap(dc, toWidth, toHeight));
    UniqueMemoryDc from(CreateCompatibleDC(dc));
    UniqueMemoryDc to(CreateCompatibleDC(dc));
    if (!scaled || !from || !to)
        return UniqueBitmap();
    SelectGuard fromSelected(from.get(), source);
    SelectGuard toSelected(to.get(), scaled.get());
    SetStretchBltMode(to.get(), HALFTONE);
    // Halftone stretching needs the brush origin set after the mode, or its pattern can be
    // misaligned.
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
    if (!StretchBlt(to.get(), 0, 0, toWidth, toHeight, from.get(), 0, 0, width, height, SRCCOPY))
        return UniqueBitmap();
    return scaled;
}

constexpr UINT_PTR kAnimationTimer = 1;
// Asks for roughly 52 ticks a second (1000 / 19).
constexpr UINT kAnimationMs = 19;
constexpr int kMaxButtonText = 256;

// Kept across openings of the box; rain starts on with the process.
struct AboutState {
    bool rain = true;
    int strengthScale = kIconStrength;
    RECT logo = {0, 0, 0, 0};
    int dropCounter = 0;
    int dropInterval = 0;
    bool rightClickPending = false;
    std::unique_ptr<CRipple> ripple;
};
AboutState g_about;

POINT MousePoint(LPARAM lParam) {
    // Each half is a signed 16-bit number: 0xFFFB must become -5, not 65531, for a point left of
    // the box.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Does nothing without a ripple, so it may be called before the logo is built or when it could not
// be.
void Disturb(int x, int y, int strength, int size) {
    if (g_about.ripple)
        g_about.ripple->Disturb(x, y, strength, size);
}

// The template's icon control sits under the logo; the ripple shows the logo
// (or that same icon) itself, so the control would only peek out beside it.
BOOL CALLBACK HideIconControl(HWND child, LPARAM) {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        ShowWindow(child, SW_HIDE);
    return TRUE;
}

void BuildLogo(HWND box) {
    const WindowDc dc(box, DcArea::WholeWindow);
    const HDC windowDc = dc.get();
    if (!windowDc)
        return;
    RECT client = {};
    GetClientRect(box, &client);
    const int dpi = WindowDpi(box);
    AboutLogo logo = LoadAboutLogo(L".\\NBLogo.bmp", windowDc, client, dpi);
    if (logo.bitmap) {
        g_about.strengthScale = logo.strengthScale;
        g_about.dropInterval = DropInterval(logo.width, logo.height);
        g_about.logo = LogoRect(logo.width, logo.height, dpi);
        // The old ripple goes before the new one is made, so that the two never exist side by
        // side.
        g_about.ripple.reset();
        g_about.ripple = std::make_unique<CRipple>(logo.width, logo.height, windowDc,
                                                   logo.bitmap.get(), g_about.logo);
        // Until the ripple can show the logo, the template's icon control stays visible in its
        // place.
        if (g_about.ripple->Ready())
            EnumChildWindows(box, HideIconControl, 0);
    }
}

void RainDropTick() {
    if (!g_about.rain || !RainTick(g_about.dropCounter, g_about.dropInterval))
        return;
    // PlaceRainDrop turns four fresh random numbers into the drop's place, strength and size.
    int values[4];
    for (int& value : values)
        value = rand();
    const RainDrop drop = PlaceRainDrop(g_about.logo, g_about.strengthScale, values);
    Disturb(drop.x, drop.y, drop.strength, drop.size);
}

void OpenWebAddress(HWND button) {
    // Zeroed, so that a text that cannot be read counts as empty and opens nothing.
    wchar_t text[kMaxButtonText + 1] = {};
    GetWindowTextW(button, text, kMaxButtonText);
    const TString address = WebAddressOfText(text);
    if (!address.empty())
        Launch(address, nullptr, nullptr, true);
}

INT_PTR OnInitDialog(HWND box) {
    // Takes away caption and border whatever the template says; the change takes effect with
    // SWP_FRAMECHANGED below.
    SetWindowLongPtrW(box, GWL_STYLE, WS_POPUP);
    CenterWindow(box, nullptr);
    RECT client = {};
    GetClientRect(box, &client);
    // Both sides are rounded down to an even number, so 301 becomes 300.
    SetWindowPos(box, HWND_TOPMOST, 0, 0, client.right & ~1, client.bottom & ~1,
                 SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOMOVE);
    g_about.rightClickPending = false;
    SetTimer(box, kAnimationTimer, kAnimationMs, nullptr);
    // The mask keeps the product within 32 bits: 0xFFFFFF * 31 is 520,093,665.
    srand((GetTickCount() & 0xFFFFFF) * 31);
    BuildLogo(box);
    SetDarkTitleBar(box, DarkDialogs());
    return TRUE;
}

// The texts lie on the gradient; dark, they are light.
INT_PTR OnStaticColour(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    if (DarkDialogs())
        SetTextColor(dc, kDarkDialogText);
    // A hollow brush paints nothing behind the text, so the gradient shows through. For colour
    // messages the dialog procedure returns the brush itself as its result.
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

INT_PTR OnTimer(HWND box) {
    RainDropTick();
    if (g_about.ripple) {
        WindowDc dc(box);
        g_about.ripple->Paint(dc.get(), g_about.logo.left, g_about.logo.top, false);
    }
    return TRUE;
}

INT_PTR OnCommand(HWND box, WPARAM wParam) {
    // This just marks the box for closing. The window lives until the handler has returned, so the
    // button's text can still be read below.
    EndDialog(box, LOWORD(wParam));
    if (LOWORD(wParam) == IDC_ABOUT_WEB && HIWORD(wParam) == 0)
        OpenWebAddress(GetDlgItem(box, IDC_ABOUT_WEB));
    return TRUE;
}

INT_PTR OnDoubleClick(LPARAM lParam) {
    const POINT at = MousePoint(lParam);
    // The second press of a double click arrives as this message instead of another button-down,
    // so it switches the rain without stirring the logo again. The choice holds for the next
    // opening too.
    if (PtInRect(&g_about.logo, at))
        g_about.rain = !g_about.rain;
    return TRUE;
}

// The background: the gradient, under the texts and the logo.
INT_PTR OnEraseBackground(HWND box, HDC dc) {
    RECT client = {};
    GetClientRect(box, &client);
    DrawAboutGradient(dc, client);
    // TRUE says that the background is done; otherwise the system would paint its own brush over
    // the gradient.
    return TRUE;
}

// Moving stirs the logo where the mouse is, harder with the left button held;
// it also ends a right click begun in the box.
INT_PTR OnMouseMove(WPARAM wParam, LPARAM lParam) {
    g_about.rightClickPending = false;
    const POINT at = MousePoint(lParam);
    Disturb(at.x, at.y, MouseStrength(g_about.strengthScale, (wParam & MK_LBUTTON) != 0), 2);
    return TRUE;
}

INT_PTR OnLeftButtonDown(LPARAM lParam) {
    const POINT at = MousePoint(lParam);
    Disturb(at.x, at.y, MouseStrength(g_about.strengthScale, true), 2);
    return TRUE;
}

INT_PTR OnRightButtonDown() {
    g_about.rightClickPending = true;
    return TRUE;
}

// A right click on the spot closes the box like a command.
INT_PTR OnRightButtonUp(HWND box, WPARAM wParam) {
    // A release whose press did not reach the box, or was followed by a mouse move, does nothing.
    if (g_about.rightClickPending)
        OnCommand(box, wParam);
    return TRUE;
}

INT_PTR OnDestroy(HWND box) {
    KillTimer(box, kAnimationTimer);
    g_about.ripple.reset();
    return TRUE;
}

} // namespace

// TRUE from WM_INITDIALOG lets the system set the focus, colour messages return a brush, and FALSE
// leaves a message to the default handling.
INT_PTR CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(box);
    case WM_ERASEBKGND:
        return OnEraseBackground(box, reinterpret_cast<HDC>(wParam));
    case WM_TIMER:
        return OnTimer(box);
    case WM_CTLCOLORSTATIC:
        return OnStaticColour(reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORBTN:
        return DialogColorMessage(message, reinterpret_cast<HDC>(wParam));
    case WM_MOUSEMOVE:
        return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(lParam);
    case WM_LBUTTONDBLCLK:
        return OnDoubleClick(lParam);
    case WM_RBUTTONDOWN:
        return OnRightButtonDown();
    case WM_RBUTTONUP:
        return OnRightButtonUp(box, wParam);
    case WM_COMMAND:
        return OnCommand(box, wParam);
    case WM_DESTROY:
        return OnDestroy(box);
    default:
        return FALSE;
    }
}

void ShowAboutBox() {
    // The modal loop keeps handling messages, so another request can arrive while the box is open;
    // the flag turns it away.
    if (g_busy)
        return;
    g_busy = true;
    // The box follows the light or dark theme as it is when it opens.
    SetDarkDialogs(DarkAppsNow());
    DialogBoxParamW(g_hInstance, MAKEINTRESOURCEW(IDD_ABOUT), nullptr, AboutBoxProc, 0);
    g_busy = false;
}

// On a target 1920 wide starting at 0, a window 400 wide goes to x = (1920 - 400) / 2 = 760. A
// window larger than its target sticks out on both sides. With no other window, the desktop is the
// target.
void CenterWindow(HWND window, HWND other) {
    if (!other)
        other = GetDesktopWindow();
    RECT own = {};
    RECT target = {};
    GetWindowRect(window, &own);
    GetWindowRect(other, &target);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int x = target.left + ((target.right - target.left - width) >> 1);
    const int y = target.top + ((target.bottom - target.top - height) >> 1);
    MoveWindow(window, x, y, width, height, TRUE);
}

// Takes right and bottom as width and height, which fits a client rectangle because it starts at
// 0, 0. A band whose brush cannot be made is left out.
void DrawAboutGradient(HDC dc, const RECT& client) {
    for (const GradientBand& band :
         AboutGradientBands(client.right, client.bottom, DarkDialogs())) {
        UniqueBrush brush(CreateSolidBrush(band.colour));
        if (brush)
            FillRect(dc, &band.rect, brush.get());
    }
}

// Prefers the file and falls back to the application icon when the file cannot be loaded or does
// not fit. A result without a bitmap means that no logo could be made.
AboutLogo LoadAboutLogo(const TString& logoFile, HDC dc, const RECT& client, int dpi) {
    AboutLogo logo;
    UniqueBitmap file(static_cast<HBITMAP>(
        LoadImageW(nullptr, logoFile.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    BITMAP info = {};
    if (file && GetObjectW(file.get(), sizeof(info), &info) &&
        LogoFits(info.bmWidth, info.bmHeight)) {
        logo.width = ScaleToDpi(info.bmWidth, dpi);
        logo.height = ScaleToDpi(info.bmHeight, dpi);
        logo.strengthScale = kLogoStrength;
        // At its own size the loaded bitmap is handed over as it is, without a smoothing copy.
        if (logo.width == info.bmWidth && logo.height == info.bmHeight) {
            logo.bitmap = std::move(file);
            return logo;
        }
        logo.bitmap =
            ScaledCopy(dc, file.get(), info.bmWidth, info.bmHeight, logo.width, logo.height);
        // A file that fits but cannot be scaled gives an empty logo, not the icon; size and
        // strength are reset with it.
        if (!logo.bitmap)
            logo = AboutLogo();
        return logo;
    }
    // The application icon stands in, on the background it will lie on.
    const int size = ScaleToDpi(kIconLogoSize, dpi);
    logo.bitmap.reset(CreateCompatibleBitmap(dc, size, size));
    UniqueMemoryDc memory(CreateCompatibleDC(dc));
    if (!logo.bitmap || !memory) {
        logo.bitmap.reset();
        return logo;
    }
    logo.width = size;
    logo.height = size;
    logo.strengthScale = kIconStrength;
    const RECT place = LogoRect(logo.width, logo.height, dpi);
    SelectGuard selected(memory.get(), logo.bitmap.get());
    // Shifts the drawing so that the gradient at the logo's place lands in the bitmap: with the
    // place at (20, 30), client point (20, 30) falls on pixel (0, 0).
    SetViewportOrgEx(memory.get(), -place.left, -place.top, nullptr);
    DrawAboutGradient(memory.get(), client);
    // The icon is placed in the bitmap's own coordinates, so the shift must end first.
    SetViewportOrgEx(memory.get(), 0, 0, nullptr);
    UniqueIcon icon(LoadResourceIcon(IDI_NIMBAR, size));
    // Without the icon the logo is still returned, as a plain piece of the gradient.
    if (icon)
        DrawIconEx(memory.get(), 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
    return logo;
}
