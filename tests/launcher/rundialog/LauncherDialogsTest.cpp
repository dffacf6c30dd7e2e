// The launcher's two dialogs, the run box and the About box, made from their
// real templates in this process: what a screen reader finds walking their
// controls, and the colours the About box answers in light and dark.
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "AboutBox.h"
#include "DialogTheme.h"
#include "LauncherState.h"
#include "RunDialog.h"
#include "RunDialogLink.h"
#include "TextStore.h"
#include "Canvas.h"
#include "TestSupport.h"
#include "WinHandles.h"
#include "resource.h"

using namespace nbtest;

namespace {

TString Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

TString ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool IsClass(HWND window, const wchar_t* name) {
    return lstrcmpiW(ClassOf(window).c_str(), name) == 0;
}

LONG_PTR Style(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

bool IsPicture(HWND window) {
    const LONG_PTR type = Style(window) & SS_TYPEMASK;
    return IsClass(window, L"Static") &&
           (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE);
}

// A static control that shows text: what a screen reader takes as the name of
// the control after it.
bool IsLabel(HWND window) {
    return IsClass(window, L"Static") && !IsPicture(window) && !Text(window).empty();
}

// Walks the dialog's children in z order, which is the tab order, as a screen
// reader does: every field and picture comes right after a label, every button
// has a text, and the controls that take focus are tab stops. Returns the ids
// of the tab stops in order.
std::vector<int> CheckNamesAndTabStops(HWND dialog) {
    std::vector<int> stops;
    HWND previous = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child;
         previous = child, child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        SCOPED_TRACE(Narrow(ClassOf(child)) + " " + std::to_string(id));
        const bool field = IsClass(child, L"Edit") || IsClass(child, L"ComboBox");
        const bool button = IsClass(child, L"Button");
        if (field || IsPicture(child)) {
            EXPECT_TRUE(previous && IsLabel(previous)) << "a label names the control";
        }
        if (button) {
            EXPECT_FALSE(Text(child).empty()) << "a button is named by its text";
        }
        if (field || button) {
            EXPECT_TRUE(Style(child) & WS_TABSTOP) << "reachable with Tab";
        }
        if (Style(child) & WS_TABSTOP)
            stops.push_back(id);
    }
    return stops;
}

HWND MakeAboutBox() {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUT), nullptr,
                              AboutBoxProc, 0);
}

COLORREF BrushColour(INT_PTR brush) {
    LOGBRUSH info = {};
    if (!brush || !GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof info, &info))
        return CLR_INVALID;
    return info.lbColor;
}

class LauncherDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        g_hInstance = GetModuleHandleW(nullptr);
        LoadLanguage(L""); // the English texts, as the launcher starts with
    }
    void TearDown() override { SetDarkDialogs(false); }
};

} // namespace

TEST_F(LauncherDialogs, EveryControlHasANameAndTheTabOrderReads) {
    struct Box {
        const char* name;
        HWND (*make)();
        std::vector<int> tabOrder;
    };
    const Box boxes[] = {
        {"run box", CreateRunDialog, {IDC_RUN_PREVIEW, IDC_RUN_COMBO, IDC_RUN_EXECUTE}},
        {"About box", MakeAboutBox, {IDC_ABOUT_WEB, IDC_ABOUT_CLOSE}},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        UniqueWindow dialog(box.make());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(CheckNamesAndTabStops(dialog.get()), box.tabOrder);
    }
    SetRunDialogWindow(nullptr);
}

TEST_F(LauncherDialogs, TheAboutBoxIsDarkWhenDialogsAreAndLightOtherwise) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SetDarkDialogs(dark);
        UniqueWindow box(MakeAboutBox());
        ASSERT_TRUE(box);
        HWND text = GetDlgItem(box.get(), IDC_ABOUT_EMAIL);

        SetTextColor(dc.get(), RGB(1, 2, 3));
        SendMessageW(box.get(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                     reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(GetTextColor(dc.get()), dark ? kDarkDialogText : RGB(1, 2, 3));
        EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT) << "texts lie on the gradient";

        const INT_PTR brush =
            SendMessageW(box.get(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.get()),
                         reinterpret_cast<LPARAM>(GetDlgItem(box.get(), IDC_ABOUT_WEB)));
        if (dark)
            EXPECT_EQ(BrushColour(brush), kDarkDialogBackground);
        else
            EXPECT_NE(BrushColour(brush), kDarkDialogBackground) << "the system's colours";

        // The background it paints: the border and the middle of the gradient.
        RECT client = {};
        GetClientRect(box.get(), &client);
        Canvas canvas(client.right, client.bottom, RGB(255, 0, 0));
        ASSERT_TRUE(canvas.Ready());
        SendMessageW(box.get(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        EXPECT_EQ(canvas.At(0, 0), dark ? kDarkDialogBackground : RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(client.right / 2, client.bottom / 2),
                  dark ? RGB(40, 40, 88) : RGB(160, 160, 240));
    }
}
