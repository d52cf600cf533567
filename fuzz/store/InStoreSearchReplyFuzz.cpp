// Any reply through the search results' in-store reader, and every hit's
// name (and the input itself) through the markup the result rows show.
#include "Classes/Store/SearchResultRules.h"
#include "fuzz/store/ParseInput.h"
#include "platform/ui/MarkupLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = fuzzing::replyOf(data, size);
  const auto page = readInStoreSearchReply(outcome.ok() ? std::optional<Json>(outcome.value()) : std::nullopt);
  if (page) {
    for (const auto& hit : page->goods) static_cast<void>(ui::attributedStringFromMarkup(hit->nameText()));
  }
  const auto styled = ui::attributedStringFromMarkup(std::string_view(reinterpret_cast<const char*>(data), size));
  for (size_t i = 0; i < styled.length(); ++i) static_cast<void>(styled.attributesAt(i));
  return 0;
}
