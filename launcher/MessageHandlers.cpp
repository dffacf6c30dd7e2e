#include "MessageHandlers.h"

std::map<UINT, MessageHandler>& MessageHandlers() {
    static std::map<UINT, MessageHandler> handlers;
    return handlers;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto& handlers = MessageHandlers();
    auto it = handlers.find(message);
    if (it != handlers.end())
        return it->second(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
