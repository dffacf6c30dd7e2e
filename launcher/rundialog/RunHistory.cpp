/*
 * Keeps a list of texts with the latest in front; adding and removing change it in memory only,
 * and SaveHistory must follow for the settings section to match.
 */
#include "RunHistory.h"

#include <algorithm>

const wchar_t* const kHistorySection = L"history";

std::vector<TString> g_runHistory;

bool AddToHistory(std::vector<TString>& list, const TString& text, size_t maximum) {
    auto found = std::find(list.begin(), list.end(), text);
    if (found != list.end()) {
        // Only the entries up to the found one move: with A, B, C, D, adding C gives C, A, B, D.
        std::rotate(list.begin(), found, found + 1);
        return true;
    }
    // The check for an empty list keeps back() valid when `maximum` is 0; one entry is then still
    // added.
    if (!list.empty() && list.size() >= maximum)
        list.back() = text;
    else
        list.push_back(text);
    std::rotate(list.begin(), list.end() - 1, list.end());
    return true;
}

void AddAllToHistory(const std::vector<TString>& texts) {
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        AddToHistory(g_runHistory, *text, RUN_HISTORY_MAX);
}

void RemoveFromHistory(std::vector<TString>& list, const TString& text) {
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
}

TString HistoryKey(size_t number) {
    TString key = std::to_wstring(number);
    return number < 10 ? L"0" + key : key;
}

void SaveHistory(CIniFile& ini, const std::vector<TString>& list) {
    const TString section = kHistorySection;
    ini.AddSection(section); // false when it exists already
    // Without this, keys of a longer earlier list would stay behind the new ones.
    ini.ClearSection(section);
    for (size_t i = 0; i < list.size(); ++i)
        ini.Set(section, HistoryKey(i + 1), list[i], true);
}
