#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// The base of the flower records, filled reflectively: each record lists its
// own fields in a table (property, JSON key, record class when the field
// holds a record, and how a value is set), and one walk over the table
// fills it from a dictionary.
class FlowerRecord {
 public:
  virtual ~FlowerRecord() = default;

  // Fills every field of the table whose key the dictionary holds with a
  // value that is not null; a dictionary becomes a nested record of the
  // field's class. Always answers true.
  bool reflectDataFromDictionary(const Json& dic);
  // The record class of a field ("" when the field holds no record).
  std::string getClassName(const std::string& property) const;
  // A new, empty record of the named class; none for an unknown name.
  static std::shared_ptr<FlowerRecord> createInstanceByClassName(const std::string& name);

 protected:
  struct Field {
    const char* property;
    const char* key;
    // Empty for plain values.
    const char* className = "";
    // Sets a plain value; the setters take what fits the field and leave
    // it unset otherwise.
    std::function<void(FlowerRecord&, const Json&)> assign;
    std::function<void(FlowerRecord&, std::shared_ptr<FlowerRecord>)> assignRecord;
  };
  virtual const std::vector<Field>& fields() const = 0;

  // Setters of the field kinds: a text takes a text as it is and a number
  // or flag as its decimal text; numbers and flags take numbers and
  // numeric texts by their value.
  template <class R>
  static std::function<void(FlowerRecord&, const Json&)> text(std::optional<std::string> R::*member) {
    return [member](FlowerRecord& record, const Json& value) {
      if (value.is_string() || value.is_number() || value.is_boolean()) static_cast<R&>(record).*member = textOf(value);
    };
  }
  template <class R, class N>
  static std::function<void(FlowerRecord&, const Json&)> number(N R::*member) {
    return [member](FlowerRecord& record, const Json& value) {
      if (value.is_string() || value.is_number() || value.is_boolean()) {
        static_cast<R&>(record).*member = static_cast<N>(numberOf(value, std::is_floating_point_v<N>));
      }
    };
  }
  template <class R>
  static std::function<void(FlowerRecord&, const Json&)> flag(bool R::*member) {
    return [member](FlowerRecord& record, const Json& value) {
      if (value.is_string() || value.is_number() || value.is_boolean()) static_cast<R&>(record).*member = flagOf(value);
    };
  }

 private:
  static std::string textOf(const Json& value);
  static double numberOf(const Json& value, bool fractional);
  static bool flagOf(const Json& value);
};

}  // namespace mirevo
