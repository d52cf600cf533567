/*
 * Turns place-suggestion JSON, and the model's own keyed form, into StoreListModel objects. Both
 * readers share withTexts for the seven plain texts. Suggestion entries take coordinates from the
 * numbers under "location" and format them as texts. The keyed form stores lat and lng as flat
 * texts, which initWithCoder reads back unchanged. placesOfResult applies the entry reader to each
 * object of a reply list.
 */
#include "Classes/Address/StoreListModel.h"

#include "Classes/Address/CoordinateText.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// The seven texts a suggestion entry and the coded form name alike.
std::shared_ptr<StoreListModel> withTexts(const Json& dic) {
  auto model = std::make_shared<StoreListModel>();
  // Each field is read through valueForKey and textOfValue, so a key's absence only empties that
  // one field.
  const auto text = [&dic](const char* key) { return textOfValue(valueForKey(dic, key)); };
  model->storeId = text("id");
  model->title = text("title");
  model->address = text("address");
  model->type = text("type");
  model->province = text("province");
  model->city = text("city");
  model->district = text("district");
  return model;
}

}  // namespace

std::shared_ptr<StoreListModel> StoreListModel::initWithJsonDictionary(const Json& dic) {
  auto model = withTexts(dic);
  const Json& location = valueForKey(dic, "location");
  const auto lat = coordinateValue(valueForKey(location, "lat"));
  const auto lng = coordinateValue(valueForKey(location, "lng"));
  // Both numbers are required. A lat without a lng leaves both coordinates empty.
  if (lat && lng) {
    model->lat = coordinateText(*lat);
    model->lng = coordinateText(*lng);
  }
  return model;
}

std::vector<std::shared_ptr<StoreListModel>> StoreListModel::placesOfResult(
    const std::optional<Json>& result) {
  std::vector<std::shared_ptr<StoreListModel>> places;
  if (!result || !result->is_array()) return places;
  for (const auto& entry : *result) {
    // Non-object entries are skipped, so the result can hold fewer places than the list has
    // entries.
    if (entry.is_object()) places.push_back(initWithJsonDictionary(entry));
  }
  return places;
}

Json StoreListModel::encodeWithCoder() const {
  // lat and lng are written at the top level as the texts already held, not under "location". This
  // is why initWithCoder reads them differently from initWithJsonDictionary.
  return Json{{"id", storeId}, {"title", title},       {"address", address},
              {"type", type},  {"province", province}, {"lat", lat},
              {"lng", lng},    {"city", city},         {"district", district}};
}

std::shared_ptr<StoreListModel> StoreListModel::initWithCoder(const Json& coded) {
  auto model = withTexts(coded);
  // The stored texts are taken as they are, with no reformatting, so encoding and decoding keeps
  // them unchanged.
  model->lat = textOfValue(valueForKey(coded, "lat"));
  model->lng = textOfValue(valueForKey(coded, "lng"));
  return model;
}

}  // namespace mirevo
