/*
 * Holds the address form's rules, apart from any screen or shared state. These are the counting
 * and cutting of typed text, the mobile-number check, the save-time checks in form order, the
 * model a save builds, and the way a save proceeds for each form type.
 */
#include "Classes/Address/NewAddressRules.h"

#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Weight of one code point in the cut: its units, CJK counting double.
size_t weightOf(char32_t cp) {
  // The range is inclusive; a code point above U+FFFF weighs 2 because it takes two UTF-16 units.
  if (cp >= 0x4E01 && cp <= 0x9FFE) return 2;
  return cp > 0xFFFF ? 2 : 1;
}

}  // namespace

size_t NewAddressRules::getStringLength(std::string_view text) {
  size_t count = 0;
  for (char16_t unit : codec::utf16Units(text)) {
    // Each unit adds its non-zero bytes: 'A' (0x0041) adds 1, U+4E2D adds 2, and U+0100 adds 1
    // because its low byte is zero.
    count += (unit & 0xFF) != 0;
    count += (unit >> 8) != 0;
  }
  return count;
}

std::string NewAddressRules::subString(std::string_view text, size_t limit) {
  if (text.empty() || limit == 0) return "";
  size_t weight = 0;
  size_t at = 0;
  // The loop stops after the character that reaches the limit. For example, with a limit of 3,
  // "中中" reaches weight 2 and then 4, so both characters are kept.
  while (at < text.size() && weight < limit) {
    char32_t cp = 0;
    size_t length = codec::decodeUtf8At(text, at, cp);
    if (length == 0) {
      length = 1;  // a malformed byte stands for one unit
      cp = 0xFFFD;
    }
    weight += weightOf(cp);
    at += length;
  }
  return std::string(text.substr(0, at));
}

bool NewAddressRules::CheckPhoneNumInput(std::string_view phone) {
  // The length and leading '1' are checked first; the loop then rejects any non-digit before the
  // switch reads the second and third characters.
  if (phone.size() != 11 || phone[0] != '1') return false;
  for (char c : phone) {
    if (!isDigit(c)) return false;
  }
  switch (phone[1]) {
    case '3':
      return true;
    case '5':
      return phone[2] != '4';
    case '8':
      // After "18" the third digit must be 0, 2 or 5 to 9, so "181…" fails and "186…" passes.
      return phone[2] == '0' || phone[2] == '2' || phone[2] >= '5';
    default:
      return false;
  }
}

std::string NewAddressRules::digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (isDigit(c)) digits.push_back(c);
  }
  return digits;
}

std::optional<std::string> NewAddressRules::firstFailedCheck(const Entries& entries) {
  // The length limits count UTF-16 units, not the weighted units of getStringLength.
  const auto units = [](const std::string& text) { return codec::utf16Units(text).size(); };
  if (entries.name.empty()) return "请输入姓名";
  if (!CheckPhoneNumInput(entries.phone)) return "请输入正确格式手机号";
  if (entries.regionText.empty()) return "请选择城市和区域";
  if (entries.street.empty()) return "请选择街道或小区";
  if (entries.houseNumber.empty()) return "请输入门牌号";
  if (units(entries.street) > kSavedTextLimit) return "地址内容过长";
  if (units(entries.houseNumber) > kSavedTextLimit) return "门牌号内容过长";
  return std::nullopt;
}

std::shared_ptr<AddressModel> NewAddressRules::buildAddress(const Entries& entries,
                                                            const Region& region,
                                                            const StreetPoint& street,
                                                            const AddressModel* editedModel) {
  auto model = std::make_shared<AddressModel>();
  // The parts are joined with no separator; fullAddress below starts from the district name
  // instead of the whole region text.
  model->addressName = entries.regionText + entries.street + entries.houseNumber;
  model->name = entries.name;
  model->cityId = region.cityId;
  model->countyId = region.countyId;
  model->cityName = region.cityName;
  model->countyName = region.countyName;
  model->groupName = entries.tag;
  model->poi = entries.street;
  model->fullAddress = region.countyName.value_or("") + entries.street + entries.houseNumber;
  model->addressDetail = entries.houseNumber;
  model->mobile = entries.phone;
  model->coord_type = "2";
  // Picked coordinates come first and an edited address keeps its stored ones. A new address with
  // no pick leaves both coordinates unset.
  if (street.hasPickedPoint()) {
    model->longitude = street.lng;
    model->latitude = street.lat;
  } else if (editedModel) {
    model->longitude = editedModel->longitude;
    model->latitude = editedModel->latitude;
  }
  model->addressType = "1";
  model->selected = false;
  return model;
}

NewAddressRules::SaveAction NewAddressRules::saveAction(int currentType, const StreetPoint& street,
                                                        bool isChangeCounty) {
  switch (currentType) {
    case 0:
      // Type 0 adds at once only when a point was picked; otherwise the picker in mode 302
      // supplies one.
      return street.hasPickedPoint() ? SaveAction::Add : SaveAction::MapPicker302;
    case 1:
      return SaveAction::MapPicker301;
    case 2:
      return SaveAction::AddToRoot;
    case 3: {
      // A changed district always goes through the map picker, whatever the street holds.
      if (isChangeCounty) return SaveAction::MapPicker304;
      // A never-edited street keeps the stored coordinates. An edit that left either coordinate
      // empty sends the save to the picker.
      const bool untouched = !street.lng && !street.lat;
      const bool pickedBoth =
          street.lng && street.lat && !street.lng->empty() && !street.lat->empty();
      return untouched || pickedBoth ? SaveAction::Update : SaveAction::MapPicker304;
    }
    default:
      return SaveAction::Nothing;
  }
}

}  // namespace mirevo
