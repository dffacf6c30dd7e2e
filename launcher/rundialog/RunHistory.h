#pragma once
// The run dialog's history: what the user typed and ran, most recent first, no
// two entries equal, at most RUN_HISTORY_MAX entries. Kept for the whole
// process and stored in section "history" of the settings file.
#include <cstddef>
#include <vector>

#include "IniFile.h"
#include "TString.h"

constexpr size_t RUN_HISTORY_MAX = 50;

// The settings section the history is stored in: "history".
extern const wchar_t* const kHistorySection;

// The process-wide history list.
extern std::vector<TString> g_runHistory;

// Moves an equal entry to the front; otherwise puts the text in front, taking
// the place of the last entry when the list already holds `maximum` entries.
// Returns true.
bool AddToHistory(std::vector<TString>& list, const TString& text, size_t maximum);

// Adds the texts to g_runHistory from the last to the first, so that the list
// ends up in the given order (the stored history at start-up).
void AddAllToHistory(const std::vector<TString>& texts);

// Removes every entry equal to `text`.
void RemoveFromHistory(std::vector<TString>& list, const TString& text);

// The settings key of entry `number` (counted from 1): two digits below 10
// ("01" to "09"), then the plain number.
TString HistoryKey(size_t number);

// Replaces section "history" of `ini` with the list, one key per entry.
void SaveHistory(CIniFile& ini, const std::vector<TString>& list);
