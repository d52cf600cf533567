// Any reply body through the order readers: the list page, the order
// detail, the cancel, the order model, and the drawings and blocks that
// show an order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/Order/OrderDetailBlocks.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Classes/Order/OrderListRules.h"
#include "Classes/Order/OrderStateLineView.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

// The temporary directory is a static, so it is made once and stays for the whole process; every
// later input writes into the same folder.
void setUp() {
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::RunLoop::main().bindToCurrentThread();
}

// Feeds one order to each block that shows an order and to the pay dictionary, so every reader of
// the model's fields meets the fuzzed values.
void show(const OrderInfoModel& order) {
  OrderStatePathView path({}, order.curTrack);
  path.setViewWithModel(order);
  OrderDetailAddressView().setViewWithModel(order);
  OrderDetailWareView wares;
  wares.setViewWithWareList(order.wareList);
  OrderDetailPriceView().setViewWithModel(order);
  OrderDetailInfoView().setViewWithModel(order);
  OrderRemarkView().setViewWithModel(order);
  OrderStateLineView().setViewWithModel(order);
  (void)OrderListRules::payDictionary(order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static's initializer calls setUp only on the first input; later inputs reuse the same data
  // folder and bound run loop.
  static const bool ready = (setUp(), true);
  (void)ready;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(body, error);
  // Null when the body is not JSON, so each reader below also sees the failed-parse case.
  const Json* reply = value ? &*value : nullptr;
  if (const auto page = OrderListRules::pageOrders(reply)) {
    for (const auto& order : *page) show(*order);
  }
  const auto info = OrderInfoManager::readOrderInfo(reply);
  if (info.order) show(*info.order);
  (void)OrderInfoManager::readCancel(reply);
  // The raw value also goes straight into an order model, skipping the page and detail readers, so
  // the blocks meet fields those readers never pass on.
  if (value) show(*QZModel::modelWithDic<OrderInfoModel>(*value));
  return 0;
}
