/*
 * Ranks the menu entries that match a typed text and returns the names of the best.
 * MenuSuggestions passes each match with its score to a SuggestionRanking, which drops surplus
 * unscored ones on the way and sorts and cuts the rest in Take.
 */
#include "MenuSuggestions.h"

#include <algorithm>

#include "MenuWithIcon.h"

void ScoresById::Set(UINT id, double score) {
    // Nothing is stored for these, and a score set earlier for the id stays.
    if (id == 0 || score <= 0)
        return;
    if (id >= m_marked.size())
        m_marked.resize(static_cast<size_t>(id) + 1);
    m_marked[id] = true;
    m_scores[id] = score;
}

void SuggestionRanking::Add(UINT id, MatchKind kind, double score) {
    if (kind == MatchKind::None)
        return;
    if (score <= 0) {
        size_t& unscored = m_unscored[static_cast<size_t>(kind)];
        // Relies on ids coming in ascending order: with a limit of 100, the 101st unscored match
        // of a kind already has 100 ahead of it.
        if (unscored >= m_limit)
            return;
        ++unscored;
    }
    m_matches.push_back(Match{id, kind, score});
}

std::vector<UINT> SuggestionRanking::Take() {
    std::sort(m_matches.begin(), m_matches.end(), [](const Match& a, const Match& b) {
        if (a.kind != b.kind)
            return a.kind > b.kind;
        if (a.score != b.score)
            return a.score > b.score;
        return a.id < b.id;
    });
    std::vector<UINT> ids;
    for (size_t i = 0; i < m_matches.size() && i < m_limit; ++i)
        ids.push_back(m_matches[i].id);
    m_matches.clear();
    return ids;
}

std::vector<TString> MenuSuggestions(const CMenuWithIcon& menu, const TString& typed,
                                     const ScoresById* scores, size_t limit) {
    SuggestionRanking ranking(limit);
    menu.ForEachMatchingEntry(typed, [&](UINT id, MatchKind kind) {
        ranking.Add(id, kind, scores ? scores->Of(id) : 0);
    });
    std::vector<TString> names;
    for (UINT id : ranking.Take())
        names.push_back(menu.EntryName(id));
    return names;
}
