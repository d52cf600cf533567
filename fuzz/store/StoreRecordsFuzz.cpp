// Any reply through the store managers' readers: the store record, the
// banners, the goods types (and the tags their slogans make) and the store
// at a coordinate.
#include "Classes/Store/StoreDataManager.h"
#include "Classes/SuperMarket/HomePageCatalogueCell.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = fuzzing::replyOf(data, size);
  if (const auto store = readStoreInfoReply(outcome); store.result) static_cast<void>(store.result->storeType());
  static_cast<void>(readStoreBannerReply(outcome));
  for (const auto& type : readStoreGoodsTypeReply(outcome).result) static_cast<void>(sloganTags(type->cateSlogan));
  static_cast<void>(readStoreIdReply(outcome));
  if (outcome.ok()) static_cast<void>(NearStoreModel::initWithJsonDictionary(outcome.value()));
  return 0;
}
