/*
 * Tests the pure rules behind the address form with table-driven cases. They cover the weighted
 * length count and the cut that limit field text, the phone pattern, and the ordered checks with
 * their messages. They also cover building an address model from entries, region and street point,
 * the choice of save action by form type, and the digit filter for pasted numbers. Every test only
 * feeds values to static members of NewAddressRules and compares results. No screen, gateway or
 * shared state is involved, so the cases can run in any order.
 */
#include "Classes/Address/NewAddressRules.h"

#include <gtest/gtest.h>

#include <string>

#include "Common/codec/Utf8.h"

namespace mirevo::testing {
namespace {

using Rules = NewAddressRules;
using Action = NewAddressRules::SaveAction;

// Each UTF-16 unit adds as many of its two bytes as are non-zero. For example, U+0100 has 0x01 and
// 0x00 and weighs 1, while the emoji's surrogates D83D and DE00 weigh 2 and 1, for 3.
TEST(NewAddressRules, UnitCountWeighsTheNonZeroBytesOfEachUtf16Unit) {
  struct Case {
    const char* text;
    size_t count;
  };
  const Case cases[] = {
      {"", 0},     {"Zhang3", 6},  // ASCII: one byte each
      {"张三", 4},                 // CJK: two bytes each
      {"é", 1},                    // U+00E9: one non-zero byte
      {"한，", 4},  // U+D55C and U+FF0C: two non-zero bytes each, outside the CJK block
      {"😀", 3},     // a surrogate pair: D83D DE00
      {"Ā", 1},     // U+0100: 0x01 and 0x00
  };
  // The text is streamed after each failure so the failing row is named.
  for (const auto& c : cases) EXPECT_EQ(Rules::getStringLength(c.text), c.count) << c.text;
}

// The cut weighs CJK characters two and other characters one, and takes a character that crosses
// the limit. For example, "a张三" at limit 2: 'a' weighs 1, 张 brings the total to 3 but is still
// taken, and 三 is not, giving "a张".
TEST(NewAddressRules, CutTakesWeightUpToTheLimitAndNeverSplitsACharacter) {
  struct Case {
    const char* name;
    std::string text;
    size_t limit;
    std::string cut;
  };
  const Case cases[] = {
      {"empty text", "", 5, ""},
      {"limit 0", "abc", 0, ""},
      {"ASCII", "abcdefghijklm", 12, "abcdefghijkl"},
      {"short text stays", "abc", 12, "abc"},
      {"CJK weighs two", "张三李四王五赵", 12, "张三李四王五"},
      {"CJK passing the limit is taken", "a张三", 2, "a张"},
      {"non-CJK two-byte character weighs one", "한한한한", 2, "한한"},
      {"a surrogate pair stays whole", "ab😀cd", 3, "ab😀"},
      {"a pair at the start", "😀😀", 1, "😀"},
  };
  for (const auto& c : cases) {
    const std::string cut = Rules::subString(c.text, c.limit);
    EXPECT_EQ(cut, c.cut) << c.name;
    // Every cut must be valid UTF-8, so no surrogate pair or multi-byte sequence is split.
    EXPECT_TRUE(codec::isValidUtf8(cut)) << c.name;
  }
  // The count and the cut weigh differently: the cut of a non-CJK two-byte
  // text may still count more than its limit, and is left so.
  EXPECT_GT(Rules::getStringLength(Rules::subString("한한한한", 2)), 2u);
}

// Accepted prefixes in the table are 139, 188, 150 and 180. Rejected are 170, 181, 154, 129 and a
// leading 2, as are ten or twelve digits, a letter and a full-width digit.
TEST(NewAddressRules, PhonePatternAdmitsTheServedPrefixesWithElevenDigits) {
  struct Case {
    const char* phone;
    bool valid;
  };
  const Case cases[] = {
      {"13912345678", true},   {"18812345678", true},   {"15012345678", true},
      {"18012345678", true},   {"17012345678", false},  {"18112345678", false},
      {"15412345678", false},  {"12912345678", false},  {"1391234567", false},
      {"139123456789", false}, {"1391234567a", false},  {"", false},
      {"23912345678", false},  {"139１2345678", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Rules::CheckPhoneNumInput(c.phone), c.valid) << c.phone;
}

// Every row after the second differs from the valid baseline only in the fields its lambda
// changes. Its message is therefore the first check that the change breaks.
TEST(NewAddressRules, ChecksRunInOrderAndTheFirstFailureSpeaks) {
  const Rules::Entries valid{"张三", "13912345678", "北京-朝阳区", "国贸大厦", "A座1201", ""};
  struct Case {
    const char* name;
    Rules::Entries entries;
    std::optional<std::string> message;
  };
  // Copies the valid entries and applies one change, so each case states only what differs.
  const auto with = [&](auto change) {
    Rules::Entries e = valid;
    change(e);
    return e;
  };
  // Fifty ASCII characters is accepted in both the street and the house number. One character more
  // is refused.
  const std::string fifty(50, 'x');
  // The check order is name, phone, region, street, house number, street length, house-number
  // length. That is why an empty form and an empty name with an empty phone both report the name,
  // and two over-long fields report the street.
  const Case cases[] = {
      {"all valid", valid, std::nullopt},
      {"empty form", {}, "请输入姓名"},
      {"phone beginning 12", with([](auto& e) { e.phone = "12912345678"; }),
       "请输入正确格式手机号"},
      {"no region", with([](auto& e) { e.regionText.clear(); }), "请选择城市和区域"},
      {"no street", with([](auto& e) { e.street.clear(); }), "请选择街道或小区"},
      {"no house number", with([](auto& e) { e.houseNumber.clear(); }), "请输入门牌号"},
      {"street of 50", with([&](auto& e) { e.street = fifty; }), std::nullopt},
      {"street of 51", with([&](auto& e) { e.street = fifty + "x"; }), "地址内容过长"},
      {"house number of 50", with([&](auto& e) { e.houseNumber = fifty; }), std::nullopt},
      {"house number of 51", with([&](auto& e) { e.houseNumber = fifty + "号"; }),
       "门牌号内容过长"},
      {"both too long: the street first",
       with([&](auto& e) { e.street = e.houseNumber = fifty + "x"; }), "地址内容过长"},
      {"name before phone", with([](auto& e) { e.name.clear(), e.phone.clear(); }), "请输入姓名"},
  };
  // Returns nullopt only when every check passes.
  for (const auto& c : cases) EXPECT_EQ(Rules::firstFailedCheck(c.entries), c.message) << c.name;
}

// The street point is read as {picked, longitude, latitude}, as the picked case shows:
// "116.460556" comes back as the longitude.
TEST(NewAddressRules, BuiltAddressTakesPickedCoordinatesElseThoseOfTheEditedAddress) {
  const Rules::Entries entries{"张三", "13912345678", "北京-朝阳区", "国贸大厦", "A座1201", "公司"};
  const Rules::Region region{"1", "北京", "72", "朝阳区"};
  AddressModel edited;
  edited.longitude = "116.1";
  edited.latitude = "39.1";

  const auto picked =
      Rules::buildAddress(entries, region, {true, "116.460556", "39.908823"}, &edited);
  // addressName joins the region text, street and house number with no separator. fullAddress
  // keeps only the county part of the region before them.
  EXPECT_EQ(picked->addressName, "北京-朝阳区国贸大厦A座1201");
  EXPECT_EQ(picked->fullAddress, "朝阳区国贸大厦A座1201");
  EXPECT_EQ(picked->cityId, "1");
  EXPECT_EQ(picked->cityName, "北京");
  EXPECT_EQ(picked->countyId, "72");
  EXPECT_EQ(picked->countyName, "朝阳区");
  EXPECT_EQ(picked->poi, "国贸大厦");
  EXPECT_EQ(picked->addressDetail, "A座1201");
  EXPECT_EQ(picked->groupName, "公司");
  EXPECT_EQ(picked->mobile, "13912345678");
  // Both the coordinate type and the address type come out as the fixed values "2" and "1".
  EXPECT_EQ(picked->coord_type, "2");
  EXPECT_EQ(picked->addressType, "1");
  EXPECT_EQ(picked->longitude, "116.460556");
  EXPECT_EQ(picked->latitude, "39.908823");
  // A built address carries no id; the server assigns one on add.
  EXPECT_FALSE(picked->addressId);

  struct Case {
    const char* name;
    Rules::StreetPoint street;
    const AddressModel* model;
    std::optional<std::string> longitude;
  };
  // Unless the street is a picked place with coordinates, the edited model's coordinates are used.
  // With no edited model the longitude stays absent, and is not set empty.
  const Case cases[] = {
      {"edited street, edited address", {false, "", ""}, &edited, "116.1"},
      {"untouched street, new address", {}, nullptr, std::nullopt},
      {"picked place without coordinates", {true, "", ""}, &edited, "116.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rules::buildAddress(entries, region, c.street, c.model)->longitude, c.longitude)
        << c.name;
  }
  // No region chosen: the full address holds no placeholder.
  EXPECT_EQ(Rules::buildAddress(entries, {}, {}, nullptr)->fullAddress, "国贸大厦A座1201");
}

// The form type decides first: 0 is a new address, 1 and 2 have fixed actions, 3 is an edit, and
// anything else does nothing.
TEST(NewAddressRules, SaveGoesByTypeStreetAndRegionChange) {
  const Rules::StreetPoint untouched{};
  const Rules::StreetPoint picked{true, "116.46", "39.90"};
  const Rules::StreetPoint edited{false, "", ""};
  const Rules::StreetPoint pickedWithoutPoint{true, "", ""};
  struct Case {
    const char* name;
    int type;
    Rules::StreetPoint street;
    bool changedCounty;
    Action action;
  };
  // For example, an edit with a picked place updates directly, but if the region or house number
  // changed it goes through the map picker (MapPicker304) instead.
  const Case cases[] = {
      {"new, picked place", 0, picked, false, Action::Add},
      {"new, no place", 0, untouched, false, Action::MapPicker302},
      {"new, edited street", 0, edited, false, Action::MapPicker302},
      {"new, place without coordinates", 0, pickedWithoutPoint, false, Action::MapPicker302},
      {"type 1", 1, picked, false, Action::MapPicker301},
      {"type 2", 2, untouched, false, Action::AddToRoot},
      {"edit, untouched", 3, untouched, false, Action::Update},
      {"edit, picked place", 3, picked, false, Action::Update},
      {"edit, edited street", 3, edited, false, Action::MapPicker304},
      {"edit, place without coordinates", 3, pickedWithoutPoint, false, Action::MapPicker304},
      {"edit, region or house number changed", 3, picked, true, Action::MapPicker304},
      {"unknown type", 7, picked, false, Action::Nothing},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rules::saveAction(c.type, c.street, c.changedCounty), c.action) << c.name;
}

// Only digits survive: "电话：139 1234" gives "1391234", and a lone hyphen gives the empty string.
TEST(NewAddressRules, DigitsOfAPastedNumber) {
  EXPECT_EQ(Rules::digitsOf("139-1234-5678"), "13912345678");
  EXPECT_EQ(Rules::digitsOf("电话：139 1234"), "1391234");
  EXPECT_EQ(Rules::digitsOf("-"), "");
}

}  // namespace
}  // namespace mirevo::testing
