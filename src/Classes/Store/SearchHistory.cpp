/*
 * Helpers over the stored history list: reading it back from defaults, putting a new search first,
 * and trimming it to the limit before it is written.
 */
#include "Classes/Store/SearchHistory.h"

#include <algorithm>

namespace mirevo {

SearchHistoryList readSearchHistory(const std::optional<Json>& stored) {
  if (!stored || !stored->is_array()) return {};
  SearchHistoryList history;
  for (const Json& entry : *stored) {
    // One non-text entry discards the whole list, not just that entry.
    if (!entry.is_string()) return {};
    history.push_back(entry.get<std::string>());
  }
  return history;
}

SearchHistoryList addSearchHistory(SearchHistoryList history, const std::string& text) {
  if (std::find(history.begin(), history.end(), text) == history.end()) history.insert(history.begin(), text);
  return history;
}

SearchHistoryList keptSearchHistory(SearchHistoryList history) {
  // New searches go first, so the cut drops the oldest: 21 entries become the first 20.
  if (history.size() > kSearchHistoryLimit) history.resize(kSearchHistoryLimit);
  return history;
}

}  // namespace mirevo
