#pragma once
// The rules of the run dialog's suggestion list: when a keystroke searches,
// what the list holds and in which order, whether the first suggestion
// completes the text inline and whether the list opens. The dialog supplies
// the texts and carries out the plan.
#include <functional>
#include <vector>

#include "TString.h"

// The text in lower case (towlower, with ASCII letters done inline).
bool ContainsNoCase(const TString& text, const TString& part);
bool EqualsNoCase(const TString& a, const TString& b);
bool StartsWithNoCase(const TString& text, const TString& prefix);

// What the dialog knows at a keystroke.
struct CompletionInput {
    TString typed;            // the combo text
    TString lastTyped;        // the typed text at the previous notification
    int completionCount = -1; // suggestions offered last time; -1: none active
    bool nothingSelected = true;
    bool caretAtEnd = true;
    std::vector<TString> list;    // the combo list as it is
    std::vector<TString> history; // g_runHistory
};

// Where suggestions come from: the folder matches of a typed path and the
// names of main menu entries the text matches, best first (each appended to
// `out`).
struct CompletionSources {
    std::function<void(const TString& typed, std::vector<TString>& out)> completePath;
    std::function<void(const TString& typed, std::vector<TString>& out)> menuNames;
};

struct CompletionPlan {
    enum Action {
        Nothing,  // empty text: nothing offered
        Reset,    // not forward typing: close the list, no suggestions active
        NoSearch, // the last search found nothing: keep it that way
        Offer,    // rebuild the list and complete
    };
    Action action = Nothing;
    std::vector<TString> list; // Offer: the new list, suggestions first
    int inlineChoice = 0;      // 0 none, 1 one suggestion begins with the text, 2 several
    bool openList = false;     // Offer: drop the list down
    int count = -1;            // the new completion count
};

// Forward typing: the text grew at its end from the last one, nothing selected.
bool IsForwardTyping(const CompletionInput& input);

// A text that extends one that found nothing searches again only while it is
// at most three characters long or when it starts a new folder level.
bool SkipsSearch(int completionCount, const TString& typed);

// The suggestions that begin with the typed text first, each group in its order.
std::vector<TString> OrderSuggestions(std::vector<TString> suggestions, const TString& typed);

// The list: the ordered suggestions, then the history entries, each text once
// (without regard to case).
std::vector<TString> ListEntries(const std::vector<TString>& ordered,
                                 const std::vector<TString>& history);

// 0 when no suggestion begins with the typed text, 1 when the first does, 2
// when the second does too.
int ChooseInlineCompletion(const std::vector<TString>& ordered, const TString& typed);

CompletionPlan PlanCompletions(const CompletionInput& input, const CompletionSources& sources);
// A new search for the typed text, whatever came before it: the plan when a
// folder's listing comes in after the keystroke that wanted it.
CompletionPlan PlanSearch(const CompletionInput& input, const CompletionSources& sources);

// --- Path completion -----------------------------------------------------------

// A typed path split for the folder search: the opening quote, the typed folder
// (up to and including the last backslash) and the start of the name.
struct TypedPath {
    bool quoted = false;
    TString folder;
    TString namePart;
};
// False when the text has no backslash, a wildcard, or a quote after its first
// character.
bool SplitTypedPath(const TString& typed, TypedPath& out);

// Only drive paths ("C:\...") are searched.
bool IsDrivePath(const TString& folder);

// The suggestion for a found name: the quote when typed, the typed folder, the name.
TString PathSuggestion(const TypedPath& path, const TString& name);

// Kinds for ListFolderMatches.
constexpr int MATCH_FILES = 1;
constexpr int MATCH_FOLDERS = 2;
constexpr int MATCH_HIDDEN = 4;
bool AcceptsFolderEntry(bool isFolder, bool isHidden, int kinds);
