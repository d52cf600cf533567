// Any reply body read as the recommendations read theirs: the list reader
// into goods, then the cut of the product on show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/WareInfoB/PopularGoodsModel.h"
#include "Classes/WareInfoB/WareRecommendView.h"
#include "Common/NetworkCommon/QZNetService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const Json reply = Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (reply.is_discarded()) return 0;
  const auto list = QZNetService::getListWith<PopularGoodsModel>(std::optional<Json>(reply));
  const auto items = list.itemArray.value_or(PopularGoodsList{});
  const auto kept = recommendableGoods(items, std::string("100001"));
  if (kept.size() > items.size()) std::abort();
  size_t weight = 0;
  for (const auto& item : kept) {
    if (item->skuId == std::string("100001")) std::abort();  // the product on show is cut
    weight += item->wareid.value_or("").size() + item->warename.value_or("").size() +
              item->imageurl.value_or("").size();
  }
  return weight == SIZE_MAX ? 1 : 0;
}
