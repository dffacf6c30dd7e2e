#pragma once
// How much each entry of the main menu was used, for ordering the run box's
// suggestions: per entry (by its name key, NameKey) a weight and the time of
// its last run, kept in a small text file beside the settings file.
//
// The score is a count of runs that fades with time and is capped:
//   score(now) = weight * 2^(-(now - lastRun) / halfLife)
//   a run:       weight = min(cap, score(now) + 1)
// with a half-life of a week and a cap of 2.5. The fading makes one run today
// worth more than many a month ago (a run four weeks old counts a sixteenth),
// so that favourites that are no longer used sink on their own; the cap is
// what lets a new favourite reach the top within three runs however often an
// old one was run before (three runs give 3, more than any capped weight),
// while below the cap how often an entry runs still counts (an entry run
// every week stays near 2, one run once a month near 1). A plain count, or a
// fading count without a cap, would keep a long-used entry on top for weeks.
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "TString.h"

constexpr double kUseHalfLifeSeconds = 7 * 24 * 3600.0;
constexpr double kUseWeightCap = 2.5;
// At most this many entries are kept; the lowest scores go first.
constexpr size_t kUseEntriesMax = 2000;

struct UseRecord {
    double weight = 0;
    long long lastRun = 0; // seconds since 1970 (UTC)
};

// The record's score at `now`.
double UseScore(const UseRecord& record, long long now);

class UseCounts {
public:
    // One run of the entry with name key `key` at `now`.
    void Count(const TString& key, long long now);
    // 0 for an entry never run.
    double Score(const TString& key, long long now) const;
    // Drops the entries `keep` refuses, then the lowest scores past `maximum`.
    void Prune(const std::function<bool(const TString&)>& keep, size_t maximum, long long now);

    // The file's text, and the counts read from it: false, and nothing read,
    // when the text is not such a file or is damaged anywhere.
    TString Format() const;
    static bool Parse(const TString& text, UseCounts& out);

    const std::unordered_map<TString, UseRecord>& Records() const { return m_records; }
    bool Empty() const { return m_records.empty(); }

private:
    std::unordered_map<TString, UseRecord> m_records;
};
