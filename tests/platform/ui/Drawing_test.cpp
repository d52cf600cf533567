/*
 * Draws a struck-through label and a one-colour image, and checks what is recorded. After the
 * driver settles, the label's layer holds its drawing as a list of ops in the order they were
 * drawn, and that list is redone when the text changes. An image context filled with one colour
 * gives an image equal to Image::withColor of that colour.
 */
#include "platform/ui/GraphicsContext.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// A label that strikes its text through, drawing the line first.
class StruckLabel : public Label {
 public:
  using Label::Label;
  void drawRect(const Rect& rect) override {
    auto* ctx = GraphicsContext::current();
    // Saving and restoring around the line keeps its fill colour from reaching Label::drawRect,
    // and drawing it first makes it ops[0].
    ctx->saveGState();
    ctx->setFillColor(textColor());
    ctx->fillRect({0, rect.height() / 2, TextMetrics::width(text(), font()), 1});
    ctx->restoreGState();
    Label::drawRect(rect);
  }
};

class DrawingTest : public testing::UiTest {};

TEST_F(DrawingTest, AViewsDrawingIsRecordedInTheDisplayPassAndRedoneWhenAsked) {
  auto label = std::make_shared<StruckLabel>(Rect{0, 100, 100, 20});
  label->setFont(Font::systemFont(14));
  label->setText("￥12.50");
  rootView()->addSubview(label);
  driver.settle();
  auto drawing = label->layer().drawing();
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->ops.size(), 2u);
  EXPECT_EQ(drawing->ops[0].kind, DrawOp::Kind::FillRect);
  // The line sits at half the 20-point height, y 10, as wide as the text measures: 14 + 5 × 7 =
  // 49.
  EXPECT_EQ(drawing->ops[0].rect, (Rect{0, 10, 14 + 5 * 7, 1}));
  EXPECT_EQ(drawing->ops[1].kind, DrawOp::Kind::Text);
  EXPECT_EQ(drawing->ops[1].text, "￥12.50");
  label->setText("暂无报价");
  driver.settle();
  EXPECT_EQ(label->layer().drawing()->ops[1].text, "暂无报价");
}

TEST(GraphicsContext, ImageContextFilledWithOneColourGivesThatColoursImage) {
  GraphicsContext::beginImageContext({1, 1}, false, 1);
  GraphicsContext::current()->setFillColor(Color::rgb255(138, 58, 82));
  GraphicsContext::current()->fillRect({0, 0, 1, 1});
  const Image image = GraphicsContext::imageFromCurrentImageContext();
  GraphicsContext::endImageContext();
  EXPECT_EQ(image, Image::withColor(Color::rgb255(138, 58, 82)));
  EXPECT_EQ(image.scale(), 1);
  EXPECT_EQ(GraphicsContext::current(), nullptr);
}

}  // namespace
}  // namespace mirevo::ui
