#include "platform/ui/TextMetrics.h"

#include <gtest/gtest.h>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

TEST(TextMetrics, WidthsFollowTheCharacterClassAndTheFontSize) {
  struct Case {
    const char* text;
    double size;
    double width;
  } cases[] = {
      {"abc", 10, 15},          // narrow: half an em each
      {"请检查", 10, 30},        // wide: a whole em each
      {"￥12.50", 12, 12 + 5 * 6},  // full-width yen sign, narrow digits
      {"e\xCC\x81", 10, 5},     // a combining accent takes no room
      {"", 17, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TextMetrics::width(c.text, Font::systemFont(c.size)), c.width) << c.text;
  }
  EXPECT_DOUBLE_EQ(Font::systemFont(14).lineHeight(), 16.8);
}

TEST(TextMetrics, WordWrapBreaksBetweenWordsAndAroundWideCharacters) {
  const Font f = Font::systemFont(10);  // narrow 5, wide 10
  auto layout = TextMetrics::layout("hello world again", f, 50);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"hello", "world", "again"}));
  layout = TextMetrics::layout("您的订单已取消", f, 35);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"您的订", "单已取", "消"}));
  EXPECT_DOUBLE_EQ(layout.size.height, 36);
  // A word longer than the line is cut between characters.
  layout = TextMetrics::layout("abcdefghij", f, 20);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // Explicit line breaks make lines of their own, empty ones included.
  layout = TextMetrics::layout("a\n\nb", f, 100);
  EXPECT_EQ(layout.lines.size(), 3u);
}

TEST(TextMetrics, TruncationKeepsWhatFitsWithAnEllipsis) {
  const Font f = Font::systemFont(10);
  auto tail = TextMetrics::layout("abcdefghij", f, 30, LineBreakMode::TruncateTail, 1);
  EXPECT_EQ(tail.lines, (std::vector<std::string>{"abcde\xE2\x80\xA6"}));
  EXPECT_TRUE(tail.truncated);
  auto head = TextMetrics::layout("abcdefghij", f, 30, LineBreakMode::TruncateHead, 1);
  EXPECT_EQ(head.lines, (std::vector<std::string>{"\xE2\x80\xA6" "fghij"}));
  auto clip = TextMetrics::layout("abcdefghij", f, 30, LineBreakMode::Clip, 1);
  EXPECT_EQ(clip.lines, (std::vector<std::string>{"abcdef"}));
  // Two lines: the second carries the rest and is cut.
  auto two = TextMetrics::layout("aa bb cc dd", f, 20, LineBreakMode::TruncateTail, 2);
  EXPECT_EQ(two.lines, (std::vector<std::string>{"aa", "bb\xE2\x80\xA6"}));
}

TEST(TextMetrics, LabelSizeToFitRoundsUpAndWrapsOnlyWhenMultiLine) {
  auto label = std::make_shared<Label>(Rect{0, 0, 40, 10});
  label->setFont(Font::systemFont(12));
  label->setText("abcdefg");  // 7 x 6 = 42 wide, one line of 14.4
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, (Size{42, 15}));
  label->setNumberOfLines(0);
  label->setFrame({0, 0, 30, 10});
  label->setText("ab cd ef");
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, (Size{30, 29}));  // "ab cd" / "ef": two lines of 14.4
}

TEST(TextMetrics, AttributedRunsMeasureInTheirOwnFonts) {
  AttributedString s("abcd");
  TextAttributes big;
  big.font = Font::systemFont(20);
  s.addAttributes({2, 2}, big);
  const auto layout = TextMetrics::layout(s, Font::systemFont(10), 1000);
  EXPECT_DOUBLE_EQ(layout.size.width, 5 + 5 + 10 + 10);
  EXPECT_DOUBLE_EQ(layout.size.height, 24);
  EXPECT_EQ(s.rangeOf("cd"), (Range{2, 2}));
  EXPECT_EQ(s.attributesAt(0).font, std::nullopt);
}

TEST(AttributedString, LaterAttributesWinWhereRangesOverlap) {
  // A title whose advertising words also stand inside the name: the name's
  // colour, added later, covers them.
  auto label = std::make_shared<Label>();
  label->setTextColor(Color::blackColor());
  auto text = label->inheritingAttributes("苹果红苹果");
  TextAttributes red;
  red.foregroundColor = Color::rgb255(0xf4, 0x3d, 0x40);
  TextAttributes own;
  own.foregroundColor = label->textColor();
  text.addAttributes(text.rangeOf("苹果"), red);
  text.addAttributes(text.rangeOf("苹果红苹果"), own);
  label->setAttributedText(text);
  EXPECT_EQ(label->text(), "苹果红苹果");
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(label->attributedText()->attributesAt(i).foregroundColor, Color::blackColor());
  EXPECT_EQ(label->attributedText()->attributesAt(0).font, label->font());
}

}  // namespace
}  // namespace mirevo::ui
