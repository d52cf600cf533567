/*
 * Tests alert views and action sheets through the UiTest driver. Covered here are button
 * numbering, the order of delegate calls, touches blocked beneath an alert, stacking, the lines
 * told to the terminal, and the layout of long and short alerts and sheets. AlertLog turns each
 * delegate call into a string, so a test compares the whole sequence of calls at once. Each test
 * shows an alert or sheet, then acts only through the driver (tapAlertButton, settle, scroll) and
 * checks the log, the frames or what the driver reports.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// One object serves as delegate for both alerts and sheets. The single log keeps the calls of both
// in the order they arrive.
class AlertLog : public AlertViewDelegate, public ActionSheetDelegate {
 public:
  std::vector<std::string> log;
  // The tag goes into the line so a test can tell which alert was tapped. For example, tag 3 and
  // index 1 give "clicked 1 tag 3".
  void clickedButtonAtIndex(AlertView& a, int i) override { log.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag)); }
  void willDismissWithButtonIndex(AlertView&, int i) override { log.push_back("willDismiss " + std::to_string(i)); }
  void didDismissWithButtonIndex(AlertView&, int i) override { log.push_back("didDismiss " + std::to_string(i)); }
  // Sheet taps log only their index. The dismissal calls stay ActionSheetDelegate's own, so one
  // tap on a sheet leaves exactly one line.
  void clickedButtonAtIndex(ActionSheet&, int i) override { log.push_back("sheet " + std::to_string(i)); }
  // The sheet's dismissal steps keep doing nothing.
  using ActionSheetDelegate::didDismissWithButtonIndex;
  using ActionSheetDelegate::willDismissWithButtonIndex;
};

class AlertTest : public testing::UiTest {};

TEST_F(AlertTest, ButtonsAreNumberedFromCancelAndTheDelegateHearsTheTap) {
  auto log = std::make_shared<AlertLog>();
  // The fourth argument is the cancel title and the list holds the other titles. Cancel is
  // numbered first: "确认" is index 0 and "取消" is index 1.
  auto alert = AlertView::make("", "如果离开当前餐厅，所选菜品将撤销，需重新选取，是否继续？", log, "确认", {"取消"});
  alert->tag = 3;
  alert->show();
  auto info = driver.alert();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->buttons, (std::vector<std::string>{"确认", "取消"}));
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  // Tapping index 1 yields the click, then willDismiss, then didDismiss, each with the same index.
  EXPECT_EQ(log->log, (std::vector<std::string>{"clicked 1 tag 3", "willDismiss 1", "didDismiss 1"}));
  EXPECT_FALSE(driver.alert());
  EXPECT_FALSE(alert->isVisible());
}

// A button lying under the alert at y 500 must not react while the alert is up, and must react
// once it is gone.
TEST_F(AlertTest, NothingBeneathAnAlertCanBeTouched) {
  int taps = 0;
  auto b = std::make_shared<Button>(Rect{0, 500, 320, 60});
  b->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  rootView()->addSubview(b);
  // An empty delegate and a nullopt cancel title leave "确定" as the only button.
  auto alert = AlertView::make("警告", "手机号超过11位", {}, std::nullopt, {"确定"});
  alert->show();
  // The driver refuses the tap and reports false, and the action does not run.
  EXPECT_FALSE(driver.tap(b));
  EXPECT_EQ(taps, 0);
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_TRUE(driver.tap(b));
  EXPECT_EQ(taps, 1);
}

// Both alerts have a button titled "OK", so tapAlertButton reaches the one in front. Dismissing it
// brings the first back.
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
  // The arguments are title, delegate, cancel, destructive and others. Numbering puts destructive
  // at 0, the others at 1 and 2, and cancel last at 3.
  auto sheet = std::make_shared<ActionSheet>("", log, "取消", "删除", std::vector<std::string>{"拍照", "相册"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  sheet->showInView(rootView());
  ASSERT_TRUE(driver.tapAlertButton("相册"));
  // "相册" is the second of the others, so the sheet delegate hears index 2.
  EXPECT_EQ(log->log, (std::vector<std::string>{"sheet 2"}));
}

// The terminal driver prints an alert, or a sheet, each time it comes to the
// front: anew, or again when a newer one goes.
TEST_F(AlertTest, EachAlertIsToldAsItComesToTheFront) {
  // The expected lines come in this order: the first alert when shown, the second when shown, and
  // the first again once "确认" dismisses the second. Dismissing the first adds nothing. Last comes
  // the sheet, whose empty title leaves only its buttons, with cancel last.
  std::vector<std::string> told;
  Announcements::shared().setListener([&](const std::string& line) { told.push_back(line); });
  AlertView::make("", "是否删除该商品", {}, "确定", {"取消"})->show();
  AlertView::make("消息推送", "到货了", {}, "确认")->show();
  ASSERT_TRUE(driver.tapAlertButton("确认"));
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  // An empty weak_ptr gives the sheet no delegate, and nullopt gives it no destructive button.
  std::make_shared<ActionSheet>("", std::weak_ptr<ActionSheetDelegate>(), "取消", std::nullopt,
                                std::vector<std::string>{"拍照", "相册"})
      ->showInView(rootView());
  EXPECT_EQ(told, (std::vector<std::string>{"alert: 是否删除该商品 [确定|取消]", "alert: 消息推送: 到货了 [确认]",
                                            "alert: 是否删除该商品 [确定|取消]", "alert: [拍照|相册|取消]"}));
}

// A text as long as a server may send: `count` copies of `piece`.
std::string repeated(const std::string& piece, int count) {
  // A count of zero or less leaves the text empty. For example, repeated("ab", 3) gives "ababab".
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// A message of any length leaves the alert on the screen: the alert is no
// taller than the window less a margin, its texts scroll inside it, and its
// buttons and fields stay at its foot, where a finger reaches them.
TEST_F(AlertTest, ALongMessageScrollsInsideTheAlertAndItsButtonsStayOnTheScreen) {
  struct Case {
    const char* what;
    std::string title;
    std::string message;
    std::vector<std::string> others;
    AlertViewStyle style;
  };
  // The 800-character case cuts 115 copies of a 7-character, 21-byte UTF-8 phrase (2,415 bytes) to
  // 2,400 bytes. Each character takes 3 bytes, so the cut falls on a character boundary at exactly
  // 800 characters.
  const Case cases[] = {
      {"3,000 characters, one button", "消息推送", repeated("到货了 arrived ", 250), {}, AlertViewStyle::Default},
      {"800 Chinese characters", "消息推送", repeated("您的订单已发货", 115).substr(0, 800 * 3), {}, AlertViewStyle::Default},
      {"two buttons side by side", "", repeated("是否删除该商品？", 400), {"取消"}, AlertViewStyle::Default},
      {"three buttons in a column", "", repeated("x", 3000), {"取消", "稍后"}, AlertViewStyle::Default},
      {"a field below the text", "输入优惠码", repeated("优惠码说明 ", 500), {"取消"}, AlertViewStyle::PlainTextInput},
      {"a long title", repeated("标题", 1000), "到货了", {}, AlertViewStyle::Default},
  };
  // These are the window bounds the assertions use; the alert is expected to be measured against
  // them.
  const Rect screen{0, 0, 320, 568};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto log = std::make_shared<AlertLog>();
    auto alert = AlertView::make(c.title, c.message, log, "确认", c.others);
    alert->setAlertViewStyle(c.style);
    alert->show();
    driver.settle();
    const Rect frame = alert->convertRectToScreen(alert->bounds());
    // insetBy(0, 20) leaves the band from y 20 to y 548 at full width, and the whole alert must
    // lie inside it.
    EXPECT_TRUE(screen.insetBy(0, 20).contains(frame)) << toString(frame);
    // 568 − 2 × 20 = 528, so a long alert takes the entire band rather than growing past it.
    EXPECT_EQ(frame.height(), 568 - 2 * 20) << "the texts fill what the window leaves";
    // Every button, "确认" and each of the others, must lie inside the alert and be reported
    // visible.
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
      const auto button = alert->buttonAtIndex(i);
      EXPECT_TRUE(frame.contains(button->convertRectToScreen(button->bounds()))) << alert->buttonTitleAtIndex(i);
      EXPECT_TRUE(Driver::isVisible(*button)) << alert->buttonTitleAtIndex(i);
    }
    // With the Default style there is no field at index 0, so only the PlainTextInput case checks
    // a field.
    if (auto field = alert->textFieldAtIndex(0)) {
      EXPECT_TRUE(frame.contains(field->convertRectToScreen(field->bounds())));
      EXPECT_TRUE(Driver::isVisible(*field));
    }
    // The texts are whole, in the alert and in the dump, and their end can
    // be scrolled into sight.
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->title(), c.title);
    // This picks the title for the long-title case and the message for every other case.
    const std::string longer = c.message.size() > c.title.size() ? c.message : c.title;
    EXPECT_NE(driver.dump().find(longer), std::string::npos);
    // The label holding the full text must sit directly in a ScrollView, which is what lets the
    // text scroll.
    auto label = std::dynamic_pointer_cast<Label>(driver.findByText(longer));
    ASSERT_TRUE(label);
    auto body = std::dynamic_pointer_cast<ScrollView>(label->superview());
    ASSERT_TRUE(body) << "the texts lie in a scroll view";
    EXPECT_GT(body->contentSize().height, body->bounds().height()) << "cut to fit, they scroll";
    // Scrolling to the maximum vertical offset should bring the text's last line into view.
    ASSERT_TRUE(driver.scroll(body, {0, body->maximumContentOffset().y})) << driver.lastError();
    // A 1 × 1 rect at the label's bottom row, put in alert coordinates, must fall within the
    // scroll view's frame.
    const Rect end = label->convertRectTo({0, label->bounds().height() - 1, 1, 1}, alert.get());
    EXPECT_TRUE(body->frame().contains(end)) << "the text's last line comes into sight: " << toString(end);
    ASSERT_TRUE(driver.tapAlertButton("确认")) << driver.lastError();
    EXPECT_FALSE(driver.alert());
    // "确认" is the cancel button at index 0. These alerts set no tag, so the log shows tag 0.
    EXPECT_EQ(log->log, (std::vector<std::string>{"clicked 0 tag 0", "willDismiss 0", "didDismiss 0"}));
  }
}

// A short alert keeps its size: its texts whole, then its buttons, in the
// middle of the screen.
TEST_F(AlertTest, AShortAlertIsAsTallAsItsTextsAndButtons) {
  auto alert = AlertView::make("消息推送", "到货了", {}, "确认", {"取消"});
  alert->show();
  driver.settle();
  const Rect frame = alert->frame();
  // Under 200 points, the short alert has clearly not been stretched to the 528-point band used
  // for long messages.
  EXPECT_LT(frame.height(), 200);
  // Centred vertically: the space left above equals (568 − height) / 2.
  EXPECT_DOUBLE_EQ(frame.minY(), (568 - frame.height()) / 2);
  EXPECT_DOUBLE_EQ(frame.minX(), (320 - AlertView::kWidth) / 2);
  const auto message = driver.findByText("到货了");
  ASSERT_TRUE(message);
  const Rect text = message->convertRectTo(message->bounds(), alert.get());
  // The first button starts 16 points below the message's bottom edge.
  EXPECT_DOUBLE_EQ(alert->buttonAtIndex(0)->frame().minY(), text.maxY() + 16);
  // Both buttons end at the alert's bottom edge.
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(alert->buttonAtIndex(i)->frame().maxY(), frame.height());
}

// A sheet of more buttons than the screen holds stays on it: its list
// scrolls and its cancel button stays at its foot; the driver brings a
// button scrolled out of the list into sight before it taps it, as a finger
// scrolls to it.
TEST_F(AlertTest, ASheetOfManyButtonsScrollsItsListAndKeepsCancelAtItsFoot) {
  struct Case {
    const char* what;
    const char* tapped;
    int index;
  };
  // With 30 others and no destructive button, the others take indexes 0 through 29 and cancel
  // comes last at 30.
  const Case cases[] = {
      {"the first", "电话 0", 0},
      {"the last, out of sight", "电话 29", 29},
      {"cancel, at the foot", "取消", 30},
  };
  std::vector<std::string> numbers;
  for (int i = 0; i < 30; ++i) numbers.push_back("电话 " + std::to_string(i));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto log = std::make_shared<AlertLog>();
    // The 50-copy title and 30 buttons together are taller than the screen.
    auto sheet = std::make_shared<ActionSheet>(repeated("联系商家", 50), log, "取消", std::nullopt, numbers);
    sheet->showInView(rootView());
    driver.settle();
    const Rect frame = sheet->convertRectToScreen(sheet->bounds());
    // This is a rect from y 20 down to 568, so the sheet must fit below the top 20 points.
    EXPECT_TRUE((Rect{0, 20, 320, 548}).contains(frame)) << toString(frame);
    EXPECT_DOUBLE_EQ(frame.maxY(), 568) << "the sheet stands at the bottom";
    const auto cancel = sheet->buttonAtIndex(sheet->cancelButtonIndex());
    // Cancel stays pinned to the screen's bottom edge however long the list is.
    EXPECT_DOUBLE_EQ(cancel->convertRectToScreen(cancel->bounds()).maxY(), 568);
    EXPECT_TRUE(Driver::isVisible(*cancel));
    // For "电话 29" the driver must first scroll the list, or the tap fails and lastError says why.
    ASSERT_TRUE(driver.tapAlertButton(c.tapped)) << driver.lastError();
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(log->log, (std::vector<std::string>{"sheet " + std::to_string(c.index)}));
  }
}

// A sheet that fits keeps its look: the title's row, then a row a button.
TEST_F(AlertTest, ASheetThatFitsStandsAtTheBottomAsTallAsItsRows) {
  // The title row plus destructive, two others and cancel make five 44-point rows, 220 points in
  // all, standing at y 348.
  auto sheet = std::make_shared<ActionSheet>("联系商家", std::weak_ptr<ActionSheetDelegate>(), "取消", "删除",
                                             std::vector<std::string>{"拍照", "相册"});
  sheet->showInView(rootView());
  driver.settle();
  EXPECT_EQ(sheet->frame(), (Rect{0, 568 - 5 * 44, 320, 5 * 44}));
  for (int i = 0; i < sheet->numberOfButtons(); ++i) {
    const auto button = sheet->buttonAtIndex(i);
    // Buttons follow the title row in index order. Index 0 (destructive) is at y 392 and index 3
    // (cancel) is at y 524, ending at 568.
    EXPECT_EQ(button->convertRectToScreen(button->bounds()), (Rect{0, 568 - 4 * 44 + 44.0 * i, 320, 44}));
  }
}

}  // namespace
}  // namespace mirevo::ui
