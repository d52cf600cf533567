/*
 * Tests readXHTMLOutline, which gives a well-formed XHTML document's trimmed title and every
 * anchor with a non-empty href, in document order and with entities decoded. Any markup that fails
 * those checks gives an empty outline.
 */
#include "Common/XHTMLOutline.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

TEST(XHTMLOutline, ReadsTheTitleAndEveryLinkInDocumentOrder) {
  const auto outline = readXHTMLOutline(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title> 收银台 </title></head><body>"
      "<h1>收银台</h1><p>订单号: 1</p>"
      "<p><a href=\"/fenlo/web/confirm?token=a&amp;b\">确认支付</a></p>"
      "<p><a href=\"https://r.test/failure\">取消支付</a></p>"
      "<div><a name=\"top\">no address</a><a href=\"\">empty</a><span><a href=\"x\">深处</a></span></div>"
      "</body></html>");
  // The spaces around the title text are trimmed.
  EXPECT_EQ(outline.title, "收银台");
  // The anchor with only a name and the one with an empty href are left out. The anchor nested in
  // a span still counts, and &amp; is decoded to &.
  EXPECT_EQ(outline.links, (std::vector<ui::WebLink>{{"确认支付", "/fenlo/web/confirm?token=a&b"},
                                                     {"取消支付", "https://r.test/failure"},
                                                     {"深处", "x"}}));
}

TEST(XHTMLOutline, MarkupThatIsNotAnXhtmlDocumentOutlinesAsNothing) {
  // Covers empty text, HTML that is not well-formed XML, a root other than html, markup without
  // links and plain text.
  for (const char* markup : {"", "<html><body><a href=x>open</body>", "<page><a href=\"x\">y</a></page>",
                             "<html>text only</html>", "not markup at all"}) {
    const auto outline = readXHTMLOutline(markup);
    EXPECT_TRUE(outline.title.empty()) << markup;
    EXPECT_TRUE(outline.links.empty()) << markup;
  }
}

}  // namespace
}  // namespace mirevo
