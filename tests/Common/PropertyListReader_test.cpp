/*
 * Tests PropertyListReader::read, which turns plist XML into Json. The first table maps each value
 * kind it reads to the expected Json, keeping dictionary key order. The second lists inputs it
 * refuses. Each refusal carries a code in the reader's own error domain, or code 0 where the XML
 * parser's error comes through instead.
 */
#include "Common/PropertyListReader.h"

#include <gtest/gtest.h>

#include <string>

namespace mirevo {
namespace {

// Wraps a body in the XML declaration and plist root, so each case shows only its value.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyListReader, ReadsEveryKindOfValueItKnows) {
  // The cases include an integer above 2^53, which a double could not hold exactly, and a dict
  // whose keys are out of alphabetical order and must stay that way.
  const struct {
    const char* body;
    const char* json;
  } cases[] = {
      {"<string> 新鲜 </string>", R"("新鲜")"},
      {"<string/>", R"("")"},
      {"<integer>-42</integer>", "-42"},
      {"<integer>9007199254740993</integer>", "9007199254740993"},
      {"<real>2.5</real>", "2.5"},
      {"<true/>", "true"},
      {"<false/>", "false"},
      {"<array/>", "[]"},
      {"<array><string>a</string></array>", R"(["a"])"},
      {"<array><string>a</string><string>b</string><string>c</string></array>", R"(["a","b","c"])"},
      {"<array><array><string>p1</string><string>p2</string></array><array><string>t1</string></array></array>",
       R"([["p1","p2"],["t1"]])"},
      {"<dict><key>b</key><integer>2</integer><key>a</key><integer>1</integer></dict>", R"({"b":2,"a":1})"},
      {"<dict/>", "{}"},
  };
  for (const auto& c : cases) {
    const auto read = PropertyListReader::read(plist(c.body));
    ASSERT_TRUE(read) << c.body << ": " << read.error().message;
    EXPECT_EQ(*read, Json::parse(c.json)) << c.body;
  }
}

TEST(PropertyListReader, RefusesWhatItCannotReadFaithfully) {
  // Codes in this table: 1 for a missing, empty or doubled root; 2 for an unknown tag or element
  // content; 3 for mixed kinds in one array or dict; 4 for a number that is not whole text or does
  // not fit; 5 for a key without a value.
  const struct {
    std::string text;
    int code;  // 0: the XML reader's own error
  } cases[] = {
      {"<plist><array>", 0},
      {"", 0},
      {"<list><string>a</string></list>", 1},
      {plist(""), 1},
      {plist("<string>a</string><string>b</string>"), 1},
      {plist("<date>2014-01-01T00:00:00Z</date>"), 2},
      {plist("<array><unknown/></array>"), 2},
      {plist("<string><b>bold</b></string>"), 2},
      // Grouped by name, a mixed list would come back reordered.
      {plist("<array><string>a</string><integer>1</integer><string>b</string></array>"), 3},
      {plist("<dict><key>a</key><string>x</string><key>b</key><integer>1</integer></dict>"), 3},
      {plist("<integer>12abc</integer>"), 4},
      {plist("<integer></integer>"), 4},
      {plist("<integer>99999999999999999999999</integer>"), 4},
      {plist("<real>one</real>"), 4},
      {plist("<dict><key>a</key><key>b</key><string>x</string></dict>"), 5},
  };
  for (const auto& c : cases) {
    const auto read = PropertyListReader::read(c.text);
    ASSERT_FALSE(read) << c.text;
    if (c.code == 0) {
      EXPECT_NE(read.error().domain, kPropertyListReaderErrorDomain) << c.text;
    } else {
      EXPECT_EQ(read.error().domain, kPropertyListReaderErrorDomain) << c.text;
      EXPECT_EQ(read.error().code, c.code) << c.text << ": " << read.error().message;
    }
    // Every failure, whichever domain it comes from, carries a message.
    EXPECT_FALSE(read.error().message.empty());
  }
}

}  // namespace
}  // namespace mirevo
