#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class AlertLog : public AlertViewDelegate, public ActionSheetDelegate {
 public:
  std::vector<std::string> log;
  void clickedButtonAtIndex(AlertView& a, int i) override { log.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag)); }
  void willDismissWithButtonIndex(AlertView&, int i) override { log.push_back("willDismiss " + std::to_string(i)); }
  void didDismissWithButtonIndex(AlertView&, int i) override { log.push_back("didDismiss " + std::to_string(i)); }
  void clickedButtonAtIndex(ActionSheet&, int i) override { log.push_back("sheet " + std::to_string(i)); }
  // The sheet's dismissal steps keep doing nothing.
  using ActionSheetDelegate::didDismissWithButtonIndex;
  using ActionSheetDelegate::willDismissWithButtonIndex;
};

class AlertTest : public testing::UiTest {};

TEST_F(AlertTest, ButtonsAreNumberedFromCancelAndTheDelegateHearsTheTap) {
  auto log = std::make_shared<AlertLog>();
  auto alert = AlertView::make("", "如果离开当前餐厅，所选菜品将撤销，需重新选取，是否继续？", log, "确认", {"取消"});
  alert->tag = 3;
  alert->show();
  auto info = driver.alert();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->buttons, (std::vector<std::string>{"确认", "取消"}));
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  EXPECT_EQ(log->log, (std::vector<std::string>{"clicked 1 tag 3", "willDismiss 1", "didDismiss 1"}));
  EXPECT_FALSE(driver.alert());
  EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertTest, NothingBeneathAnAlertCanBeTouched) {
  int taps = 0;
  auto b = std::make_shared<Button>(Rect{0, 500, 320, 60});
  b->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  rootView()->addSubview(b);
  auto alert = AlertView::make("警告", "手机号超过11位", {}, std::nullopt, {"确定"});
  alert->show();
  EXPECT_FALSE(driver.tap(b));
  EXPECT_EQ(taps, 0);
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_TRUE(driver.tap(b));
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, ANewerAlertStandsInFrontAndTheOlderComesBack) {
  auto first = AlertView::make("first", "", {}, "OK");
  auto second = AlertView::make("second", "", {}, "OK");
  first->show();
  second->show();
  EXPECT_EQ(driver.alert()->title, "second");
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  EXPECT_EQ(driver.alert()->title, "first");
}

TEST_F(AlertTest, ActionSheetNumbersDestructiveFirstAndCancelLast) {
  auto log = std::make_shared<AlertLog>();
  auto sheet = std::make_shared<ActionSheet>("", log, "取消", "删除", std::vector<std::string>{"拍照", "相册"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  sheet->showInView(rootView());
  ASSERT_TRUE(driver.tapAlertButton("相册"));
  EXPECT_EQ(log->log, (std::vector<std::string>{"sheet 2"}));
}

// The terminal driver prints an alert, or a sheet, each time it comes to the
// front: anew, or again when a newer one goes.
TEST_F(AlertTest, EachAlertIsToldAsItComesToTheFront) {
  std::vector<std::string> told;
  Announcements::shared().setListener([&](const std::string& line) { told.push_back(line); });
  AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
  AlertView::make("消息推送", "到货了", {}, "确认")->show();
  ASSERT_TRUE(driver.tapAlertButton("确认"));
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  std::make_shared<ActionSheet>("", std::weak_ptr<ActionSheetDelegate>(), "取消", std::nullopt,
                                std::vector<std::string>{"拍照", "相册"})
      ->showInView(rootView());
  EXPECT_EQ(told, (std::vector<std::string>{"alert: 是否删除该商品 [确定|取消]", "alert: 消息推送: 到货了 [确认]",
                                            "alert: 是否删除该商品 [确定|取消]", "alert: [拍照|相册|取消]"}));
}

}  // namespace
}  // namespace mirevo::ui
