// Any reply body through the checkout's reading of a settlement: the
// envelope, the model, the coupon table from every phase, the remarks
// carried over from the last settlement, and the blocks filled with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Settlement/SettlementAddressView.h"
#include "Classes/Settlement/SettlementPriceView.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Classes/Settlement/SettlementWareTableView.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

void setUp() {
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::RunLoop::main().bindToCurrentThread();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(body, error);
  const auto reply = SettlementRules::classifySettlementReply(value ? &*value : nullptr);
  auto model = std::make_shared<SettlementInfoModel>();
  // The result as a whole, and the raw value too (a reader must take anything).
  model->setDataWithDic(reply.kind == SettlementRules::ReplyKind::Accepted ? reply.result : Json());
  if (value) SettlementInfoModel().setDataWithDic(*value);
  using Phase = SettlementRules::CouponState::Phase;
  for (auto phase : {Phase::None, Phase::Checking, Phase::Accepted}) {
    const auto out = SettlementRules::afterReply({phase, "MRV10"}, reply.kind, model->serviceCode, model->serviceMsg);
    if (out.adoptSettlement && reply.kind != SettlementRules::ReplyKind::Accepted) std::abort();
  }
  SettlementWareList previous = model->wareList;
  for (auto& line : previous) {
    line = std::make_shared<SettlementWareInfoModel>(*line);
    line->isRemark = true;
    line->remarkText = "少放辣";
  }
  SettlementRules::carryRemarksOver(previous, model->wareList);
  const std::string remark = SettlementRules::getProductRemark(model->wareList);
  if (!model->wareList.empty() && remark.empty()) std::abort();  // every line took a remark
  auto address = std::make_shared<SettlementAddressView>();
  address->setViewWithModel(model->addressModel);
  if (address->getViewHeight() > 130) std::abort();
  auto table = std::make_shared<SettlementWareTableView>();
  table->setViewWithWareList(model->wareList);
  auto prices = std::make_shared<SettlementPriceView>();
  prices->setViewWithModel(*model);
  return 0;
}
