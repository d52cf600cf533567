/*
 * Prepares the home address chooser's data away from its view. rowsAfterLoad puts the
 * device-position row first and then the saved addresses from the reply. positionRowRefusal
 * decides whether choosing that first row may open the form.
 */
#include "Classes/Address/SendAddressRows.h"

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWork.h"

namespace mirevo {

std::string SendAddressRows::text(const Json& row, const char* key) {
  return textOfValue(valueForKey(row, key));
}

SendAddressRows::Loaded SendAddressRows::rowsAfterLoad(const std::string& gpsAddress,
                                                       const std::string& gpsLatitude,
                                                       const std::string& gpsLontitude,
                                                       const Json* reply) {
  Loaded loaded;
  // The position row always comes first, even when the load fails.
  loaded.rows.push_back(
      Json{{"poi", gpsAddress}, {"latitude", gpsLatitude}, {"longitude", gpsLontitude}});
  const BrisaEnvelope envelope = readBrisaEnvelope(reply);
  if (!envelope.success) return loaded;
  // The count is set only after a successful reply. Non-object entries are skipped and not
  // counted, so a result of [object, 5, object] gives three rows and a count of 2.
  int32_t count = 0;
  if (envelope.result().is_array()) {
    for (const auto& entry : envelope.result()) {
      if (!entry.is_object()) continue;
      loaded.rows.push_back(entry);
      ++count;
    }
  }
  loaded.count = count;
  return loaded;
}

std::optional<std::string> SendAddressRows::positionRowRefusal(const Json& positionRow,
                                                               int32_t totalAddressCount,
                                                               const std::string& gpsAreaName) {
  // The checks run in this order: no position, then 20 or more addresses, then an area name not
  // starting with the served prefix. With an empty poi and 25 addresses, the refusal is
  // kNoPosition.
  if (text(positionRow, "poi").empty()) return kNoPosition;
  if (totalAddressCount >= kMaxAddresses) return kFull;
  if (!gpsAreaName.starts_with("北京")) return kNotServed;
  return std::nullopt;
}

}  // namespace mirevo
