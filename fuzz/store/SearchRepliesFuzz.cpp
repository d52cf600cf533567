// Any reply through the goods grid's search reader, the goods hit records
// and the names the cells show.
#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/GoodsListRules.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = fuzzing::replyOf(data, size);
  const GoodsReply reply = readGoodsReply(outcome.ok() ? std::optional<Json>(outcome.value()) : std::nullopt);
  for (const Json& element : reply.goods) {
    if (!element.is_object()) continue;
    const auto hit = GoodsByKeywordModel::initWithJsonDictionary(element);
    static_cast<void>(goodsCellName(hit->nameText()));
    static_cast<void>(hit->wareIdText());
  }
  static_cast<void>(flattenHTML(std::string(reinterpret_cast<const char*>(data), size), true));
  return 0;
}
