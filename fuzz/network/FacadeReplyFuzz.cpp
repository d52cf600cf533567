// Any reply body through the synchronous facade's reader, with and without
// the wrapper that admits every JSON value, and every value it yields
// through the list reader of a goods model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/QZNetService.h"

namespace {

using namespace mirevo;

struct Goods {
  std::string skuId;
  static std::shared_ptr<Goods> initWithJsonDictionary(const Json& dic) {
    auto goods = std::make_shared<Goods>();
    goods->skuId = textOfValue(valueForKey(dic, "skuId"));
    return goods;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t weight = 0;
  for (const bool wrapper : {true, false}) {
    const auto reply = QZNetService::readReply(text, wrapper);
    if (!wrapper && reply && !reply->is_structured()) std::abort();
    const auto list = QZNetService::getListWith<Goods>(reply);
    // A list is always there, and only an object with code 0 fills it.
    if (!list.itemArray) std::abort();
    if (!list.itemArray->empty() && (!reply || !reply->is_object())) std::abort();
    for (const auto& goods : *list.itemArray) weight += goods->skuId.size();
  }
  return static_cast<int>(weight & 0);
}
