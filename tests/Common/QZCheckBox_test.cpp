/*
 * Tests QZCheckBox, an icon with a title beside it that sizes itself. The icon column is 32
 * points, the title starts at x 37 and wraps within 240 points, and the box is 5 points wider than
 * the title's end. A tap toggles the box only when it is enabled and has a delegate, and reports
 * the new state through checkView. setChecked changes the state silently, and the icon follows at
 * the next layout. The radio form and a smaller icon are checked at the end.
 */
#include "Common/QZCheckBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/TextMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;

class CheckBox : public ui::testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    auto& images = ui::ImageBundle::shared();
    // Registered at 20 x 20, so the box has images to show.
    for (const char* name : {"com_kit_checkbox_uncheck", "com_kit_checkbox_partcheck",
                             "com_kit_radiobox_default", "com_kit_radiobox_radioed"})
      images.registerImage(name, {20, 20});
  }
  std::shared_ptr<QZCheckBox> placed(const std::string& title, ui::Point at = {40, 100}) {
    auto box = QZCheckBox::initWithTitle(title);
    rootView()->addSubview(box);
    // Moves the box while keeping the size it gave itself.
    box->setFrame({at.x, at.y, box->width(), box->height()});
    driver.settle();
    return box;
  }
  // Hears every toggle.
  std::shared_ptr<QZCheckBoxDelegate> listener() {
    auto heard = std::make_shared<QZCheckBoxDelegate>();
    // Records each reported state in order, for the ElementsAre checks.
    heard->checkView = [this](QZCheckBox&, bool checked) { toggles.push_back(checked); };
    return heard;
  }
  std::vector<bool> toggles;
};

struct TitleCase {
  std::string title;
  double height;
};

TEST_F(CheckBox, SizesItselfToItsTitle) {
  // Long enough to wrap within the 240-point title width.
  const std::string longTitle = "使用Korvo资产：优惠券、礼品卡和京豆一起抵扣本单应付金额，剩余部分在线支付";
  const ui::Font font = ui::Font::boldSystemFont(14);
  const TitleCase cases[] = {
      {"配送", 32},
      {longTitle, std::ceil(ui::TextMetrics::boundingSize(longTitle, font, {240, 1000}).height)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const auto box = QZCheckBox::initWithTitle(c.title);
    box->layoutIfNeeded();
    const auto label = box->titleLabel()->frame();
    EXPECT_EQ(box->frame().origin, (ui::Point{0, 0}));
    EXPECT_EQ(box->height(), c.height);
    EXPECT_EQ(label.origin.x, 37);
    EXPECT_LE(label.size.width, 240);
    // The width is 32 for the icon plus the title width plus a 5-point end margin.
    EXPECT_EQ(box->width(), 32 + label.size.width + 5);
    EXPECT_EQ(label.origin.y, (c.height - label.size.height) / 2) << "centred beside the icon";
    // The icon is centred vertically; for the 32-point case its top is 0.
    EXPECT_EQ(box->iconView()->top(), (c.height - 32) / 2);
  }
  EXPECT_GT(cases[1].height, 32) << "a long title wraps";
}

TEST_F(CheckBox, NewTitleMovesTheBoxBackToTheCorner) {
  const auto box = placed("配送", {100, 50});
  // A new title resizes the box and resets its origin to 0, 0.
  box->setTitle("自提");
  EXPECT_EQ(box->frame().origin, (ui::Point{0, 0}));
  EXPECT_EQ(box->title(), "自提");
}

TEST_F(CheckBox, SetCheckedShowsTheImageAtTheNextLayoutAndTellsNobody) {
  const auto box = placed("配送");
  box->delegate = listener();
  // The delegate is held weakly, so this strong reference keeps the listener alive for the test.
  auto heard = box->delegate.lock();
  box->setChecked(true);
  // Right after setChecked, the icon still shows the unchecked image.
  EXPECT_EQ(box->iconView()->image(), box->unCheckImg) << "until the next layout";
  box->layoutIfNeeded();
  EXPECT_EQ(box->iconView()->image(), box->checkImg);
  EXPECT_TRUE(toggles.empty());
}

TEST_F(CheckBox, TapTogglesOnlyAnEnabledBoxWithADelegate) {
  const auto box = placed("配送");
  ASSERT_TRUE(driver.tap(box)) << driver.lastError();
  // Without a delegate, the tap lands but the box stays unchecked.
  EXPECT_FALSE(box->checked()) << "nobody listens";

  const auto heard = listener();
  box->delegate = heard;
  ASSERT_TRUE(driver.tap(box));
  ASSERT_TRUE(driver.tap(box));
  EXPECT_THAT(toggles, ElementsAre(true, false));

  // A disabled box takes no touch: the tap says so and changes nothing.
  box->enabled = false;
  // The tap itself fails, and the driver's error names the reason.
  EXPECT_FALSE(driver.tap(box));
  EXPECT_NE(driver.lastError().find("takes no touch"), std::string::npos) << driver.lastError();
  EXPECT_FALSE(box->checked());
  EXPECT_EQ(toggles.size(), 2u);
}

TEST_F(CheckBox, RadioBoxUnselectsOnASecondTap) {
  const auto box = placed("货到付款");
  // After this the box uses the radio images, and a second tap still unselects it.
  box->transToRadio();
  const auto heard = listener();
  box->delegate = heard;
  ASSERT_TRUE(driver.tap(box));
  driver.settle();
  EXPECT_EQ(box->iconView()->image(), ui::Image::named("com_kit_radiobox_radioed"));
  ASSERT_TRUE(driver.tap(box));
  EXPECT_THAT(toggles, ElementsAre(true, false));
}

TEST_F(CheckBox, SmallerIconKeepsItsPlaceAndTheBoxItsFrame) {
  const auto box = placed("配送");
  const auto before = box->frame();
  const auto iconOrigin = box->iconView()->frame().origin;
  box->setCheckInonUpImg(ui::Image::named("com_kit_radiobox_default"),
                         ui::Image::named("com_kit_radiobox_radioed"), 20);
  EXPECT_EQ(box->iconView()->frame(), (ui::Rect{iconOrigin.x, iconOrigin.y, 20, 20}));
  EXPECT_EQ(box->frame(), before);
}

}  // namespace
}  // namespace mirevo
