/*
 * Asks for a text's length first and sizes the buffer from it, so that no fixed limit cuts the
 * text; a null window gives an empty text.
 */
#include "DialogText.h"

#include <vector>

TString WindowText(HWND window) {
    if (!window)
        return TString();
    // The length may be an overestimate, never too short.
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return TString();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return TString(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

TString ItemText(HWND dialog, int id) {
    return WindowText(GetDlgItem(dialog, id));
}
