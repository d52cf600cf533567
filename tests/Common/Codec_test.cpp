/*
 * Checks the codec helpers: UTF-8 validation and byte-wise repair, cutting UTF-8 text to a number
 * of UTF-16 units, and strict Base64 decoding. Each check pairs a fixed input with its expected
 * output.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Common/codec/Base64.h"
#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

TEST(Utf8, ValidityAndRepair) {
  EXPECT_TRUE(codec::isValidUtf8("plain 中文 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(codec::isValidUtf8("\xC0\xAF"));      // overlong "/"
  EXPECT_FALSE(codec::isValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(codec::isValidUtf8("\xE4\xB8"));      // cut short
  EXPECT_EQ(codec::makeValidUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  // Each byte of a broken sequence is replaced on its own; whole ones stay.
  EXPECT_EQ(codec::makeValidUtf8("\xE4\xB8" "中\xF0\x9F\x98\x80"),
            "\xEF\xBF\xBD\xEF\xBF\xBD" "中\xF0\x9F\x98\x80");
}

// Code points count one unit each, or two for those that need a pair, and a cut never splits a
// pair. "a" plus an emoji is three units, so asking for 2 keeps only "a".
TEST(Utf8, PrefixOfUtf16UnitsCutsBetweenCodePointsOnly) {
  struct Case {
    const char* name;
    std::string text;
    size_t units;
    std::string expected;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two units
  const Case cases[] = {
      {"shorter text whole", "abc", 5, "abc"},
      {"exact length whole", "abc", 3, "abc"},
      {"ASCII cut", "abcdef", 4, "abcd"},
      {"CJK counts one unit each", "订单列表", 3, "订单列"},
      {"pair that fits", "a" + emoji, 3, "a" + emoji},
      {"pair that would be split is left out", "a" + emoji + "b", 2, "a"},
      {"pair at the very start", emoji, 1, ""},
      {"malformed byte counts one unit", "a\xFF" "b", 2, "a\xFF"},
      {"nothing wanted", "abc", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codec::prefixOfUtf16Units(c.text, c.units), c.expected);
  }
}

// Decoding gives bytes or nothing: missing padding and an "=" before the data both fail.
TEST(Base64, DecodingRequiresThePaddingAndNothingOutsideTheAlphabet) {
  EXPECT_EQ(codec::base64Decode("aGk="), asBytes("hi"));
  EXPECT_EQ(codec::base64Decode("aGk"), std::nullopt) << "padding is required";
  EXPECT_EQ(codec::base64Decode("a=Gk"), std::nullopt);
}

}  // namespace
}  // namespace mirevo
