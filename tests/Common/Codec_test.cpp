#include <gtest/gtest.h>

#include <optional>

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

TEST(Base64, DecodingRequiresThePaddingAndNothingOutsideTheAlphabet) {
  EXPECT_EQ(codec::base64Decode("aGk="), asBytes("hi"));
  EXPECT_EQ(codec::base64Decode("aGk"), std::nullopt) << "padding is required";
  EXPECT_EQ(codec::base64Decode("a=Gk"), std::nullopt);
}

}  // namespace
}  // namespace mirevo
