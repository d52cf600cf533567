// Any stored value under the search history's key through the history
// reader, then one more search and the trim that saving does.
#include "Classes/Store/SearchHistory.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = fuzzing::replyOf(data, size);
  auto history = readSearchHistory(outcome.ok() ? std::optional<Json>(outcome.value()) : std::nullopt);
  history = keptSearchHistory(addSearchHistory(std::move(history), "牛奶"));
  if (history.empty() || history.size() > kSearchHistoryLimit) __builtin_trap();
  return 0;
}
