#pragma once
// The process's use counts (UseCounts.h): read once at start from "NBUse.txt"
// beside the settings file, counted at each run of a main menu entry (chosen
// in the menu, typed in the run box, or asked for from the command line, all
// through CountEntryRun), and written safely where the settings file is,
// holding only the entries still in the main menu. A missing or damaged file
// costs the ranking only: the counts start empty, without a message.
#include "MenuSuggestions.h"
#include "TString.h"

class CMenuWithIcon;

// The counts file beside the settings file `settingsPath`.
TString UseCountsPath(const TString& settingsPath);

// Reads the counts from `path` (UseCountsPath); any earlier counts go.
void LoadUseCounts(const TString& path);

// One run of the entry with name key `key` (NameKey of its name), now.
void CountEntryRun(const TString& key);
// One run of the main menu's entry named `typed` (any case), if it has one.
void CountTypedRun(const CMenuWithIcon* menu, const TString& typed);

// Writes the counts to the file they were read from, first dropping the
// entries `menu` no longer holds (none when there is no menu or it holds no
// command), when they changed since. False when the file could not be
// written.
bool SaveUseCounts(const CMenuWithIcon* menu);

// The scores of the entries of `menu` that were run, by entry id.
ScoresById UseScoresOf(const CMenuWithIcon& menu);

// Test seam: the clock the counts use (seconds since 1970), null for the
// system's.
void SetUseClockForTesting(long long (*clock)());
