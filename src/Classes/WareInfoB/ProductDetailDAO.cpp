#include "Classes/WareInfoB/ProductDetailDAO.h"

#include "Classes/Address/AddressManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/Bundle.h"

namespace mirevo {
namespace {

std::string localized(const char* text) { return sys::Bundle::mainBundle().localizedString(text); }

}  // namespace

Json productInfoRequestBody(const std::string& wareId, const std::optional<std::string>& storeId,
                            const std::string& location) {
  Json body = Json::object();
  body["skuId"] = wareId;
  if (storeId) body["venderId"] = *storeId;
  body["buyNum"] = "1";
  const auto mark = location.find('_');
  if (!location.empty() && mark != std::string::npos) {
    const auto second = location.find('_', mark + 1);
    body["coordtype"] = "2";
    // The server spells the key this way.
    body["longtitude"] = location.substr(0, mark);
    body["latitude"] = location.substr(mark + 1, second == std::string::npos ? std::string::npos : second - mark - 1);
  }
  return body;
}

ProductDetailDAO::~ProductDetailDAO() {
  if (productNetwork_) productNetwork_->cancel();
}

void ProductDetailDAO::fetchDetailsWithWareId(const std::string& id, const std::optional<std::string>& storeId) {
  if (!commonUtilityTable.hasContent(Json(id))) return;
  wareId = id;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = kProductInfo;
  setup->reqeustMethod = "POST";
  setup->params = productInfoRequestBody(id, storeId, AddressManager::sharedAddressManager().getCurrentLocation());
  if (!productNetwork_) productNetwork_ = std::make_shared<BrisaNetWork>();
  productNetwork_->startWithSetup(
      setup,
      [weak = weak_from_this()](const sys::Result<Json>& outcome) {
        if (auto self = weak.lock()) self->productInfoFinished(outcome);
      },
      [] {});
}

void ProductDetailDAO::productInfoFinished(const sys::Result<Json>& outcome) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  // The page is not called on a failure, so the failure message that takes
  // the place of its loading dialog also ends that loading: a message set
  // while loading waits for the loading's end, and would otherwise cover the
  // page for good. Only the page's look: the user may have gone on to a
  // screen whose own look must stay.
  const auto showFailure = [this, &dialog](const std::string& title, const std::string& detail) {
    dialog.showFailDialogWithTitle(title, detail);
    dialog.endLoadingLook(loadingLook);
  };
  if (!outcome.ok() && commonUtilityTable.isConnectionFailureOrTimeout(outcome.error())) {
    showFailure(localized(kNoNetworkTitle), localized(kNoNetworkDetail));
    return;
  }
  if (!outcome.ok() || !commonUtilityTable.isDictionary(*outcome)) {
    // Nothing to say about it, but the page's loading look must not stay up.
    dialog.endLoadingLook(loadingLook);
    return;
  }
  const BrisaEnvelope envelope = readBrisaEnvelope(&*outcome);
  if (!envelope.success) {
    showFailure(localized(kFailTitle), envelope.msg);
    return;
  }
  results_ = Json::object();
  if (envelope.hasResult()) results_["result"] = envelope.result();
  report(kProductInfo);
}

void ProductDetailDAO::fetchAdditionalInfo() {
  if (!wareId || !commonUtilityTable.hasContent(Json(*wareId))) return;
  auto setup = RequestSetupModel::model();
  setup->functionId = kSkuDetail;
  setup->params = Json{{"skuId", *wareId}};
  setup->waitDailog(false, true);
  if (!mainNetwork_) mainNetwork_ = QZStoreNetwork::network();
  // The fetcher stays until the reply has been handed on.
  mainNetwork_->startWithSetup(
      setup,
      [self = shared_from_this()](const QZResultObject& result, const std::optional<sys::Error>&) {
        const Json* reply = result.json();
        if (!reply || !commonUtilityTable.isDictionary(*reply)) return;
        self->results_["detail"] = *reply;
        self->report(kSkuDetail);
      },
      nullptr);
}

void ProductDetailDAO::report(const char* functionId) {
  if (auto listener = delegate.lock()) listener->didFinishRequestWithFunctionId(functionId, results_);
}

}  // namespace mirevo
