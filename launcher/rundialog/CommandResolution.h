#pragma once
// What a text typed into the run dialog resolves to: the command line that
// Execute starts and the icon that shows it. The order of the steps is fixed
// here; every look-up into the outside world (the main menu, the file system,
// the registry, the environment, file types, icons) goes through
// ResolveLookups, so that the order can be checked with look-ups made up.
#include <functional>
#include <vector>
#include <windows.h>

#include "TString.h"
#include "Launch.h"

// One place the preview's icon may come from.
struct IconSource {
    enum class Kind {
        Entry, // the icon of the main menu entry `id`
        Large, // the large icon of a file, program or document
        Path,  // the large icon of a path that may still carry arguments or variables
    };
    Kind kind = Kind::Large;
    UINT id = 0;
    TString path;
};
// The sources in the order they are tried.
using IconChoice = std::vector<IconSource>;

IconSource EntryIcon(UINT id);
IconSource LargeIcon(const TString& path);
IconSource PathIcon(const TString& path);

class ResolveLookups {
public:
    virtual ~ResolveLookups() = default;

    // The main menu entry named `name` (any case): its id, with its quoted
    // target and arguments in `command`; 0 when there is none.
    virtual UINT FindCommand(const TString& name, TString& command) = 0;
    // Makes a ".\" or "..\" path absolute; false (unchanged) otherwise.
    virtual bool MakeFullPath(TString& path) = 0;
    // Whether the path is a program the system can start (GetBinaryTypeW).
    virtual bool IsBinary(const TString& path) = 0;
    // A string value (REG_SZ, or REG_EXPAND_SZ with its variables expanded;
    // shorter than 260 characters as stored) of a key under
    // HKEY_LOCAL_MACHINE, for App Paths keys first under HKEY_CURRENT_USER; an
    // empty `valueName` reads the default value.
    virtual bool ReadRegisteredString(const TString& key, const TString& valueName,
                                      TString& value) = 0;
    // The environment variable PATH; false when it is absent or changes while
    // it is read.
    virtual bool ReadPathVariable(TString& value) = 0;
    // The program that the system has registered for a name or document.
    virtual bool AssociatedExecutable(const TString& name, TString& executable) = 0;
    // Whether the path names an existing file that is not a program (a
    // document, which the shell opens with its program itself).
    virtual bool IsDocument(const TString& path) = 0;

    // The icon the preview shows: the first source of `choice` that has one,
    // none for the default icon. Each call replaces the choice before it. The
    // icons themselves are looked up by the caller of the resolution, so that
    // the text can be shown before them.
    virtual void ChooseIcon(IconChoice choice) = 0;
    // Whether the path has a large icon of its own. Asked only where the answer
    // changes the command (a registered debugger of a name found nowhere else).
    virtual bool HasLargeIcon(const TString& path) = 0;
};

// The registry keys of the two registered look-ups.
extern const wchar_t* const kAppPathsKey;
extern const wchar_t* const kImageOptionsKey;

// Makes a typed ".\" or "..\" path absolute: the program of a quoted text (kept
// quoted, its arguments kept), else the whole text. False when nothing changed.
// `makeFullPath` does the conversion of the path alone.
bool MakeTypedPathAbsolute(TString& text, const std::function<bool(TString&)>& makeFullPath);

// A program registered under `keyPrefix` + the program's name (".exe" added
// when missing; with `stripPath`, the name after the last backslash): the
// registered value, quoted, with the typed arguments. The icon is that of the
// value, or else of the typed program; `icon` receives the choice.
bool FindRegisteredCommand(const TString& typed, const TString& keyPrefix, const TString& valueName,
                           ResolveLookups& lookups, TString& command, IconChoice& icon,
                           bool stripPath);
// The same, with the icon chosen at once.
bool LookupRegisteredCommand(const TString& typed, const TString& keyPrefix,
                             const TString& valueName, ResolveLookups& lookups, TString& command,
                             bool stripPath);

// The candidates the PATH search tries for a program, in order: each
// non-empty folder of the PATH value with the program, ".exe" added unless the
// program ends with "exe".
std::vector<TString> PathCandidates(const TString& pathValue, const TString& program);

// The names the resolution of `typed` asks the main menu for (FindCommand), in
// the order it asks: the text, then the program of the text made absolute when
// that is not the whole text. They depend on the text alone, so the menu's
// answers can be read where the menu lives and the rest of the resolution run
// on another thread.
std::vector<TString> MenuNamesAsked(const TString& typed,
                                    const std::function<bool(TString&)>& makeFullPath);

// The whole resolution of a typed text: the command line (empty when there is
// nothing to run). The icon is chosen through the look-ups' ChooseIcon; no
// choice means the default icon.
TString ResolveTypedCommand(const TString& text, ResolveLookups& lookups);
