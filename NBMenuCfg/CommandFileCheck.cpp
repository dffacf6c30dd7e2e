/*
 * Finds out what stands at a path in steps: its attributes, then opening it, then reading it as
 * text. A later step runs when the earlier ones settled nothing, so the first clear answer becomes
 * the state. That state then decides whether a save goes ahead silently, and which reason the
 * message to the user gives.
 */
#include "CommandFileCheck.h"

#include <windows.h>

#include "FileText.h"
#include "TextStore.h"
#include "WinHandles.h"

CommandFileState StateForOpenError(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    // A missing folder on the way counts like a missing file, so MayReplaceFreely lets a save try
    // the path without asking.
    case ERROR_PATH_NOT_FOUND:
        return CommandFileState::Missing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return CommandFileState::InUse;
    case ERROR_ACCESS_DENIED:
        return CommandFileState::NoAccess;
    default:
        return CommandFileState::NotOpened;
    }
}

CommandFileState InspectCommandFile(const TString& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return StateForOpenError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return CommandFileState::Folder;
    // Opened as the readers open it, sharing everything.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return StateForOpenError(GetLastError());
    LARGE_INTEGER size = {};
    // An empty file is settled here, without asking the text reader. If the size cannot be had,
    // the read below decides.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart == 0)
        return CommandFileState::Readable;
    // The probe's handle is closed first, so that the reader opens the path with no handle of ours
    // on it.
    file.reset();
    FileText text;
    return text.Read(path) ? CommandFileState::Readable : CommandFileState::NotUnicode;
}

bool MayReplaceFreely(CommandFileState state) {
    return state == CommandFileState::Readable || state == CommandFileState::Missing;
}

namespace {

int ReasonTextId(CommandFileState state) {
    switch (state) {
    case CommandFileState::Folder:
        return STR_Cmd_File_Is_Folder;
    case CommandFileState::InUse:
        return STR_Cmd_File_In_Use;
    case CommandFileState::NoAccess:
        return STR_Cmd_File_No_Access;
    case CommandFileState::NotOpened:
        return STR_Cmd_File_Not_Opened;
    case CommandFileState::NotUnicode:
        return STR_cmd_file_not_UNICODE;
    case CommandFileState::Readable:
    case CommandFileState::Missing:
        break;
    }
    // Zero stands for "no reason to give": UnreadFileMessage turns it into an empty text.
    return 0;
}

} // namespace

TString UnreadFileMessage(const TString& path, CommandFileState state) {
    const int reason = ReasonTextId(state);
    if (!reason)
        return TString();
    return GetText(STR_Cmd_File_Not_Read) + L"\n\n" + path + L"\n\n" + GetText(reason);
}

TString ReplaceFileQuestion(const TString& path) {
    return GetText(STR_Ask_Replace_Cmd_File) + L"\n\n" + path;
}
