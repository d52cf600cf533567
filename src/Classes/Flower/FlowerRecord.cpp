/*
 * Implements the reflective filling of flower records. reflectDataFromDictionary walks the
 * subclass's field table and sends plain JSON values to each field's assign setter. Object values
 * go through getClassName and createInstanceByClassName to a nested record, which is filled the
 * same way. The readers textOf, numberOf and flagOf back the header's setters.
 */
#include "Classes/Flower/FlowerRecord.h"

#include <map>

#include "Classes/Flower/FlowerBannerModel.h"
#include "Classes/Flower/FlowerCategoryModel.h"
#include "Classes/Flower/FlowerDeliveryDayTimeModel.h"
#include "Classes/Flower/FlowerListItemModel.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

bool FlowerRecord::reflectDataFromDictionary(const Json& dic) {
  // A non-object leaves the record as it is and still answers true.
  if (!dic.is_object()) return true;
  for (const auto& field : fields()) {
    const auto it = dic.find(field.key);
    if (it == dic.end() || it->is_null()) continue;
    if (it->is_object()) {
      // Only a field of record class takes a dictionary.
      auto nested = createInstanceByClassName(getClassName(field.property));
      // A field whose class is empty or not in the factory table gets no record, so its object
      // value is dropped.
      if (nested && field.assignRecord) {
        nested->reflectDataFromDictionary(*it);
        field.assignRecord(*this, nested);
      }
      continue;
    }
    if (field.assign) field.assign(*this, *it);
  }
  return true;
}

std::string FlowerRecord::getClassName(const std::string& property) const {
  for (const auto& field : fields()) {
    // The first field with a matching property wins.
    if (property == field.property) return field.className;
  }
  return "";
}

std::shared_ptr<FlowerRecord> FlowerRecord::createInstanceByClassName(const std::string& name) {
  using Factory = std::shared_ptr<FlowerRecord> (*)();
  // The table is built once, and only these four record classes can be nested.
  static const std::map<std::string, Factory> factories = {
      {"FlowerListItemModel", [] { return std::shared_ptr<FlowerRecord>(std::make_shared<FlowerListItemModel>()); }},
      {"FlowerBannerModel", [] { return std::shared_ptr<FlowerRecord>(std::make_shared<FlowerBannerModel>()); }},
      {"FlowerCategoryModel", [] { return std::shared_ptr<FlowerRecord>(std::make_shared<FlowerCategoryModel>()); }},
      {"FlowerDeliveryDayTimeModel",
       [] { return std::shared_ptr<FlowerRecord>(std::make_shared<FlowerDeliveryDayTimeModel>()); }},
  };
  const auto it = factories.find(name);
  return it == factories.end() ? nullptr : it->second();
}

std::string FlowerRecord::textOf(const Json& value) { return textOfValue(value); }

double FlowerRecord::numberOf(const Json& value, bool fractional) {
  // Whole-number fields read an integer narrowed to 32 bits and then widened to double; fractional
  // fields read a double.
  return fractional ? doubleOfValue(value) : static_cast<double>(static_cast<int32_t>(integerOfValue(value)));
}

bool FlowerRecord::flagOf(const Json& value) { return boolOfValue(value); }

}  // namespace mirevo
