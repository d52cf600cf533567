/*
 * Serves a loopback reverse-geocoding endpoint. The constructor registers `serve` for kPath. Each
 * request copies the current script and delay under `mutex_`, checks "get_poi" and the key, and
 * builds a reply. Under the normal scripts, `answerFor` turns the "location" text into a sample
 * answer by matching it against the kSpots table. Delay and Drop are applied after the reply is
 * built, and the handler thread then waits on `holds_` before the reply leaves.
 */
#include "tests/gateway/GeocoderServer.h"

#include <cmath>
#include <cstdlib>

#include "platform/sys/Json.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

// One sample place; a null `district` or `landmark` leaves that part out of the answer.
struct Spot {
  double latitude;
  double longitude;
  const char* district;  // none: the answer leaves the district out
  const char* landmark;  // none: only a recommended address
  const char* recommend;
};

// Roughly a kilometre around each sample place.
constexpr double kReach = 0.01;
// Checked in order, and the first spot within kReach answers, so these entries must stay more than
// kReach apart to stay unambiguous.
const Spot kSpots[] = {
    {sample::kGuomaoLatitude, sample::kGuomaoLongitude, "朝阳区", "国贸大厦", "建国门外大街1号"},
    {39.904100, 116.470700, "朝阳区", nullptr, "SOHO现代城"},
    {39.983400, 116.316600, nullptr, nullptr, "中关村广场"},
};

}  // namespace

GeocoderServer::GeocoderServer() {
  server_.setName("geocoder");
  server_.handle(kPath, [this](const RecordedRequest& request) { return serve(request); });
}

// `stop` releases held replies before stopping the server, so stopping does not wait on a handler
// parked in `waitWhileHeld`.
GeocoderServer::~GeocoderServer() { stop(); }

Fields GeocoderServer::settings() const {
  return {{"GEOCODER_URL", server_.baseUrl()}, {"GEOCODER_KEY", kSampleKey}};
}

void GeocoderServer::script(Script how, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  script_ = how;
  delay_ = delay;
}

// For "39.99,116.32", the distance to 中关村广场 is hypot(0.0066, 0.0034), about 0.0074, so that spot
// answers. Text without a comma gets longitude 0 and matches no spot.
std::string GeocoderServer::answerFor(const std::string& location, bool numericStatus) {
  const auto comma = location.find(',');
  const double latitude = std::strtod(location.c_str(), nullptr);
  const double longitude = comma == std::string::npos ? 0 : std::strtod(location.c_str() + comma + 1, nullptr);
  for (const auto& spot : kSpots) {
    if (std::hypot(spot.latitude - latitude, spot.longitude - longitude) > kReach) continue;
    Json component{{"province", "北京市"}, {"city", "北京市"}};
    if (spot.district) component["district"] = spot.district;
    // A spot without a district gives "北京市" followed directly by the recommended address, e.g.
    // "北京市中关村广场".
    Json result{{"address", std::string("北京市") + (spot.district ? spot.district : "") + spot.recommend},
                {"formatted_addresses", Json{{"recommend", spot.recommend}}},
                {"address_component", component}};
    if (spot.landmark) {
      result["address_reference"] = Json{{"landmark_l2", Json{{"title", spot.landmark}, {"_distance", 20}}}};
    }
    Json reply{{"status", numericStatus ? Json(0) : Json("0")}, {"message", "query ok"}, {"result", result}};
    return reply.dump();
  }
  return Json{{"status", 1}, {"message", "位置不在服务范围内"}}.dump();
}

// Script and delay are copied under the lock so a concurrent `script()` call cannot mix old and
// new values in one answer. The key check comes first, but Delay and Drop still apply to its
// status-311 reply. A missing "get_poi" or "key" compares unequal and is rejected.
Reply GeocoderServer::serve(const RecordedRequest& request) const {
  Script how;
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(mutex_);
    how = script_;
    delay = delay_;
  }
  Reply reply;
  if (request.queryValue("get_poi") != "0" || request.queryValue("key") != kSampleKey) {
    reply = Reply::json(Json{{"status", 311}, {"message", "key格式错误"}}.dump());
  } else if (how == Script::NotJson) {
    reply = Reply::text("<html>busy</html>");
  } else if (how == Script::NoAddress) {
    reply = Reply::json(Json{{"status", "0"}, {"message", "query ok"}, {"result", Json{{"address", ""}}}}.dump());
  } else {
    reply = Reply::json(answerFor(request.queryValue("location").value_or(""), how == Script::NumericStatus));
  }
  if (how == Script::Delay) reply.delay = delay;
  // A 120-byte body is cut after 60 bytes.
  if (how == Script::Drop) reply.dropAfterBytes = reply.body.size() / 2;
  // Blocks this handler thread with the reply already built, until `release()` or `stop()`.
  holds_.waitWhileHeld(kPath);
  return reply;
}

}  // namespace mirevo::testing
