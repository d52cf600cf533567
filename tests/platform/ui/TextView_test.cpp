/*
 * Checks that a TextView's content size follows its font, text and width, and that a return key
 * typed into it passes through its delegate's text-change hook. The delegate here ends editing on
 * that key without inserting the newline.
 */
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class TextViewTest : public testing::UiTest {};

class ReturnEndsEditing : public TextViewDelegate {
 public:
  // Returning false for a lone newline keeps it out of the text after resigning; nullopt for
  // anything else leaves the choice to the text view.
  std::optional<bool> shouldChangeTextInRange(TextView& v, Range, const std::string& s) override {
    if (s == "\n") {
      v.resignFirstResponder();
      return false;
    }
    return std::nullopt;
  }
};

TEST_F(TextViewTest, GrowsWithItsTextAndReturnGoesThroughTheDelegate) {
  auto tv = std::make_shared<TextView>(Rect{0, 200, 80, 50});
  tv->setFont(Font::systemFont(10));
  tv->setPlaceholder("请输入对商品的特殊要求");
  rootView()->addSubview(tv);
  auto d = std::make_shared<ReturnEndsEditing>();
  tv->setDelegate(d);
  // The placeholder can be found by its text while the view holds no text.
  EXPECT_TRUE(driver.findByText("请输入对商品的特殊要求"));
  ASSERT_TRUE(driver.type(tv, "one two three four"));
  driver.settle();
  // 70 points of line: "one two three" / "four": two lines of 12, and 16 of insets.
  EXPECT_EQ(tv->contentSize(), (Size{80, 40}));
  // The delegate refuses the newline, so editing ends and the text stays as it was typed.
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_FALSE(tv->isEditing());
  EXPECT_EQ(tv->text(), "one two three four");
}

TEST_F(TextViewTest, ContentHeightFollowsTheFontAndTheWidth) {
  auto tv = std::make_shared<TextView>(Rect{0, 200, 80, 50});
  tv->setFont(Font::systemFont(10));
  tv->setText("one two three four");
  rootView()->addSubview(tv);
  driver.settle();
  EXPECT_EQ(tv->contentSize(), (Size{80, 40}));  // "one two three" / "four"
  tv->setFont(Font::systemFont(20));
  driver.settle();
  EXPECT_EQ(tv->contentSize(), (Size{80, 88}));  // "one two" / "three" / "four": lines of 24
  tv->setFrame({0, 200, 330, 50});
  driver.settle();
  EXPECT_EQ(tv->contentSize(), (Size{330, 40}));  // all on one line
}

}  // namespace
}  // namespace mirevo::ui
