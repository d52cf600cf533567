#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/Address/AddressModel.h"

namespace mirevo {

// The rules of the address form, apart from the screen.
struct NewAddressRules {
  using Text = std::optional<std::string>;

  // Typing limits in units, by field.
  static constexpr size_t kNameLimit = 12;
  static constexpr size_t kPhoneLimit = 11;
  static constexpr size_t kHouseNumberLimit = 140;
  static constexpr size_t kTagLimit = 10;
  // The longest street and house number a save accepts, in UTF-16 units.
  static constexpr size_t kSavedTextLimit = 50;

  // The unit count: the non-zero bytes of the text's UTF-16 code units (a
  // Latin letter 1, most CJK characters 2).
  static size_t getStringLength(std::string_view text);
  // The start of the text whose weight reaches the limit: CJK characters
  // (U+4E01 to U+9FFE) weigh 2, other code units 1. It is cut between
  // characters only, so a character of two units is kept whole; the count
  // of the result may still exceed the limit.
  static std::string subString(std::string_view text, size_t limit);
  // Whether the text is a mobile number: "^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$".
  static bool CheckPhoneNumInput(std::string_view phone);
  // The digits of a text, in order.
  static std::string digitsOf(std::string_view text);

  // What the form holds when "保存" is tapped.
  struct Entries {
    std::string name;
    std::string phone;
    std::string regionText;
    std::string street;
    std::string houseNumber;
    std::string tag;
  };
  // The message of the first failing check, in the form's order; none when
  // every check passes.
  static std::optional<std::string> firstFailedCheck(const Entries& entries);

  // The region chosen in the form: the city (first level) and the district.
  struct Region {
    Text cityId;
    Text cityName;
    Text countyId;
    Text countyName;
  };
  // The street's coordinates: unset while the street was never edited, the
  // empty text after an edit, the picked place's otherwise.
  struct StreetPoint {
    bool picked = false;
    Text lng;
    Text lat;
    bool hasPickedPoint() const { return picked && lng && lat && !lng->empty() && !lat->empty(); }
  };
  // The address a save builds. Coordinates come from the picked place, else
  // from the address being edited (none for a new one).
  static std::shared_ptr<AddressModel> buildAddress(const Entries& entries, const Region& region,
                                                    const StreetPoint& street,
                                                    const AddressModel* editedModel);

  enum class SaveAction {
    Nothing,       // an unknown form type
    Add,           // add at once; the new address becomes current
    AddToRoot,     // add at once, then back to the root of the stack
    Update,        // update at once
    MapPicker301,  // the map picker adds and goes back to the root
    MapPicker302,  // the map picker adds and makes it current
    MapPicker304,  // the map picker updates
  };
  // How a save of the form's type goes on.
  static SaveAction saveAction(int currentType, const StreetPoint& street, bool isChangeCounty);
};

}  // namespace mirevo
