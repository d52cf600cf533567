/*
 * Tests the colour helpers. They parse hex text into a colour under two different length rules,
 * read hue, saturation and value from a colour and build a colour back from those three. They also
 * derive lighter, darker, hue-shifted and re-alpha'd colours. Each test builds its inputs inline
 * and checks exact or near-exact channel values, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {
namespace {

using C = UIColorQZCategory;

// Turns a 0–255 byte into the 0–1 float that a parsed hex pair should give, e.g. 198 becomes
// 198/255, about 0.776.
float channel(int v) { return static_cast<float>(v) / 255.0f; }

TEST(UIColorQZCategory, HexTextsFollowTheirOwnLengthRules) {
  struct Case {
    const char* text;
    bool withHex;           // colorWithHex: 7 or more characters, first skipped
    bool fromHexString;     // slot 41: exactly 6, or 7 with the first skipped
  };
  const Case cases[] = {
      {"#c64e7f", true, true}, {"c64e7f", false, true},   {"", false, false},
      {"#FFFFFF80", true, false}, {"xc64e7f", true, true}, {"#c64e7", false, false},
      {"686868", false, true},
      // Lengths count characters, not bytes: a wide first character is one.
      {"\uFF03c64e7f", true, true}, {"\U0001F3A8c64e7f", true, true}, {"\uFF03c64e7", false, false},
      {"\u00E9c64e7", false, false},
  };
  // Both parsers read the same text, so one table shows where their rules part: "#FFFFFF80" passes
  // colorWithHex (at least 7 characters) but fails colorFromHexString (neither 6 nor 7).
  for (const auto& c : cases) {
    EXPECT_EQ(C::colorWithHex(c.text).has_value(), c.withHex) << c.text;
    EXPECT_EQ(commonUtilityTable.colorFromHexString(c.text).has_value(), c.fromHexString) << c.text;
  }
}

TEST(UIColorQZCategory, HexPairsAreRedGreenBlueOverTwoHundredFiftyFive) {
  const auto color = C::colorWithHex("#c64e7f");
  ASSERT_TRUE(color);
  // "c6", "4e" and "7f" read as base-16 pairs give 198, 78 and 127, each divided by 255.
  EXPECT_EQ(color->red, channel(198));
  EXPECT_EQ(color->green, channel(78));
  EXPECT_EQ(color->blue, channel(127));
  EXPECT_EQ(color->alpha, 1.0);
  // Characters after the seventh are not an alpha pair.
  EXPECT_EQ(C::colorWithHex("#FFFFFF80"), (ui::Color{1, 1, 1, 1}));
  // Upper-case digits parse to the same colour as the lower-case text above.
  EXPECT_EQ(commonUtilityTable.colorFromHexString("C64E7F"), color);
  EXPECT_FALSE(C::colorWithHex("#zz0000"));
}

TEST(UIColorQZCategory, AScreensHexColourFallsBackOnlyForAMalformedText) {
  EXPECT_EQ(hexColor("#c64e7f"), *C::colorWithHex("#c64e7f"));
  EXPECT_EQ(hexColor("#c64e7f", ui::Color::whiteColor()), *C::colorWithHex("#c64e7f"));
  // With no second argument the fallback is black, and a text one digit short counts as malformed
  // just as bad digits do.
  EXPECT_EQ(hexColor("#zz0000"), ui::Color::blackColor());
  EXPECT_EQ(hexColor("#c64e7"), ui::Color::blackColor());
  EXPECT_EQ(hexColor("", ui::Color::whiteColor()), ui::Color::whiteColor());
}

TEST(UIColorQZCategory, HueSaturationAndValueOfKnownColours) {
  EXPECT_DOUBLE_EQ(C::hue({1, 0, 0, 1}), 0);
  EXPECT_DOUBLE_EQ(C::hue({0, 0, 1, 1}), 240);
  EXPECT_DOUBLE_EQ(C::hue({0, 1, 0, 1}), 120);
  EXPECT_DOUBLE_EQ(C::hue({1, 0, 1, 1}), 300);
  // A grey or black colour has no defined hue, and hue reports -1 for it.
  EXPECT_DOUBLE_EQ(C::hue({0, 0, 0, 1}), -1);
  EXPECT_DOUBLE_EQ(C::saturation({1, 1, 1, 1}), 0);
  EXPECT_DOUBLE_EQ(C::saturation({1, 0.5, 0.5, 1}), 0.5);
  EXPECT_DOUBLE_EQ(C::value({0.2, 0.9, 0.4, 1}), 0.9);
}

TEST(UIColorQZCategory, ConversionsRoundTripAndKeepAlpha) {
  const ui::Color colours[] = {{0.8, 0.3, 0.1, 0.5}, {0.1, 0.7, 0.3, 1}, {0.2, 0.3, 0.9, 0.25}, {0.9, 0.1, 0.6, 1}};
  for (const auto& c : colours) {
    // Going through hue, saturation and value and back must land within 1e-12 of the start, and
    // alpha is carried through untouched.
    const auto back = C::colorWithHue(C::hue(c), C::saturation(c), C::value(c), c.alpha);
    EXPECT_NEAR(back.red, c.red, 1e-12);
    EXPECT_NEAR(back.green, c.green, 1e-12);
    EXPECT_NEAR(back.blue, c.blue, 1e-12);
    EXPECT_EQ(C::multiplyHue(c, 1, 1, 1).alpha, c.alpha);
  }
}

TEST(UIColorQZCategory, HighlightScalesValueWithoutClamping) {
  // value 0.9, saturation 0.5 -> highlight: saturation 0.2, value 1.08
  const ui::Color c{0.9, 0.45, 0.45, 1};
  const auto lit = C::highlight(c);
  EXPECT_NEAR(C::value(lit), 1.08, 1e-12);
  EXPECT_NEAR(C::saturation(lit), 0.2, 1e-12);
  // Red goes past 1.0 here, because highlight scales value and nothing clamps the channels.
  EXPECT_NEAR(lit.red, 1.08, 1e-12);
  const auto dark = C::shadow(c);
  EXPECT_NEAR(C::value(dark), 0.54, 1e-12);
  EXPECT_NEAR(C::saturation(dark), 0.3, 1e-12);
  // Adding 120 degrees to a colour of hue 0 gives hue 120, and saturation and value stay as they
  // were.
  const auto shifted = C::addHue(c, 120, 0, 0);
  EXPECT_NEAR(C::hue(shifted), 120, 1e-9);
  EXPECT_EQ(C::copyWithAlpha(c, 0.3), (ui::Color{0.9, 0.45, 0.45, 0.3}));
}

TEST(UIColorQZCategory, HuesBeyondTheLastSectorTakeTheLastCase) {
  // i = 6 and negative sectors fall to (value, p, q).
  const auto c = C::colorWithHue(400, 1, 1, 1);
  EXPECT_EQ(c.red, 1);
  EXPECT_EQ(c.green, 0);
  const auto n = C::colorWithHue(-30, 1, 1, 1);
  EXPECT_EQ(n.red, 1);
  EXPECT_EQ(n.green, 0);
}

}  // namespace
}  // namespace mirevo
