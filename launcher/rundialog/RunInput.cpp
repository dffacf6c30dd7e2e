/*
 * Sorts typed text into special inputs and commands by exact comparison, and leaves the splitting,
 * verb choice and quoting to shared helpers.
 */
#include "RunInput.h"

#include "CommandResolution.h"
#include "FileStrFnc.h"
#include "Launch.h"

RunInput ClassifyRunInput(const TString& text) {
    if (text.empty())
        return RunInput::Close;
    // Case and spaces count: ":Clear" or ":clear " is an ordinary command.
    if (text == L"-clear" || text == L":clear")
        return RunInput::Clear;
    if (text == L":exit")
        return RunInput::Exit;
    return RunInput::Command;
}

bool HasProperties(const TString& text) {
    return !text.empty() && ClassifyRunInput(text) != RunInput::Clear;
}

const wchar_t* RunVerb(const TString& command, bool ctrlDown, unsigned long majorVersion) {
    TString program, arguments;
    SplitCommandLine(command, program, arguments);
    return ChooseEntryVerb(ctrlDown, IsExecutableFile(program), majorVersion);
}

TString DroppedFileText(const TString& path) {
    return QuoteText(path);
}
