#include <windows.h>
#include <commctrl.h>

#include "RunDialogState.h"

HWND CreateRunTooltip(HWND dialog, HWND previewEdit) {
    // The tooltip class is registered by comctl32, which is bound on first use.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   RunState().m_host.instance, nullptr);
    if (!tooltip)
        return nullptr;
    TTTOOLINFOW tool = {};
    // The first layout of the structure, which every version of the control knows.
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(previewEdit);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    if (!SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        DestroyWindow(tooltip);
        return nullptr;
    }
    SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
    return tooltip;
}
