#include "MessageHandlers.h"

#include <map>

namespace {

// Filled before the main window is created, extended by its creation handler,
// never emptied.
std::map<UINT, MessageHandler> g_handlers;

} // namespace

void SetMessageHandler(UINT message, MessageHandler handler) {
    g_handlers[message] = handler;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = g_handlers.find(message);
    if (it != g_handlers.end())
        return it->second(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
