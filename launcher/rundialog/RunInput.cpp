#include "RunInput.h"

#include "CommandResolution.h"

RunInput ClassifyRunInput(const TString& text) {
    if (text.empty())
        return RunInput::Close;
    if (text == L"-clear" || text == L":clear")
        return RunInput::Clear;
    if (text == L":exit")
        return RunInput::Exit;
    return RunInput::Command;
}

bool HasProperties(const TString& text) {
    return !text.empty() && ClassifyRunInput(text) != RunInput::Clear;
}

TString DroppedFileText(const TString& path) {
    return QuoteCommand(path);
}
