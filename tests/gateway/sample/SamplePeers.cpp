#include "tests/gateway/sample/SamplePeers.h"

#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/AddressService.h"
#include "tests/gateway/sample/HomeService.h"
#include "tests/gateway/sample/FeedbackService.h"
#include "tests/gateway/sample/LegacyGatewayService.h"
#include "tests/gateway/sample/ProductService.h"
#include "tests/gateway/sample/StoreService.h"
#include "tests/gateway/sample/CheckoutService.h"
#include "tests/gateway/sample/OrderConfirmationService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/gateway/sample/FacadeService.h"
#include "tests/gateway/sample/TakeawayService.h"
#include "tests/gateway/sample/InStoreSearchService.h"
#include "tests/gateway/sample/StorePickerService.h"

namespace mirevo::testing {
namespace {

constexpr const char* kUpdatePagePath = "/page/update.html";
constexpr const char* kDevelopPagePath = "/page/develop.html";

}  // namespace

SamplePeers::SamplePeers(Records records) : cashier(world, &webCashierSign) {
  if (records == Records::Recent) keepRecentRecords();
  mainGateway.setPictureHost(pictures.baseUrl());
  installSampleServices(*this);
  // The pages the shell opens from its alerts.
  pictures.addPage(kUpdatePagePath, "Mirevo新版本", "新版本已发布，欢迎更新。");
  pictures.addPage(kDevelopPagePath, "Mirevo开发者页面", "测试环境说明。");
}

// A peer's services may still be answering while the peers go, and they read
// each other (the home's goods name the picture host): every peer stops, its
// answers ended, before any of them is destroyed.
SamplePeers::~SamplePeers() {
  productGateway.stop();
  mainGateway.stop();
  login.stop();
  collector.stop();
  push.stop();
  geocoder.stop();
  pictures.stop();
  cashier.stop();
}

void SamplePeers::keepRecentRecords() {
  productGateway.keepRecentRecords(kRecentRecords);
  mainGateway.keepRecentRecords(kRecentRecords);
  login.keepRecentRecords(kRecentRecords);
  collector.keepRecentRecords(kRecentRecords);
  push.keepRecentRecords(kRecentRecords);
  geocoder.keepRecentRecords(kRecentRecords);
  pictures.keepRecentRecords(kRecentRecords);
  cashier.keepRecentRecords(kRecentRecords);
}

Fields SamplePeers::settings() const {
  Fields all;
  for (const Fields& peer : {productGateway.settings(), mainGateway.settings(), login.settings(),
                             collector.settings(), push.settings(), geocoder.settings(), cashier.settings()}) {
    all.insert(all.end(), peer.begin(), peer.end());
  }
  all.emplace_back(std::string(kWebCashierSignSecret.name()), kWebCashierSignSecret.value());
  // The version check's address stands where a function id goes, so the
  // main gateway serves it under that text.
  all.emplace_back("UPDATE_VERSION_URL", sample::kUpdateVersionAddress);
  // The early first screen's banner pictures and the shell's pages.
  all.emplace_back("MAIN_BANNER_PICTURES_URL", pictures.url("/banner/main/"));
  all.emplace_back("UPDATE_SITE_URL", pictures.url(kUpdatePagePath));
  all.emplace_back("DEVELOP_PAGE_URL", pictures.url(kDevelopPagePath));
  return all;
}

Fields SamplePeers::applicationSettings() const {
  Fields all = settings();
  // The device starts at the sample place.
  all.emplace_back("LOCATION", sample::kSampleLocation);
  // The order and takeaway services' test requests stay silent.
  for (const char* unset : {"ORDER_TEST_PIN", "ORDER_TEST_ADDRESS_ID", "TAKEAWAY_TEST_PIN", "TAKEAWAY_TEST_ADDRESS_ID",
                            "TAKEAWAY_TEST_STORE_ID"}) {
    all.emplace_back(unset, "");
  }
  // Meal times are read in the device's zone.
  all.emplace_back("TIME_ZONE", "Asia/Shanghai");
  return all;
}

void installSampleServices(SamplePeers& peers) {
  installLoginService(peers);
  installAddressService(peers);
  installLegacyGatewayService(peers);
  installHomeService(peers);
  installFeedbackService(peers);
  installStoreService(peers);
  installProductService(peers);
  installCheckoutService(peers);
  installFlowerService(peers);
  installOrderService(peers);
  installFacadeService(peers);
  installOrderConfirmationService(peers);
  installTakeawayService(peers);
  installStorePickerService(peers);
  installInStoreSearchService(peers);
}

}  // namespace mirevo::testing
