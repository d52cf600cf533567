#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// The user-defaults key of the search history.
inline constexpr const char* kSearchHistoryKey = "searchHistory";
// How many searches the history keeps.
inline constexpr size_t kSearchHistoryLimit = 20;

using SearchHistoryList = std::vector<std::string>;

// The stored history; a value that is not a list of texts (another type,
// a list holding anything but texts) reads as empty.
SearchHistoryList readSearchHistory(const std::optional<Json>& stored);

// The history after a search for `text`: a new text goes first, a text
// already there keeps its place.
SearchHistoryList addSearchHistory(SearchHistoryList history, const std::string& text);

// What is kept and written: the newest `kSearchHistoryLimit` entries.
SearchHistoryList keptSearchHistory(SearchHistoryList history);

}  // namespace mirevo
