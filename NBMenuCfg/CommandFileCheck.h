#pragma once
// What stands at the command file's path when the editor read no entries from
// it. A file that is there but could not be read holds entries the editor
// never saw, so it is only written over when the user chooses to replace it.
#include "TString.h"

enum class CommandFileState {
    Readable,   // read, or empty: saving over it loses nothing
    Missing,    // the first save creates it
    Folder,     // a folder has the file's name
    InUse,      // another program holds it open without sharing it
    NoAccess,   // the system refuses to open it for reading
    NotOpened,  // it does not open for another reason
    NotUnicode, // it opens but is not text the readers accept
};

// The state of a file that did not open, from the system's error code
// (GetLastError).
CommandFileState StateForOpenError(unsigned long error);

// Looks at the file: whether it is there, is a folder, opens and reads as text.
CommandFileState InspectCommandFile(const TString& path);

// True when a save may write over the file without asking.
bool MayReplaceFreely(CommandFileState state);

// The message shown at start for a file that may not be replaced freely: what
// happened, the file and the reason. Empty for the other states.
TString UnreadFileMessage(const TString& path, CommandFileState state);

// The question asked before such a file is replaced, naming the file.
TString ReplaceFileQuestion(const TString& path);
