// Loading NB.dll from the program folder, its middle-click reports and
// unloading it.
#include <vector>
#include <gtest/gtest.h>

#include "HookLibrary.h"
#include "NBHook.h"
#include "TestSupport.h"

using namespace nbtest;

namespace {

// A stand-in for the launcher's main window that records the hook's reports.
std::vector<WPARAM> g_reports;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOOK_CLICK)
        g_reports.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

class ReportWindow {
public:
    ReportWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kLauncherWindowClass;
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, kLauncherWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    }
    ~ReportWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

DWORD WINAPI InjectMiddleClick(void* param) {
    const POINT* at = static_cast<const POINT*>(param);
    SetCursorPos(at->x, at->y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    SendInput(2, inputs, sizeof(INPUT));
    return 0;
}

// Sends a middle click from another thread while this one pumps messages: the
// hook's own thread reports the click by a message posted to the report
// window, which this thread owns.
void MiddleClickAt(POINT at) {
    HANDLE thread = CreateThread(nullptr, 0, InjectMiddleClick, &at, 0, nullptr);
    for (int i = 0; i < 100 && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; ++i)
        PumpMessages(20);
    CloseHandle(thread);
    PumpMessages(200);
}

} // namespace

TEST(HookLibrary, LoadsFromTheProgramFolderReportsAndUnloads) {
    ReportWindow window;
    ASSERT_TRUE(window.get());
    EXPECT_FALSE(EnableMidClickHook(false, false));
    ASSERT_TRUE(EnableMidClickHook(true, true)) << "NB.dll beside the test program";
    EXPECT_TRUE(EnableMidClickHook(false, false));
    EXPECT_TRUE(GetModuleHandleW((ProgramDir() + L"\\NB.dll").c_str()));

    g_reports.clear();
    MiddleClickAt(POINT{700, 600});
    ASSERT_EQ(g_reports.size(), 1u) << "one report per click on the desktop";
    EXPECT_EQ(g_reports[0], 0u);

    // Loading again while loaded keeps one working hook.
    ASSERT_TRUE(EnableMidClickHook(true, true));
    g_reports.clear();
    MiddleClickAt(POINT{701, 601});
    EXPECT_EQ(g_reports.size(), 1u);

    EXPECT_FALSE(EnableMidClickHook(true, false));
    EXPECT_FALSE(EnableMidClickHook(false, false));
    EXPECT_FALSE(GetModuleHandleW((ProgramDir() + L"\\NB.dll").c_str())) << "freed";
    g_reports.clear();
    MiddleClickAt(POINT{700, 600});
    EXPECT_TRUE(g_reports.empty()) << "no reports once unloaded";
}
