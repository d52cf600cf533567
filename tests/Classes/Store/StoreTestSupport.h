#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Store/SearchResultVC.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/ImageBundle.h"
#include "tests/Classes/Address/AddressTestSupport.h"
#include "tests/gateway/sample/StoreService.h"
#include "tests/support/RecordingHttpClient.h"

namespace mirevo::testing {

// The requests the application hands its HTTP client, each counted as it is
// handed over, so a count is settled once the application is at rest. A peer
// cannot tell as much: a request sent offline fails before a byte leaves, and
// one the application drops on the way (an identical request replacing it)
// reaches the peer or not, and sometimes only after the client has let it
// go, as the threads happen to run.
class HandedRequests {
 public:
  // Before the application starts, so that every request goes through it.
  void install() const { sys::HttpClient::setSharedForTesting(client_); }
  // The requests of gateway operation `operation` handed over so far.
  size_t count(std::string_view operation) const {
    size_t n = 0;
    for (const auto& request : client_->sent()) {
      if (operationOf(request.url) == operation) ++n;
    }
    return n;
  }

 private:
  static std::string_view operationOf(std::string_view url) {
    constexpr std::string_view kKey = "functionId=";
    const size_t at = url.find(kKey);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = url.substr(at + kKey.size());
    return rest.substr(0, rest.find('&'));
  }

  std::shared_ptr<RecordingHttpClient> client_ = std::make_shared<RecordingHttpClient>();
};

// The application against the sample world, delivering to 国贸, with the
// store screens pushed on the home tab's stack.
class StoreScreenTest : public AddressScreenTest {
 protected:
  void SetUp() override {
    AddressScreenTest::SetUp();
    auto& address = AddressManager::sharedAddressManager();
    address.longitude = "116.460556";
    address.latitude = "39.908823";
    for (const char* picture : {"fenlei", "search", "supermarket_o2o_butn_add_red_normal", "plus.png",
                                "subtraction.png", "choose.png", "unchoose.png", "shop_delete"}) {
      ui::ImageBundle::shared().registerImage(picture, {25, 25});
    }
  }

  std::string run(const std::string& line) { return ui::DriverConsole(driver).run(line); }
  // The results screen of the sample store, pushed as the store screens open it.
  std::shared_ptr<SearchResultVC> pushResults(int32_t type, const std::optional<std::string>& title,
                                              const std::optional<std::string>& catId = std::nullopt) {
    auto screen = std::make_shared<SearchResultVC>();
    screen->searchType = type;
    screen->searchTitle = title;
    screen->catId = catId;
    screen->venderId = sample::kSupermarketVenderId;
    screen->shopId = sample::kSupermarketStoreId;
    push(screen);
    return screen;
  }
  static std::string cartUuid() { return commonUtilityTable.sharedDeviceId(); }

  // The body of each call of `operation`, in order.
  std::vector<Json> bodies(const std::string& operation) const {
    std::vector<Json> out;
    for (const auto& call : calls(operation)) out.push_back(call.body.value_or(Json()));
    return out;
  }
  // Waits until no request holds the loading dialog, and then for the
  // application to come to rest: the dialog has gone.
  void loadingEnds() {
    EXPECT_TRUE(waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); }) && driver.waitForRest());
  }
  // The ends an add to the cart can come to: accepted by the sample world,
  // or refused with a message.
  struct AddEnd {
    const char* what;
    std::optional<Reply> reply;  // none: the sample world's answer
  };
  static std::vector<AddEnd> addEnds() {
    return {{"accepted", std::nullopt}, {"refused", ProductGatewayServer::envelope("1", "库存不足", nullptr)}};
  }
  // Keeps the next adds on the wire until `releaseAdds`, to end as `end`
  // says; gives the number of adds sent so far.
  size_t holdAdds(const AddEnd& end) {
    auto& gateway = peers.productGateway;
    if (!sampleAdd_) sampleAdd_ = gateway.handlerOf("cart/addItem");
    if (end.reply) {
      gateway.answerRaw("cart/addItem", *end.reply);
    } else {
      gateway.on("cart/addItem", sampleAdd_);
    }
    gateway.hold("cart/addItem");
    return calls("cart/addItem").size();
  }
  void releaseAdds() { peers.productGateway.release("cart/addItem"); }

  // Waits for the next reply after `count` calls of `operation`, and a
  // moment for the screens to draw it.
  bool answeredAfter(const std::string& operation, size_t count) {
    const bool ok = answered(operation, count + 1);
    driver.advance(1);
    return ok;
  }
 private:
  ProductGatewayServer::Handler sampleAdd_;
};

}  // namespace mirevo::testing
