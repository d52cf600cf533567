// The earlier order views: the goods table block, the goods row with its
// picture, and the earlier orders tab.
#include <gtest/gtest.h>

#include "Classes/Order/OrderDetailCell.h"
#include "Classes/Order/OrderListViewController.h"
#include "Classes/Order/OrderWareInfoView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "tests/gateway/PictureServer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using LegacyOrderViews = ui::testing::UiTest;

// Each row is 44 high: the header alone gives 44, and three items give 44 × 4 = 176. The entry
// without a skuName still takes a row, and a value that is not a list drops the table back to the
// header alone.
TEST_F(LegacyOrderViews, WareTableIsAHeaderRowAndOneRowPerItem) {
  auto block = OrderWareInfoView::initWithFrame({0, 0, 320, 44});
  EXPECT_EQ(block->getTableHeight(), 44) << "the header alone";
  block->setViewWithWareList(Json::parse(R"([{"skuName":"牛奶"},{"skuName":"鸡蛋"},{"name":"no skuName"}])"));
  EXPECT_EQ(block->getTableHeight(), 176);
  EXPECT_DOUBLE_EQ(block->table()->height(), 176);
  rootView()->addSubview(block);
  driver.settle();
  EXPECT_NE(driver.findByText("订单信息"), nullptr);
  EXPECT_NE(driver.findByText("牛奶"), nullptr);
  EXPECT_NE(driver.findByText("鸡蛋"), nullptr);
  block->setViewWithWareList(Json("not a list"));
  EXPECT_EQ(block->getTableHeight(), 44);
}

// The frame is grown to the table's full height so that the second row is laid out before it is
// selected.
TEST_F(LegacyOrderViews, ATappedWareRowIsPostedWithItsItem) {
  auto block = OrderWareInfoView::initWithFrame({0, 0, 320, 44});
  rootView()->addSubview(block);
  block->setViewWithWareList(Json::parse(R"([{"skuName":"牛奶","skuId":1},{"skuName":"鸡蛋","skuId":2}])"));
  block->setFrame({0, 0, 320, static_cast<double>(block->getTableHeight())});
  driver.settle();
  std::vector<Json> posted;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(center, center.addObserver("", [&](const sys::Notification& note) {
    posted.push_back(std::any_cast<Json>(note.object));
  }));
  // Row {0, 1} is the second item, so the posted object is its Json with skuId 2.
  ASSERT_TRUE(driver.selectRow(block->table(), {0, 1})) << driver.lastError();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["skuId"], 2);
}

// The placeholder image is registered first so the cell shows it at once. The picture comes from a
// local server whose path contains a space and non-ASCII text, and the cell fetches it from the
// escaped address that pictureUrl gives.
TEST_F(LegacyOrderViews, GoodsRowShowsNameAndQuantityAndFetchesItsPicture) {
  ui::ImageBundle::shared().registerImage(OrderDetailCell::kPlaceholderImage, {60, 60});
  testing::PictureServer pictures;
  OrderWareModel line;
  line.name = "有机牛奶";
  line.buyNum = 3;
  line.imgPath = pictures.url("/ware/有机 奶.png");
  auto cell = std::make_shared<OrderDetailCell>(ui::TableViewCellStyle::Default, "row");
  EXPECT_TRUE(cell->iconView()->image()) << "the placeholder until the picture arrives";
  cell->updateInfo(line);
  EXPECT_EQ(cell->productName()->text(), "有机牛奶");
  EXPECT_EQ(cell->skuNumLabel()->text(), "3");
  const auto fetched = OrderDetailCell::pictureUrl(line.imgPath);
  ASSERT_TRUE(driver.waitFor(
      [&] { return cell->iconView()->image() && cell->iconView()->image()->sourceUrl() == fetched; }));
  // Exactly one request was made for the picture.
  EXPECT_EQ(pictures.requestCount(), 1u);

  // A path the server does not have. The check below expects the image to be cleared, not set back
  // to the placeholder.
  line.imgPath = pictures.url("/missing");
  cell->updateInfo(line);
  ASSERT_TRUE(driver.waitFor([&] { return !cell->iconView()->image(); }))
      << "a picture that cannot be had leaves no picture, not the placeholder";
}

// Non-ASCII characters are escaped as percent-encoded UTF-8 and a space as %20. The characters /,
// ?, & and = are left as they are, and an empty path stays empty.
TEST_F(LegacyOrderViews, PictureAddressesAreEscapedOnlyWhereNeeded) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://img.example/ware/1.png?w=60&h=60", "http://img.example/ware/1.png?w=60&h=60"},
      {"http://img.example/有机 奶.png", "http://img.example/%E6%9C%89%E6%9C%BA%20%E5%A5%B6.png"},
      {"", ""},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(OrderDetailCell::pictureUrl(path), url) << path;
}

// When pushed, the tab hides the navigation bar and has no order table of its own. As a data
// source it still gives section 0 one row, 44 high, with the reuse id "OrderDetailWareCell".
TEST_F(LegacyOrderViews, EarlierOrdersTabShowsOnlyItsPageWithoutABar) {
  ui::ImageBundle::shared().registerImage("tabbar_order.png", {25, 25});
  ui::ImageBundle::shared().registerImage("tabbar_order_selected.png", {25, 25});
  auto tab = std::make_shared<OrderListViewController>();
  EXPECT_EQ(tab->title(), "订单");
  ASSERT_TRUE(tab->tabBarItem()->image());
  auto stack = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  window->setRootViewController(stack);
  stack->pushViewController(tab, false);
  driver.settle();
  EXPECT_TRUE(stack->isNavigationBarHidden());
  EXPECT_EQ(tab->orderListTable(), nullptr);
  // A standalone table, used only as the argument to the data-source methods.
  ui::TableView table({0, 0, 320, 400});
  EXPECT_EQ(tab->numberOfRowsInSection(table, 0), 1);
  EXPECT_EQ(tab->heightForRowAtIndexPath(table, {0, 0}), 44);
  EXPECT_EQ(tab->cellForRowAtIndexPath(table, {0, 0})->reuseIdentifier(), "OrderDetailWareCell");
}

}  // namespace
}  // namespace mirevo
