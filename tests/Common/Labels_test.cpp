// The shared labels: the old-price strike-through, the ware title with its
// red advertising words, and the catalogue tag's size and tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/GroupTagView.h"
#include "Common/QZWareTitleLabel.h"
#include "Common/STLabel.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/GraphicsContext.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ui::DrawOp;
using ui::Rect;

// value() throws if colorWithHex cannot read the text, so a bad colour constant stops the test at
// once.
ui::Color hex(const char* text) { return UIColorQZCategory::colorWithHex(text).value(); }

TEST(STLabel, TheLineIsDrawnUnderTheTextAcrossItsOneLineWidth) {
  struct Case {
    const char* name;
    bool on;
    std::optional<ui::Color> lineColor;
    std::optional<ui::Color> drawn;  // the line's colour; none: no line
  };
  const ui::Color grey = ui::Color::grayColor();
  const ui::Color blue = ui::Color::rgb255(0, 0, 255);
  const Case cases[] = {
      {"own colour", true, blue, blue},
      {"text colour without one", true, std::nullopt, grey},
      {"off", false, blue, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a fresh label, so no line colour or flag carries over from the one before.
    auto label = std::make_shared<STLabel>(Rect{30, 5, 100, 20});
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(grey);
    label->setText("￥12.50");  // 42 points wide in 12 points
    label->setLineColor(c.lineColor);
    label->setIsStrikeThrough(c.on);
    label->displayIfNeeded();
    ASSERT_TRUE(label->layer().drawing());
    // The label's drawing is recorded as a list of operations; the strike-through is its only
    // FillRect, and the text op must follow it.
    const auto& ops = label->layer().drawing()->ops;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().kind, DrawOp::Kind::Text) << "the text is drawn last, over the line";
    std::vector<DrawOp> lines;
    for (const auto& op : ops) {
      if (op.kind == DrawOp::Kind::FillRect) lines.push_back(op);
    }
    if (!c.drawn) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    // In the label's own coordinates the line starts at x 0, sits at y 10, half the 20-point
    // height, and runs the 42-point width of the one text line, one point thick.
    EXPECT_EQ(lines[0].rect, (Rect{0, 10, 42, 1}));
    EXPECT_EQ(lines[0].color, c.drawn);
  }
}

// Each character's colour in a ware title: 'n' the label's own, 'r' the
// advertising red, '?' anything else.
std::string colourMarks(const ui::Label& label, const ui::Color& own) {
  std::string marks;
  const auto& text = label.attributedText();
  // A missing attributed text gives a string that cannot equal any case's marks, so the comparison
  // fails instead of reading null.
  if (!text) return "no attributed text";
  for (size_t i = 0; i < text->length(); ++i) {
    const auto colour = text->attributesAt(i).foregroundColor;
    // The red is parsed from kAdWordsColor for each character, the same hex the title label is
    // checked against.
    marks += colour == own ? 'n' : colour == hex(QZWareTitleLabel::kAdWordsColor) ? 'r' : '?';
  }
  return marks;
}

TEST(QZWareTitleLabel, AdvertisingWordsShowRedUnlessTheyFirstOccurInsideTheName) {
  struct Case {
    const char* name;
    const char* adWords;
    const char* text;
    const char* marks;
  };
  // The title is the name followed by the advertising words; only the words are recoloured, and an
  // empty part adds no characters.
  const Case cases[] = {
      {"红富士苹果", "限时特价", "红富士苹果限时特价", "nnnnnrrrr"},
      {"红富士苹果", "", "红富士苹果", "nnnnn"},
      {"", "限时特价", "限时特价", "rrrr"},
      // The words' first occurrence lies inside the name, whose colour then
      // covers it; the words after the name keep the label's colour.
      {"特价苹果", "特价", "特价苹果特价", "nnnnnn"},
  };
  const ui::Color own = ui::Color::darkGrayColor();
  const ui::Font font = ui::Font::systemFont(13);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto label = QZWareTitleLabel::titleLabel();
    label->setTextColor(own);
    label->setFont(font);
    label->setTextWithWareName(c.name, c.adWords);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(colourMarks(*label, own), c.marks);
    ASSERT_TRUE(label->attributedText());
    // Colouring must not touch the font: every character keeps the one set on the label.
    for (size_t i = 0; i < label->attributedText()->length(); ++i) {
      EXPECT_EQ(label->attributedText()->attributesAt(i).font, font) << i;
    }
  }
}

class GroupTag : public ui::testing::UiTest {
 protected:
  // Records each tapped text in order.
  struct TagListener : GroupTagViewDelegate {
    std::vector<std::string> taps;
    void tagTapEvents(const std::string& text) override { taps.push_back(text); }
  };
};

TEST_F(GroupTag, TheTagIsItsTextPlusTwelvePointsWideInAViewFivePointsWider) {
  struct Case {
    const char* text;
    double labelWidth;
  };
  // Twelve points a wide character, six a narrow one, in 12 points.
  const Case cases[] = {{"特价", 36}, {"满100减20", 66}, {"", 12}};
  const ui::Color red = ui::Color::rgb255(200, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Worked case: 满100减20 has two wide and five narrow characters, 24+30=54, plus 12 gives the
    // 66-point label and a 71-point view; empty text still gets 12.
    auto tag = GroupTagView::initWithText(c.text, red);
    EXPECT_EQ(tag->label()->frame(), (Rect{0, 0, c.labelWidth, 20}));
    EXPECT_EQ(tag->frame(), (Rect{0, 0, c.labelWidth + 5, 20}));
    EXPECT_EQ(tag->label()->text(), c.text);
    EXPECT_EQ(tag->label()->textColor(), red);
    EXPECT_EQ(tag->label()->layer().borderColor, ui::Color::whiteColor());
    EXPECT_EQ(tag->label()->layer().borderWidth, 0.5);
    EXPECT_EQ(tag->label()->layer().cornerRadius, 5);
    EXPECT_EQ(tag->subviews().back(), tag->label()) << "the label lies over the background";
  }
}

TEST_F(GroupTag, ATapHandsTheTextToTheDelegateWhenThereIsOne) {
  auto listener = std::make_shared<TagListener>();
  auto tag = GroupTagView::initWithText("新鲜水果", ui::Color::blackColor());
  tag->setFrame({40, 100, tag->width(), tag->height()});
  rootView()->addSubview(tag);
  // The first tap comes before any delegate is set and must still succeed; only the second tap,
  // after the listener is attached, is recorded.
  ASSERT_TRUE(driver.tap(tag->label())) << "no delegate: nothing to tell, " << driver.lastError();
  tag->delegate = listener;
  ASSERT_TRUE(driver.tap(tag->label())) << driver.lastError();
  EXPECT_EQ(listener->taps, (std::vector<std::string>{"新鲜水果"}));
}

}  // namespace
}  // namespace mirevo
