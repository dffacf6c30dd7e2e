/*
 * Decides what the suggestion list does at a keystroke, from the input alone and without keeping
 * state between calls. PlanCompletions first rules out the cases that need no suggestions, then
 * either narrows the previous list or searches anew through PlanSearch. Both ways end in PlanOf,
 * which orders the suggestions, merges in the history and derives the inline choice and whether to
 * open the list. The count in a plan is meant to come back as `completionCount` with the next
 * keystroke, where it steers the choice between skipping, narrowing and searching. The functions
 * at the end split typed paths and build suggestions from the names found.
 */
#include "Completion.h"

#include <algorithm>
#include <unordered_set>

#include "FileStrFnc.h"

namespace {

bool EndsWithBackslash(const TString& text) {
    return !text.empty() && text.back() == L'\\';
}

// Texts compared without regard to case, found in constant time.
class CaselessSet {
public:
    // False when an equal text is in the set already.
    bool Insert(const TString& text) { return m_lower.insert(LowerCopy(text)).second; }

private:
    std::unordered_set<TString> m_lower;
};

// The suggestions of a new search: folder matches, then history entries and
// menu names containing the text that are not suggested yet.
std::vector<TString> SearchSuggestions(const CompletionInput& input,
                                       const CompletionSources& sources) {
    std::vector<TString> suggestions;
    if (sources.completePath)
        sources.completePath(input.typed, suggestions);
    for (const TString& entry : input.history) {
        // This comparison respects case, so an entry that differs from a folder match only in case
        // is still added; ListEntries later lists just the first spelling.
        if (ContainsNoCase(entry, input.typed) &&
            std::find(suggestions.begin(), suggestions.end(), entry) == suggestions.end())
            suggestions.push_back(entry);
    }
    if (sources.menuNames) {
        std::vector<TString> names;
        sources.menuNames(input.typed, names);
        CaselessSet offered;
        for (const TString& entry : suggestions)
            offered.Insert(entry);
        for (const TString& name : names) {
            if (offered.Insert(name))
                suggestions.push_back(name);
        }
    }
    return suggestions;
}

} // namespace

bool ContainsNoCase(const TString& text, const TString& part) {
    return LowerCopy(text).find(LowerCopy(part)) != TString::npos;
}

bool EqualsNoCase(const TString& a, const TString& b) {
    // With equal lengths, a prefix match covers the whole text.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(const TString& text, const TString& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (ToLowerChar(text[i]) != ToLowerChar(prefix[i]))
            return false;
    }
    return true;
}

// The text must be strictly longer, so deleting a character or replacing one does not count as
// forward typing.
bool IsForwardTyping(const CompletionInput& input) {
    return input.typed.size() > input.lastTyped.size() &&
           StartsWithNoCase(input.typed, input.lastTyped) && input.nothingSelected &&
           input.caretAtEnd;
}

bool SkipsSearch(int completionCount, const TString& typed) {
    return completionCount == 0 && typed.size() > 3 && !EndsWithBackslash(typed);
}

std::vector<TString> OrderSuggestions(std::vector<TString> suggestions, const TString& typed) {
    std::stable_partition(suggestions.begin(), suggestions.end(), [&typed](const TString& entry) {
        return StartsWithNoCase(entry, typed);
    });
    return suggestions;
}

std::vector<TString> ListEntries(const std::vector<TString>& ordered,
                                 const std::vector<TString>& history) {
    std::vector<TString> list;
    CaselessSet listed;
    // The suggestions go first, so their spelling is kept when the history holds the same text in
    // another case.
    for (const std::vector<TString>* source : {&ordered, &history}) {
        for (const TString& entry : *source) {
            if (listed.Insert(entry))
                list.push_back(entry);
        }
    }
    return list;
}

// Looks at the first two entries only, so it relies on the order OrderSuggestions makes. For "no",
// notes and nothing give 2, while notes and my notes give 1.
int ChooseInlineCompletion(const std::vector<TString>& ordered, const TString& typed) {
    if (ordered.empty() || !StartsWithNoCase(ordered[0], typed))
        return 0;
    return ordered.size() > 1 && StartsWithNoCase(ordered[1], typed) ? 2 : 1;
}

namespace {

CompletionPlan PlanOf(std::vector<TString> suggestions, const CompletionInput& input) {
    CompletionPlan plan;
    // Taken before the history is merged in and repeats are dropped, so it can differ from the
    // length of the list.
    const int count = static_cast<int>(suggestions.size());
    std::vector<TString> ordered = OrderSuggestions(std::move(suggestions), input.typed);
    plan.action = CompletionPlan::Offer;
    plan.list = ListEntries(ordered, input.history);
    plan.inlineChoice = ChooseInlineCompletion(ordered, input.typed);
    // Stays closed when the inline completion already shows the only suggestion (choice 1, count
    // 1) or when there is none (0 and 0). A single suggestion that merely contains the text (0 and
    // 1) opens it.
    plan.openList = plan.inlineChoice == 2 || plan.inlineChoice < count;
    plan.count = count;
    return plan;
}

} // namespace

CompletionPlan PlanCompletions(const CompletionInput& input, const CompletionSources& sources) {
    CompletionPlan plan;
    if (input.typed.empty())
        return plan;
    if (!IsForwardTyping(input)) {
        // The count stays at -1, so the next forward keystroke neither skips its search nor
        // narrows an old list.
        plan.action = CompletionPlan::Reset;
        return plan;
    }
    if (SkipsSearch(input.completionCount, input.typed)) {
        plan.action = CompletionPlan::NoSearch;
        plan.count = input.completionCount;
        return plan;
    }
    if (input.completionCount > 0 && !EndsWithBackslash(input.typed) &&
        input.typed.find(L'\\') != TString::npos) {
        // Narrow down the folder's names offered already. Other texts search
        // the menu's names again: a name found by its initials or its letters
        // in order need not contain the longer text.
        std::vector<TString> suggestions;
        for (const TString& entry : input.list) {
            // The length test spares making lower-case copies of entries too short to contain the
            // text.
            if (entry.size() >= input.typed.size() && ContainsNoCase(entry, input.typed))
                suggestions.push_back(entry);
        }
        return PlanOf(std::move(suggestions), input);
    }
    return PlanSearch(input, sources);
}

CompletionPlan PlanSearch(const CompletionInput& input, const CompletionSources& sources) {
    if (input.typed.empty())
        return CompletionPlan();
    return PlanOf(SearchSuggestions(input, sources), input);
}

bool SplitTypedPath(const TString& typed, TypedPath& out) {
    const size_t slash = typed.rfind(L'\\');
    if (slash == TString::npos || typed.find_first_of(L"*?") != TString::npos ||
        typed.find(L'"', 1) != TString::npos)
        return false;
    out.quoted = typed[0] == L'"';
    const size_t start = out.quoted ? 1 : 0;
    out.folder = typed.substr(start, slash + 1 - start);
    out.namePart = typed.substr(slash + 1);
    return true;
}

bool IsDrivePath(const TString& folder) {
    // Network paths fail here, as their second character is a backslash, and so do relative
    // folders.
    return folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\';
}

TString PathSuggestion(const TypedPath& path, const TString& name) {
    // The folder is repeated as typed, so a name that starts with the typed part yields a
    // suggestion that can complete the text inline. No closing quote is added.
    return (path.quoted ? L"\"" : L"") + path.folder + name;
}

bool AcceptsFolderEntry(bool isFolder, bool isHidden, int kinds) {
    // The hidden flag only lifts a restriction: a hidden folder needs both MATCH_HIDDEN and
    // MATCH_FOLDERS.
    if (isHidden && !(kinds & MATCH_HIDDEN))
        return false;
    return isFolder ? (kinds & MATCH_FOLDERS) != 0 : (kinds & MATCH_FILES) != 0;
}
