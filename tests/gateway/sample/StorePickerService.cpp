/*
 * Serves the store picker's place suggestions from a fixed table of three places, filtered by the
 * request's region and key fields and answered as bare JSON rather than the gateway envelope.
 */
#include "tests/gateway/sample/StorePickerService.h"

#include <string>

namespace mirevo::testing {
namespace {

struct Place {
  const char* id;
  const char* title;
  const char* address;
  double latitude;
  double longitude;
};

// Places around 望京 (GCJ-02), in the order the service lists them.
const Place kPlaces[] = {
    {"W1", "望京SOHO", "阜通东大街6号", 39.996600, 116.480900},
    {"W2", "望京花园", "广顺北大街", 40.000700, 116.470500},
    {"W3", "望京西园三区", "望京西路", 39.998100, 116.464200},
};

Json entry(const Place& place) {
  return Json{{"id", place.id},
              {"title", place.title},
              {"address", place.address},
              {"type", "1"},
              {"province", "北京市"},
              {"city", "北京市"},
              {"district", "朝阳区"},
              {"location", Json{{"lat", place.latitude}, {"lng", place.longitude}}}};
}

}  // namespace

void installStorePickerService(SamplePeers& peers) {
  peers.productGateway.on(kStorePickerPath, [](const GatewayCall& call) {
    // The region must match exactly, so a missing region, or one written "北京市", gets status 1 and
    // no places.
    if (call.field("region").value_or("") != "北京") {
      return Reply::json(Json{{"status", 1}, {"data", Json::array()}}.dump());
    }
    const std::string key = call.field("key").value_or("");
    Json places = Json::array();
    for (const auto& place : kPlaces) {
      // Matching is a byte substring of the title, so an empty or absent key lists no places yet
      // still answers status 0, while "望京" lists all three.
      if (!key.empty() && std::string(place.title).find(key) != std::string::npos) places.push_back(entry(place));
    }
    return Reply::json(Json{{"status", 0}, {"data", places}}.dump());
  });
}

}  // namespace mirevo::testing
