/*
 * Turns a typed text into a command line and an icon choice by trying sources from the most
 * specific to the least, stopping at the first that answers. ResolveTypedCommand hands a copy of
 * the text to ResolveWithoutDebugger, which may rewrite it to an absolute path; the rewritten text
 * is then what the debugger look-up sees. The DebuggerStep returned decides whether that look-up
 * follows at all. Icons are chosen along the way, and a later choice replaces an earlier one.
 * MenuNamesAsked repeats the opening steps of the resolution without asking the menu, so the two
 * have to change together.
 */
#include "CommandResolution.h"

#include "FileStrFnc.h"
#include "Launch.h"

// Both prefixes end in a backslash because the program's name is appended to them directly.
const wchar_t* const kAppPathsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wchar_t* const kImageOptionsKey =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\";

namespace {

bool Contains(const TString& text, wchar_t c) {
    return text.find(c) != TString::npos;
}

// The PATH search: the first candidate that is a program wins.
bool SearchPathVariable(const TString& program, const TString& arguments, ResolveLookups& lookups,
                        TString& command) {
    TString value;
    if (!lookups.ReadPathVariable(value))
        return false;
    for (const TString& candidate : PathCandidates(value, program)) {
        if (lookups.IsBinary(candidate)) {
            command = WithArguments(QuoteText(candidate), arguments);
            lookups.ChooseIcon({LargeIcon(candidate)});
            return true;
        }
    }
    return false;
}

// Whether the debugger look-up applies to what the first steps found.
enum class DebuggerStep {
    // Nothing to run, or a text with a quote in it that none of the steps found.
    No,
    Yes,
    IfTextHasIcon, // the text itself, when the shell knows an icon for it
};

// Everything before the debugger look-up. `text` is left as the later steps
// see it.
DebuggerStep ResolveWithoutDebugger(TString& text, ResolveLookups& lookups, TString& command) {
    // A main menu entry by its name.
    if (UINT id = lookups.FindCommand(text, command)) {
        lookups.ChooseIcon({EntryIcon(id)});
        return DebuggerStep::Yes;
    }
    // Done after the first menu look-up, which needs the text as typed, and before the split, so
    // that the later steps and the debugger look-up work on the absolute path.
    MakeTypedPathAbsolute(text, [&lookups](TString& path) { return lookups.MakeFullPath(path); });
    TString program, arguments;
    SplitCommandLine(text, program, arguments);
    if (program.empty()) {
        command.clear();
        return DebuggerStep::No;
    }
    // A menu entry's name followed by more arguments.
    TString entryCommand;
    // A program equal to the whole text is not asked for: there is no argument to split off.
    // MenuNamesAsked makes the same test.
    UINT id = program != text ? lookups.FindCommand(program, entryCommand) : 0;
    if (id) {
        TString entryProgram, entryArguments;
        SplitCommandLine(entryCommand, entryProgram, entryArguments);
        // The entry's own arguments come before the typed ones: an entry for "C:\a\x.exe" /s,
        // typed as its name and /t, gives "C:\a\x.exe" /s /t.
        command = WithArguments(WithArguments(QuoteText(entryProgram), entryArguments), arguments);
        lookups.ChooseIcon({EntryIcon(id)});
        return DebuggerStep::Yes;
    }
    const bool hasBackslash = Contains(program, L'\\');
    // A path that is no program is taken here only when nothing follows it. With arguments it goes
    // on to the later steps, which may end up quoting the whole text as one path.
    if (hasBackslash && (lookups.IsBinary(program) || arguments.empty())) {
        command = WithArguments(QuoteText(program), arguments);
        lookups.ChooseIcon({LargeIcon(program)});
        return DebuggerStep::Yes;
    }
    // The empty value name reads the key's default value. The path is not stripped, so a program
    // typed with a folder is looked up with that folder in the key name.
    if (LookupRegisteredCommand(text, kAppPathsKey, TString(), lookups, command, false))
        return DebuggerStep::Yes;
    if (!hasBackslash && !Contains(program, L' ') &&
        SearchPathVariable(program, arguments, lookups, command))
        return DebuggerStep::Yes;
    // The registered program of a name; an existing document is not replaced by
    // its program, which would run without it.
    TString executable;
    if (!lookups.IsDocument(program) && lookups.AssociatedExecutable(program, executable)) {
        lookups.ChooseIcon({PathIcon(program), LargeIcon(executable)});
        command = WithArguments(QuoteText(executable), arguments);
        return DebuggerStep::Yes;
    }
    // The text as it stands: a file the shell knows (it has an icon), else
    // whatever the system makes of it when it runs.
    command = !text.empty() && text[0] == L'"' ? text : QuoteText(text);
    // A file name cannot contain a quote, so the text as a whole is no file to ask an icon for;
    // only its program is tried.
    if (Contains(text, L'"')) {
        lookups.ChooseIcon({LargeIcon(program)});
        return DebuggerStep::No;
    }
    lookups.ChooseIcon({LargeIcon(text), LargeIcon(program)});
    return DebuggerStep::IfTextHasIcon;
}

} // namespace

bool MakeTypedPathAbsolute(TString& text, const std::function<bool(TString&)>& makeFullPath) {
    const bool quoted = !text.empty() && text[0] == L'"';
    TString path = text, arguments;
    // Only a quoted text is split. An unquoted .\my file.txt is converted whole, spaces included,
    // and `arguments` stays empty.
    if (quoted)
        SplitCommandLine(text, path, arguments);
    if (path.size() < 2 || !(StartsWith(path, L".\\") || StartsWith(path, L"..\\")))
        return false;
    if (!makeFullPath(path))
        return false;
    text = WithArguments(quoted ? QuoteText(path) : path, arguments);
    return true;
}

IconSource EntryIcon(UINT id) {
    return IconSource{IconSource::Kind::Entry, id, TString()};
}

IconSource LargeIcon(const TString& path) {
    return IconSource{IconSource::Kind::Large, 0, path};
}

IconSource PathIcon(const TString& path) {
    return IconSource{IconSource::Kind::Path, 0, path};
}

// Hands the icon back instead of choosing it, because ResolveTypedCommand may still reject the
// command afterwards. When the value is missing, `command` and `icon` are left untouched.
bool FindRegisteredCommand(const TString& typed, const TString& keyPrefix, const TString& valueName,
                           ResolveLookups& lookups, TString& command, IconChoice& icon,
                           bool stripPath) {
    TString program, arguments;
    SplitCommandLine(typed, program, arguments);
    TString name = program;
    size_t slash = name.rfind(L'\\');
    // With `stripPath`, C:\tools\ed becomes ed and then ed.exe; without it, the folders stay in
    // the key name. Another extension is kept, so notes.txt is looked up as notes.txt.exe.
    if (stripPath && slash != TString::npos)
        name = name.substr(slash + 1);
    if (!EndsWith(name, L".exe", false))
        name += L".exe";
    TString value;
    if (!lookups.ReadRegisteredString(keyPrefix + name, valueName, value))
        return false;
    icon = {PathIcon(value), LargeIcon(program)};
    command = WithArguments(QuoteText(value), arguments);
    return true;
}

// When nothing is registered, no icon is chosen and an earlier choice stays in force.
bool LookupRegisteredCommand(const TString& typed, const TString& keyPrefix,
                             const TString& valueName, ResolveLookups& lookups, TString& command,
                             bool stripPath) {
    IconChoice icon;
    if (!FindRegisteredCommand(typed, keyPrefix, valueName, lookups, command, icon, stripPath))
        return false;
    lookups.ChooseIcon(std::move(icon));
    return true;
}

std::vector<TString> PathCandidates(const TString& pathValue, const TString& program) {
    std::vector<TString> candidates;
    const TString file = EndsWith(program, L"exe", false) ? program : program + L".exe";
    size_t start = 0;
    for (;;) {
        size_t end = pathValue.find(L';', start);
        TString folder =
            pathValue.substr(start, end == TString::npos ? TString::npos : end - start);
        if (!folder.empty())
            candidates.push_back(folder.back() == L'\\' ? folder + file : folder + L"\\" + file);
        if (end == TString::npos)
            break;
        // After a final semicolon this equals the length of the value; substr accepts that and
        // yields an empty folder.
        start = end + 1;
    }
    return candidates;
}

// Lists both names even though the resolution asks for the second only when the first finds
// nothing, since the menu's answers are not known here.
std::vector<TString> MenuNamesAsked(const TString& typed,
                                    const std::function<bool(TString&)>& makeFullPath) {
    std::vector<TString> names;
    if (typed.empty())
        return names;
    names.push_back(typed);
    TString text = typed, program, arguments;
    MakeTypedPathAbsolute(text, makeFullPath);
    SplitCommandLine(text, program, arguments);
    if (!program.empty() && program != text)
        names.push_back(program);
    return names;
}

TString ResolveTypedCommand(const TString& typed, ResolveLookups& lookups) {
    if (typed.empty())
        return TString();
    TString text = typed, command;
    const DebuggerStep step = ResolveWithoutDebugger(text, lookups, command);
    if (step == DebuggerStep::No)
        return command;
    // A debugger registered for the program replaces it. The registry is asked
    // before the slower question about the text's icon.
    TString debugged;
    IconChoice icon;
    // The path is stripped because these options are registered under the bare file name, wherever
    // the program lies.
    if (!FindRegisteredCommand(text, kImageOptionsKey, L"Debugger", lookups, debugged, icon, true))
        return command;
    if (step == DebuggerStep::IfTextHasIcon && !lookups.HasLargeIcon(text))
        return command;
    // Replaces the icon chosen by ResolveWithoutDebugger, so it waits until no check can turn the
    // debugger down any more.
    lookups.ChooseIcon(std::move(icon));
    return debugged;
}
