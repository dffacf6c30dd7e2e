#pragma once
// The main menu's entries the run box offers for a typed text: every entry
// whose name the text matches (NameMatch.h), the stronger matches first, then
// within one strength the entries used most and most lately (UseCounts.h),
// then the menu's order. At most kMenuSuggestionLimit are offered: a letter
// or two match most of a large menu, and nobody reads a list of thousands.
#include <cstddef>
#include <unordered_map>
#include <vector>
#include <windows.h>

#include "NameMatch.h"
#include "TString.h"

class CMenuWithIcon;

constexpr size_t kMenuSuggestionLimit = 100;

// The use scores of the entries that have one, by entry id; every other
// entry scores 0. Asked once for each matching entry, so an entry without a
// score is told apart by one bit.
class ScoresById {
public:
    void Set(UINT id, double score);
    double Of(UINT id) const {
        if (id >= m_marked.size() || !m_marked[id])
            return 0;
        const auto found = m_scores.find(id);
        return found == m_scores.end() ? 0 : found->second;
    }
    bool Empty() const { return m_scores.empty(); }

private:
    std::vector<bool> m_marked;
    std::unordered_map<UINT, double> m_scores;
};

// Collects matches in menu order and keeps the best `limit`. Matches without
// a score past the first `limit` of their strength can never be among them
// and are dropped as they come.
class SuggestionRanking {
public:
    explicit SuggestionRanking(size_t limit) : m_limit(limit) {}
    void Add(UINT id, MatchKind kind, double score);
    // The ids, best first: strength, then score, then menu order.
    std::vector<UINT> Take();

private:
    struct Match {
        UINT id;
        MatchKind kind;
        double score;
    };
    size_t m_limit;
    size_t m_unscored[4] = {};
    std::vector<Match> m_matches;
};

// The names of the menu's entries `typed` matches, best first, at most
// `limit`; `scores` may be null.
std::vector<TString> MenuSuggestions(const CMenuWithIcon& menu, const TString& typed,
                                     const ScoresById* scores, size_t limit = kMenuSuggestionLimit);
