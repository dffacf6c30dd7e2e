/*
 * Holds the process's single set of use counts and ties it to a file and to the menu.
 * LoadUseCounts sets the path and must come first, since saving without a path does nothing and
 * reports success. Runs are then counted in memory and marked as a change, which SaveUseCounts
 * writes after pruning. Scores are worked out on request from the same records, with the time
 * taken from a replaceable clock.
 */
#include "RunUse.h"

#include <ctime>

#include "AtomicFile.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "MenuWithIcon.h"
#include "UseCounts.h"

namespace {

long long SystemClock() {
    return static_cast<long long>(std::time(nullptr));
}

struct UseState {
    UseCounts counts;
    TString path;
    bool changed = false;
    long long (*clock)() = SystemClock;
};

UseState g_use;

// Whether the menu was loaded with commands: one that was not (its command
// file on a share that did not answer) tells nothing of which entries went.
bool HoldsCommands(const CMenuWithIcon* menu) {
    if (!menu)
        return false;
    for (UINT id = menu->FirstId(); id < menu->LoadedEndId(); ++id) {
        // One entry with a target is enough to show that the menu was really loaded.
        if (!menu->TargetOf(id).empty())
            return true;
    }
    return false;
}

} // namespace

TString UseCountsPath(const TString& settingsPath) {
    const size_t slash = settingsPath.find_last_of(L"\\/");
    // The separator stays in the folder part; a settings path without one gives the bare file
    // name.
    return (slash == TString::npos ? TString() : settingsPath.substr(0, slash + 1)) + L"NBUse.txt";
}

void LoadUseCounts(const TString& path) {
    UseState& state = g_use;
    state.path = path;
    // Cleared before reading, because a failed Parse leaves its output as it was.
    state.counts = UseCounts();
    state.changed = false;
    TString text;
    if (ReadTextFile(path, text))
        UseCounts::Parse(text, state.counts);
}

void CountEntryRun(const TString& key) {
    UseState& state = g_use;
    state.counts.Count(key, state.clock());
    state.changed = true;
}

void CountTypedRun(const CMenuWithIcon* menu, const TString& typed) {
    TString command;
    if (menu && menu->FindCommand(typed, command))
        CountEntryRun(LowerCopy(typed)); // the key FindCommand found it by
}

bool SaveUseCounts(const CMenuWithIcon* menu) {
    UseState& state = g_use;
    if (state.path.empty())
        return true;
    // Pruning does not set `changed`, but it can only remove records, so a smaller number
    // afterwards shows that the file is out of date.
    const size_t before = state.counts.Records().size();
    const bool prune = HoldsCommands(menu);
    // With `prune` false every key is kept and `menu`, which may then be null, is not touched; the
    // limit on the number of records still applies.
    state.counts.Prune(
        [menu, prune](const TString& key) { return !prune || menu->EntryOfKey(key) != 0; },
        kUseEntriesMax, state.clock());
    if (!state.changed && state.counts.Records().size() == before)
        return true;
    TString text(1, kByteOrderMark);
    text += state.counts.Format();
    if (!WriteTextFileAtomically(state.path, text))
        return false;
    // Reset only after a successful write, so that a failed one is tried again at the next call.
    state.changed = false;
    return true;
}

ScoresById UseScoresOf(const CMenuWithIcon& menu) {
    const UseState& state = g_use;
    ScoresById scores;
    const long long now = state.clock();
    for (const auto& entry : state.counts.Records()) {
        // An id of 0 means the menu has no such entry; its record is passed over but stays in the
        // counts.
        if (const UINT id = menu.EntryOfKey(entry.first))
            scores.Set(id, UseScore(entry.second, now));
    }
    return scores;
}

void SetUseClockForTesting(long long (*clock)()) {
    g_use.clock = clock ? clock : SystemClock;
}
