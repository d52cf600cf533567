// The product detail fetcher against a scripted product gateway: what it
// sends, what it hands on, and the dialogs of its failures.
#include <gtest/gtest.h>

#include "Classes/Address/AddressManager.h"
#include "Classes/WareInfoB/ProductDetailDAO.h"
#include "Common/WaitDialog.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/gateway/MainGatewayServer.h"

namespace mirevo::testing {
namespace {

// Records every delegate callback in arrival order, so tests can check both order and payload.
struct Listener : ProductDetailDAODelegate {
  void didFinishRequestWithFunctionId(const std::string& functionId, const Json& userInfo) override {
    heard.emplace_back(functionId, userInfo);
  }
  std::vector<std::pair<std::string, Json>> heard;
};

// The delegate is attached only after launch, to a fetcher and listener that the fixture owns for
// the whole test.
class DetailFetch : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    launch();
    dao->delegate = listener;
  }
  // Text counts only while the dialog is in a window, so a hidden leftover dialog reads as empty.
  std::string dialogTitle() const {
    const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
    return overlay && overlay->window() ? overlay->labelText() : "";
  }
  std::string dialogDetail() const {
    const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
    return overlay && overlay->window() ? overlay->detailsLabelText() : "";
  }

  std::shared_ptr<ProductDetailDAO> dao = std::make_shared<ProductDetailDAO>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(DetailFetch, HandsTheResultOnUnderResult) {
  AddressManager::sharedAddressManager().longitude = "116.460556";
  AddressManager::sharedAddressManager().latitude = "39.908823";
  gateway.answer("product/info", Json{{"stock", Json{{"StockState", "33"}}}});
  dao->fetchDetailsWithWareId("100001", std::string("1001"));
  ASSERT_TRUE(waitFor([&] { return !listener->heard.empty(); }));
  EXPECT_EQ(listener->heard[0].first, "product/info");
  // The delegate receives the gateway's payload wrapped under "result".
  EXPECT_EQ(listener->heard[0].second, Json::parse(R"({"result":{"stock":{"StockState":"33"}}})"));
  const auto call = gateway.calls("product/info").at(0);
  EXPECT_EQ(call.raw.method, "POST");
  // The body joins the IDs with a fixed buyNum "1" and coordtype "2", and the coordinates read
  // from the address manager.
  EXPECT_EQ(call.body->dump(), Json::parse(R"({"skuId":"100001","venderId":"1001","buyNum":"1","coordtype":"2",
                                                "longtitude":"116.460556","latitude":"39.908823"})").dump());
  EXPECT_EQ(dao->wareId, "100001");
}

TEST_F(DetailFetch, AnIdOfBlanksSendsNothing) {
  // Empty and whitespace-only IDs are all refused before any request, and no ID is kept.
  for (const char* id : {"", "   ", "\t\n"}) dao->fetchDetailsWithWareId(id, std::string("1001"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gateway.calls("product/info").empty());
  EXPECT_FALSE(dao->wareId);
}

TEST_F(DetailFetch, ARefusalShowsFailAndTheMessage) {
  // A code "1" refusal shows the "失败" dialog with the server's message as its detail and never
  // reaches the delegate.
  gateway.answer("product/info", nullptr, "1", "商品已下架");
  dao->fetchDetailsWithWareId("100001", std::string("1001"));
  ASSERT_TRUE(waitFor([&] { return dialogTitle() == "失败"; }));
  EXPECT_EQ(dialogDetail(), "商品已下架");
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(DetailFetch, AConnectionFailureShowsTheNetworkDialog) {
  gateway.stop();
  dao->fetchDetailsWithWareId("100001", std::string("1001"));
  ASSERT_TRUE(waitFor([&] { return dialogTitle() == "网络不给力~"; }));
  EXPECT_EQ(dialogDetail(), "请检查您的网络，稍后再试~");
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(DetailFetch, AReplyThatIsNoDictionaryClosesTheLoadingDialog) {
  // A body that is an array, or not JSON at all, must still close the loading dialog, without the
  // failure dialog.
  for (const char* body : {"[1,2]", "not json"}) {
    gateway.answerRaw("product/info", Reply::json(body));
    // Loading is started first so there is a dialog for the failed reply to close; loadingLook
    // then matches the look that is showing.
    WaitDialog::sharedWaitDialog().startLoading(std::nullopt);
    dao->loadingLook = WaitDialog::sharedWaitDialog().currentLook();  // the page's look
    dao->fetchDetailsWithWareId("100001", std::string("1001"));
    EXPECT_TRUE(waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); })) << body;
    EXPECT_NE(dialogTitle(), "失败") << body;
  }
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(DetailFetch, AReplyAfterTheFetcherWentIsDropped) {
  gateway.answer("product/info", Json::object());
  // The reply is held until the fetcher is gone, so the release delivers it to a destroyed
  // fetcher; the listener, owned by the fixture, must hear nothing.
  gateway.hold("product/info");
  dao->fetchDetailsWithWareId("100001", std::string("1001"));
  ASSERT_TRUE(waitFor([&] { return gateway.waitingReplies("product/info") == 1; }));
  dao.reset();
  gateway.release("product/info");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(DetailFetch, TheExtraDetailGoesToTheMainGatewayForTheKeptId) {
  MainGatewayServer mainGateway;
  mainGateway.useAsMainGateway();
  mainGateway.answerRaw("skuDetail", Reply::json(R"({"code":"0","detail":{"weight":"2.5kg"}})"));
  // Before any product fetch there is no kept ID, so the extra detail sends nothing.
  dao->fetchAdditionalInfo();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(mainGateway.calls("skuDetail").empty()) << "no id kept yet";

  gateway.answer("product/info", Json::object());
  dao->fetchDetailsWithWareId("100001", std::nullopt);
  ASSERT_TRUE(waitFor([&] { return listener->heard.size() == 1; }));
  dao->fetchAdditionalInfo();
  ASSERT_TRUE(waitFor([&] { return listener->heard.size() == 2; }));
  EXPECT_EQ(listener->heard[1].first, "skuDetail");
  // The whole skuDetail reply is stored under "detail" in the same dictionary that already holds
  // "result", and that dictionary is handed on as the second callback.
  EXPECT_EQ(listener->heard[1].second["detail"]["detail"]["weight"], "2.5kg");
  EXPECT_TRUE(listener->heard[1].second.contains("result")) << "the results are not emptied first";
  EXPECT_EQ(mainGateway.calls("skuDetail").at(0).body, Json::parse(R"({"skuId":"100001"})"));
}

}  // namespace
}  // namespace mirevo::testing
