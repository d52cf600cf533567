/*
 * Checks that attributedStringFromMarkup turns markup into plain text and decodes entities. Known
 * tags style runs of text on top of base attributes. Unknown tags and comments are dropped, and
 * text that is not a valid tag or entity is kept as written. MarkupLabel keeps the markup it was
 * given but shows and dumps only the plain text, using its font and text colour as the base.
 */
#include "platform/ui/MarkupLabel.h"

#include <gtest/gtest.h>

#include "platform/ui/ViewDumper.h"

namespace mirevo::ui {
namespace {

// This is the same colour the markup writes as '#f43d40'.
const Color kRed = Color::rgb255(0xf4, 0x3d, 0x40);

TEST(Markup, TheTextIsWhatTheMarkupShows) {
  // Each pair gives markup and its expected plain text. Numeric references to zero, a surrogate or
  // a point past U+10FFFF, unknown entity names and a bare ampersand all stay literal.
  const std::pair<const char*, const char*> cases[] = {
      {"红富士<font color='#f43d40'>苹果</font> 1kg", "红富士苹果 1kg"},
      {"<b>加粗</b>与<u>下划线</u>", "加粗与下划线"},
      {"一<br>二<br/>三", "一\n二\n三"},
      {"&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;&nbsp;z", "<b> & \"x\" 'y' z"},
      {"&#20013;&#x6587;", "中文"},
      {"&#0; &#xD800; &#x110000; &unknown; &", "&#0; &#xD800; &#x110000; &unknown; &"},
      {"a < b > c", "a < b > c"},
      {"<unclosed", "<unclosed"},
      {"1 <2 and 3> 4", "1 <2 and 3> 4"},
      {"<p>段</p><span class=\"x\">落</span>", "段落"},
      {"<!-- note -->text", "text"},
      {"</b>stray close", "stray close"},
      {"", ""},
  };
  // Streaming the markup names the failing case.
  for (const auto& [markup, text] : cases) EXPECT_EQ(attributedStringFromMarkup(markup).string(), text) << markup;
}

TEST(Markup, TagsStyleTheirRunsOverTheBase) {
  TextAttributes base;
  base.font = Font::systemFont(13);
  base.foregroundColor = Color::grayColor();
  const auto styled = attributedStringFromMarkup(
      "ab<font color=\"#f43d40\" size=\"20\">cd<b>ef</b>gh</font>ij<font color=#F00>k</font><s>l</s>", base);
  ASSERT_EQ(styled.string(), "abcdefghijkl");
  EXPECT_EQ(styled.attributesAt(0), base);
  EXPECT_EQ(styled.attributesAt(2).foregroundColor, kRed);
  EXPECT_EQ(styled.attributesAt(2).font, Font::systemFont(20));
  EXPECT_EQ(styled.attributesAt(4).font, Font::boldSystemFont(20)) << "bold keeps the enclosing size";
  EXPECT_EQ(styled.attributesAt(4).foregroundColor, kRed);
  EXPECT_EQ(styled.attributesAt(6).font, Font::systemFont(20));
  EXPECT_EQ(styled.attributesAt(8), base);
  EXPECT_EQ(styled.attributesAt(10).foregroundColor, Color::rgb255(255, 0, 0));
  EXPECT_EQ(styled.attributesAt(11).strikethroughStyle, 1);
}

TEST(Markup, AClosingTagEndsTheTagsOpenedInsideItAndBadValuesAreIgnored) {
  // A colour name and a non-numeric size are both ignored, so "d" keeps the default attributes.
  const auto styled = attributedStringFromMarkup("<u>a<b>b</u>c<font color='red' size='x'>d</font>");
  ASSERT_EQ(styled.string(), "abcd");
  EXPECT_EQ(styled.attributesAt(1).underlineStyle, 1);
  EXPECT_TRUE(styled.attributesAt(1).font->bold);
  EXPECT_EQ(styled.attributesAt(2), TextAttributes{}) << "</u> closed the <b> inside it too";
  EXPECT_EQ(styled.attributesAt(3), TextAttributes{}) << "a colour name and a size that is no number";
}

TEST(Markup, TheLabelShowsAndDumpsThePlainText) {
  auto label = std::make_shared<MarkupLabel>(Rect{0, 0, 200, 30});
  label->setFont(Font::systemFont(13));
  label->setTextColor(Color::blackColor());
  label->setMarkup("新鲜<font color='#f43d40'>牛奶</font>");
  EXPECT_EQ(label->markup(), "新鲜<font color='#f43d40'>牛奶</font>");
  EXPECT_EQ(label->text(), "新鲜牛奶");
  EXPECT_EQ(label->displayedText(), "新鲜牛奶");
  ASSERT_TRUE(label->attributedText());
  // The label's font and text colour form the base. The font tag changes only the colour, so index
  // 2 keeps the 13-point font.
  EXPECT_EQ(label->attributedText()->attributesAt(0).font, Font::systemFont(13));
  EXPECT_EQ(label->attributedText()->attributesAt(2).foregroundColor, kRed);
  EXPECT_EQ(label->attributedText()->attributesAt(2).font, Font::systemFont(13));
  const std::string dump = ViewDumper::dump(*label);
  EXPECT_NE(dump.find("新鲜牛奶"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("<font"), std::string::npos) << dump;
}

}  // namespace
}  // namespace mirevo::ui
