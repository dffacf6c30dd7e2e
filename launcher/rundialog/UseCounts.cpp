/*
 * Keeps a fading weight for each key and converts the whole set to and from text. Each run first
 * fades the stored weight to the present, then adds one, so a single weight and time stand for all
 * earlier runs. Pruning ranks records by that same faded score. Parsing accepts only complete,
 * valid text, while formatting writes the stored weights unfaded, each with its time.
 */
#include "UseCounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The first line of the file; the others are "<weight>\t<last run>\t<key>".
const wchar_t* const kHeader = L"Nimbar use counts 1";

bool ParseLine(const TString& line, TString& key, UseRecord& record) {
    const size_t first = line.find(L'\t');
    const size_t second = first == TString::npos ? first : line.find(L'\t', first + 1);
    // Both tabs and at least one character of key are required; any further tab belongs to the
    // key.
    if (second == TString::npos || second + 1 >= line.size())
        return false;
    const TString weight = line.substr(0, first);
    const TString time = line.substr(first + 1, second - first - 1);
    wchar_t* end = nullptr;
    record.weight = std::wcstod(weight.c_str(), &end);
    // wcstod must have used up the whole field. Written as !(weight > 0), the test also refuses
    // NaN, which compares false with everything.
    if (weight.empty() || *end != L'\0' || !(record.weight > 0) || record.weight > kUseWeightCap)
        return false;
    record.lastRun = std::wcstoll(time.c_str(), &end, 10);
    if (time.empty() || *end != L'\0' || record.lastRun < 0)
        return false;
    key = line.substr(second + 1);
    return true;
}

} // namespace

double UseScore(const UseRecord& record, long long now) {
    // A run in the future (the clock was set back) counts as now.
    const double age = static_cast<double>(std::max(0LL, now - record.lastRun));
    // A weight of 2 last run 14 days ago has faded through two half-lives: 2 * 2^-2 = 0.5.
    return record.weight * std::exp2(-age / kUseHalfLifeSeconds);
}

void UseCounts::Count(const TString& key, long long now) {
    if (key.empty())
        return;
    // A new key gets a record of weight 0, so its first run gives exactly 1.
    UseRecord& record = m_records[key];
    // Three runs at the same moment give 1, 2 and then 2.5, where the cap cuts off the 3.
    record.weight = std::min(kUseWeightCap, UseScore(record, now) + 1);
    // The time never moves back, even when the clock was set back.
    record.lastRun = std::max(now, record.lastRun);
}

double UseCounts::Score(const TString& key, long long now) const {
    const auto found = m_records.find(key);
    return found == m_records.end() ? 0 : UseScore(found->second, now);
}

void UseCounts::Prune(const std::function<bool(const TString&)>& keep, size_t maximum,
                      long long now) {
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (keep(it->first))
            ++it;
        else
            it = m_records.erase(it);
    }
    if (m_records.size() <= maximum)
        return;
    std::vector<std::pair<double, TString>> byScore;
    for (const auto& entry : m_records)
        byScore.emplace_back(UseScore(entry.second, now), entry.first);
    // Only a split is needed, not a full sort: afterwards the first `maximum` places hold the
    // highest scores in no set order. Equal scores are decided by the key, so the result does not
    // depend on the map's order.
    std::nth_element(byScore.begin(), byScore.begin() + static_cast<ptrdiff_t>(maximum),
                     byScore.end(), [](const auto& a, const auto& b) { return a > b; });
    for (size_t i = maximum; i < byScore.size(); ++i)
        m_records.erase(byScore[i].second);
}

TString UseCounts::Format() const {
    // Sorted, so that the same counts always give the same file.
    std::vector<std::pair<TString, UseRecord>> sorted(m_records.begin(), m_records.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    TString text = TString(kHeader) + L"\r\n";
    wchar_t numbers[64];
    for (const auto& entry : sorted) {
        // The weight is at most 2.5, so it takes 8 characters; with up to 20 for the time and two
        // tabs, the buffer is ample.
        std::swprintf(numbers, 64, L"%.6f\t%lld\t", entry.second.weight, entry.second.lastRun);
        text += numbers + entry.first + L"\r\n";
    }
    return text;
}

bool UseCounts::Parse(const TString& text, UseCounts& out) {
    // Read into a separate object, so that `out` stays untouched when any line fails.
    UseCounts read;
    size_t start = 0;
    bool header = true;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == TString::npos)
            end = text.size();
        TString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // For a last line without a line break this lies past the end of the text, which ends the
        // loop.
        start = end + 1;
        if (header) {
            if (line != kHeader)
                return false;
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        TString key;
        UseRecord record;
        // emplace does not replace an existing key, so a key that appears twice makes the whole
        // text invalid.
        if (!ParseLine(line, key, record) || !read.m_records.emplace(key, record).second)
            return false;
    }
    // Still set only when the text was empty and the loop never ran.
    if (header)
        return false;
    out = std::move(read);
    return true;
}
