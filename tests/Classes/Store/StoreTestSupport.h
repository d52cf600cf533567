#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/ImageBundle.h"
#include "tests/Classes/Address/AddressTestSupport.h"
#include "tests/gateway/sample/StoreService.h"

namespace mirevo::testing {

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
