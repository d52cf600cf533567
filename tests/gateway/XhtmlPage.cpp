/*
 * Builds the XHTML pages the loopback hosts serve, escaping the characters that would end an
 * element or a double-quoted attribute.
 */
#include "tests/gateway/XhtmlPage.h"

namespace mirevo::testing {

// Single quotes pass through unchanged, so attributes built from the output must use double
// quotes, as xhtmlLink does.
std::string escapeXml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

Reply xhtmlPage(const std::string& title, const std::string& body, int status) {
  // `body` goes in as given; only the title is escaped, once for the title element and once for
  // the heading.
  Reply reply = Reply::text(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>" +
          escapeXml(title) + "</title></head><body><h1>" + escapeXml(title) + "</h1>" + body +
          "</body></html>",
      status);
  reply.contentType = "application/xhtml+xml; charset=utf-8";
  return reply;
}

std::string xhtmlLink(const std::string& href, const std::string& text) {
  return "<p><a href=\"" + escapeXml(href) + "\">" + escapeXml(text) + "</a></p>";
}

}  // namespace mirevo::testing
