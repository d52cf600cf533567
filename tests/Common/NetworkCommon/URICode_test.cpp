/*
 * Checks the URICode helpers with input and output tables. Component escaping keeps letters,
 * digits and -._~ and percent-encodes every other byte in upper-case hex. Unescaping accepts
 * either case and leaves a malformed escape as written. HTML escaping writes five entities, with a
 * space becoming &nbsp;. HTML unescaping follows its own table in a single pass. Round-trip tests
 * tie each escape to its unescape.
 */
#include <gtest/gtest.h>

#include "Common/NetworkCommon/URICode.h"

namespace mirevo {
namespace {

struct Pair {
  std::string in;
  std::string out;
};

TEST(URICode, EscapeURIComponentKeepsOnlyLettersDigitsAndFourMarks) {
  const Pair cases[] = {
      {"", ""},
      {"a b&c=d/é", "a%20b%26c%3Dd%2F%C3%A9"},
      {"-._~", "-._~"},
      {"!*'()", "%21%2A%27%28%29"},
      {";:@&=+$,/?%#[]", "%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
      {"{\"a\":1}", "%7B%22a%22%3A1%7D"},
      {"北", "%E5%8C%97"},
      {std::string("\0\x7f", 2), "%00%7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(URICode::escapeURIComponent(c.in), c.out) << c.in;
}

TEST(URICode, UnescapeURIComponentDecodesEscapesOfEitherCase) {
  const Pair cases[] = {
      {"", ""},
      {"a%20b%2Fc", "a b/c"},
      {"%4a%4A", "JJ"},
      {"a+b", "a+b"},
      {"%E5%8C%97", "北"},
      // a "%" without two hexadecimal digits stays as written, and nothing
      // past the end of the text is read
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
  };
  for (const auto& c : cases) EXPECT_EQ(URICode::unescapeURIComponent(c.in), c.out) << c.in;
}

TEST(URICode, EscapeAndUnescapeRoundTripAnyText) {
  const std::string texts[] = {"", "a b&c=d/é", "100% 北京 ~!*'()", std::string("\0\xff\x80", 3)};
  // The last text holds bytes that are not valid UTF-8, so the pair has to work byte by byte.
  for (const auto& t : texts) EXPECT_EQ(URICode::unescapeURIComponent(URICode::escapeURIComponent(t)), t);
}

TEST(URICode, EscapeHTMLWritesTheFiveEntities) {
  const Pair cases[] = {
      {"", ""},
      {"a<b & c>d", "a&lt;b&nbsp;&amp;&nbsp;c&gt;d"},
      {"\"q\"", "&quot;q&quot;"},
      {"it's é", "it's&nbsp;é"},
  };
  for (const auto& c : cases) EXPECT_EQ(URICode::escapeHTML(c.in), c.out) << c.in;
}

TEST(URICode, UnescapeHTMLDecodesInOnePassWithItsOwnRules) {
  // Each entity is replaced once, so "&amp;lt;" gives "&lt;" rather than "<". Names match in lower
  // case only. A numeric entity maps through the unescaper's own table: other numbers of up to
  // four digits, and an empty one, become a space, while five digits or a hex form stay as
  // written.
  const Pair cases[] = {
      {"", ""},
      {"R&D", "R&D"},
      {"a&b&c", "a&b&c"},
      {"&copy;", "&copy;"},
      {"&#65;", " "},
      {"&#133;", "..."},
      {"x;y", "x;y"},
      {"&abcdefgh;", "&abcdefgh;"},
      {"&amp;lt;", "&lt;"},
      {"&lt;b&gt;", "<b>"},
      {"&nbsp;&quot;", " \""},
      {"&AMP;", "&AMP;"},
      {"&#123;&#125;&#146;&#147;&#148;&#151;", "{}'\"\"-"},
      {"&#;", " "},
      {"&#0;", " "},
      {"&#x41;", "&#x41;"},
      {"&#1234;", " "},
      {"&#12345;", "&#12345;"},
      {"&&amp;", "&&"},
      {"tail&am", "tail&am"},
      {"&中;", "&中;"},
  };
  for (const auto& c : cases) EXPECT_EQ(URICode::unescapeHTML(c.in), c.out) << c.in;
}

TEST(URICode, UnescapeHTMLUndoesEscapeHTMLForAsciiTexts) {
  std::string all;
  // Every ASCII character except NUL, so each of the five entities is produced at least once.
  for (int c = 1; c < 128; ++c) all.push_back(static_cast<char>(c));
  for (const std::string& t : {all, std::string("&start"), std::string("mid&dle;"), std::string("&#65;")}) {
    EXPECT_EQ(URICode::unescapeHTML(URICode::escapeHTML(t)), t);
  }
}

}  // namespace
}  // namespace mirevo
