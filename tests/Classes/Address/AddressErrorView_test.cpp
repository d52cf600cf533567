/*
 * Tests the placeholder view with a picture above a message: a new view shows the default picture
 * and message, each setter replaces its part, and the picture takes a centred 100-point square
 * only when its name changes.
 */
#include "Classes/Address/AddressErrorView.h"

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"

namespace mirevo::testing {
namespace {

class AddressErrorViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::main().setForTesting({320, 568}, 2); }
};

TEST_F(AddressErrorViewTest, ANewPlaceholderShowsTheDefaultMessageAndPicture) {
  AddressErrorView view({0, 0, 320, 500});
  EXPECT_EQ(view.messageLabel()->text(), AddressErrorView::kDefaultMessage);
  EXPECT_EQ(view.errorImgView()->image()->name(),
            ui::Image::named(AddressErrorView::kDefaultImage).name());
  // Centred in the 320-point width: 160 minus half of 238 gives x 41.
  EXPECT_EQ(view.errorImgView()->frame(), (ui::Rect{160 - 119, 46, 238, 153}));
  EXPECT_DOUBLE_EQ(view.messageLabel()->frame().minY(), 251);
  EXPECT_FALSE(view.errorText());
  EXPECT_FALSE(view.imgStr());
}

TEST_F(AddressErrorViewTest, MessagesReplaceTheDefault) {
  AddressErrorView view({0, 0, 320, 500});
  view.setErrorText(std::nullopt);
  EXPECT_EQ(view.messageLabel()->text(), "") << "no message clears the default";
  view.setErrorText("没有相关商品");
  EXPECT_EQ(view.messageLabel()->text(), "没有相关商品");
  EXPECT_EQ(view.errorText(), "没有相关商品");
}

TEST_F(AddressErrorViewTest, ANewPictureIsASmallSquareAboveTheMessage) {
  AddressErrorView view({0, 0, 320, 500});
  view.setImgStr(std::nullopt);
  // The square is centred too (160 − 50 = 110) and ends at y 250, which places the message at 251.
  EXPECT_EQ(view.errorImgView()->frame(), (ui::Rect{110, 150, 100, 100}));
  EXPECT_FALSE(view.errorImgView()->image()) << "no name, no image";
  view.setImgStr("no_search_result");
  EXPECT_EQ(view.imgStr(), "no_search_result");
  // Moving the frame by hand shows whether setting the same name again lays the picture out anew.
  view.errorImgView()->setFrame({0, 0, 10, 10});
  view.setImgStr("no_search_result");
  EXPECT_EQ(view.errorImgView()->frame(), (ui::Rect{0, 0, 10, 10}))
      << "the same name changes nothing";
  EXPECT_DOUBLE_EQ(view.messageLabel()->frame().minY(), 251)
      << "the message stays, just under the picture's 250";
}

}  // namespace
}  // namespace mirevo::testing
