/*
 * Serves the sample product gateway's address operations: each account's address book, the maker
 * account's importable addresses, the city and district lists, geocoding over four fixed places
 * and the stores reachable from a point. Book operations go through on, which takes the caller's
 * pin from the mrvPin field or else from the body's "pin", refuses an empty pin, and runs the
 * handler under the SampleWorld lock. onBook also creates a book with two sample addresses the
 * first time a pin is seen. Ids for all books come from one counter kept in the world, so an id is
 * never reused across pins. The remaining operations answer from the constant tables.
 */
#include "tests/gateway/sample/AddressService.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/TakeawayAreas.h"

namespace mirevo::testing {
namespace {

using replies::refuse;
using replies::success;
using replies::text;

using sample::kGuomaoLatitude;
using sample::kGuomaoLongitude;

// addTo refuses once a book holds this many, so a new book with its two sample addresses takes 18
// more.
constexpr size_t kMaxAddresses = 20;
// Where a text naming no sample place lands: the centre of the served city.
constexpr double kCityCentreLatitude = 39.904200;
constexpr double kCityCentreLongitude = 116.407400;
// How far from 国贸 the sample stores deliver, in degrees (roughly 8 km).
constexpr double kStoreReach = 0.075;

struct Place {
  const char* id;
  const char* title;
  const char* address;
  const char* district;
  double latitude;
  double longitude;
};

// The sample places (GCJ-02).
const Place kPlaces[] = {
    {"P1", "国贸大厦", "建国门外大街1号", "朝阳区", kGuomaoLatitude, kGuomaoLongitude},
    {"P2", "国贸商城", "建国门外大街1号", "朝阳区", 39.909600, 116.459300},
    {"P3", "SOHO现代城", "建国路88号", "朝阳区", 39.904100, 116.470700},
    {"P4", "中关村广场", "中关村大街15号", "海淀区", 39.983400, 116.316600},
};
const Place& kGuomao = kPlaces[0];
const Place& kSoho = kPlaces[2];
const Place& kZhongguancun = kPlaces[3];

struct District {
  const char* name;
  const char* code;
};
const District kDistricts[] = {
    {"朝阳区", "72"}, {"海淀区", "2800"}, {"东城区", "2801"}, {"西城区", "2802"}};
constexpr const char* kCityName = "北京";
constexpr const char* kCityCode = "1";

// A missing key and a body that is not an object both read as text through `text`.
std::string field(const Json& body, const char* key) {
  return body.is_object() ? text(body.value(key, Json())) : "";
}

// Accepts a JSON number, or a string only when stod uses all of it: "39.9" gives 39.9, while
// "39.9abc" and "abc" give nothing, the latter through the caught exception.
std::optional<double> number(const Json& body, const char* key) {
  const Json value = body.is_object() ? body.value(key, Json()) : Json();
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  try {
    size_t used = 0;
    const double parsed = std::stod(value.get<std::string>(), &used);
    if (used == value.get<std::string>().size()) return parsed;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// "%f" writes six decimals, so 116.4593 becomes "116.459300", the form the book's entries carry.
std::string degrees(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

// nullptr for a district that is not served.
const char* districtCode(const std::string& name) {
  for (const auto& district : kDistricts) {
    if (name == district.name) return district.code;
  }
  return nullptr;
}

// A flat distance in degrees; on a tie the earlier place in kPlaces wins because the comparison is
// strict.
const Place& nearestPlace(double latitude, double longitude) {
  const Place* nearest = &kPlaces[0];
  double best = std::numeric_limits<double>::max();
  for (const auto& place : kPlaces) {
    const double d = std::hypot(place.latitude - latitude, place.longitude - longitude);
    if (d < best) best = d, nearest = &place;
  }
  return *nearest;
}

// Both coordinates must parse; a point exactly `reach` away still counts as near.
bool nearGuomao(const Json& body, const char* latitudeKey, const char* longitudeKey, double reach) {
  const auto latitude = number(body, latitudeKey);
  const auto longitude = number(body, longitudeKey);
  return latitude && longitude &&
         std::hypot(*latitude - kGuomaoLatitude, *longitude - kGuomaoLongitude) <= reach;
}

Json addressEntry(long long id, const char* name, const char* mobile, const Place& place,
                  const char* detail, const char* group) {
  return Json{{"id", id},
              {"name", name},
              {"mobile", mobile},
              {"cityId", kCityCode},
              {"cityName", kCityName},
              {"countyId", districtCode(place.district)},
              {"countyName", place.district},
              {"poi", place.title},
              {"addressDetail", detail},
              {"fullAddress", std::string(place.district) + place.title + detail},
              {"groupName", group},
              {"addressType", "1"},
              {"coord_type", "2"},
              {"longitude", degrees(place.longitude)},
              {"latitude", degrees(place.latitude)}};
}

// The maker account's own addresses: a served one, one whose city the
// maker's side writes as "null", and one outside the served area.
Json makerAddresses() {
  // Only 501 and 502 have "open" set to 1; exportAddress refuses 503, whose "open" is 0.
  Json served = addressEntry(501, "李四", "13812345678", kZhongguancun, "8层", "");
  served["open"] = 1;
  Json nullCity = addressEntry(502, "李四", "13812345678", kPlaces[1], "B1层", "");
  nullCity["cityName"] = "null";
  nullCity["open"] = 1;
  Json unserved{{"id", 503},
                {"name", "李四"},
                {"mobile", "13812345678"},
                {"cityName", "上海"},
                {"fullAddress", "浦东新区世纪大道100号"},
                {"poi", "上海环球金融中心"},
                {"open", 0}};
  return Json::array({served, nullCity, unserved});
}

const Json& bodyOf(const GatewayCall& call) {
  // A shared empty object, so callers always get a reference to an object.
  static const Json kNone = Json::object();
  return call.body && call.body->is_object() ? *call.body : kNone;
}

// The address book's owner: the account's pin the client adds, or the
// "pin" the chooser puts in its request.
std::string callerPin(const GatewayCall& call) {
  // A non-empty mrvPin field wins over the body's "pin".
  if (auto pin = call.field("mrvPin"); pin && !pin->empty()) return *pin;
  return field(bodyOf(call), "pin");
}

// An absent or non-integer counter restarts at 1000, so the first two ids handed out are 1001 and
// 1002.
long long nextId(Json& world) {
  Json& next = world["addressNextId"];
  if (!next.is_number_integer()) next = 1000;
  next = next.get<long long>() + 1;
  return next.get<long long>();
}

// The caller's list of addresses, the two sample ones for a pin seen first.
Json& addressesOf(Json& world, const std::string& pin) {
  if (!world["addressBooks"].is_object()) world["addressBooks"] = Json::object();
  if (!world["addressBooks"].contains(pin)) {
    // Ids first: adding a key to the world may move its other members.
    const long long office = nextId(world);
    const long long home = nextId(world);
    world["addressBooks"][pin] =
        Json{{"addresses",
              Json::array({addressEntry(office, "张三", sample::kPhone, kGuomao, "A座1201", "公司"),
                           addressEntry(home, "张三", sample::kPhone, kSoho, "B座808", "家")})},
             {"lastUsedId", nullptr}};
  }
  return world["addressBooks"][pin]["addresses"];
}

// Ids are compared as text, so a numeric id and its string form match.
Json* findAddress(Json& addresses, const std::string& id) {
  for (auto& address : addresses) {
    if (text(address["id"]) == id) return &address;
  }
  return nullptr;
}

// An address the client sent, in the book's own form.
Json storedAddress(long long id, const Json& body) {
  // Fields the body lacks are filled through `field`; the client's "coordType" is stored as
  // "coord_type", and fullAddress joins district, poi and detail with no separators, as
  // addressEntry does.
  Json entry{{"id", id}};
  for (const char* key : {"name", "mobile", "cityId", "cityName", "countyId", "countyName", "poi",
                          "groupName", "addressDetail", "addressType", "longitude", "latitude"}) {
    entry[key] = field(body, key);
  }
  entry["coord_type"] = field(body, "coordType");
  entry["fullAddress"] =
      field(body, "countyName") + field(body, "poi") + field(body, "addressDetail");
  return entry;
}

Json placeEntry(const Place& place) {
  return Json{{"id", place.id},
              {"title", place.title},
              {"address", place.address},
              {"type", "商务楼宇"},
              {"province", "北京市"},
              {"city", "北京市"},
              {"district", place.district},
              {"location", Json{{"lat", place.latitude}, {"lng", place.longitude}}}};
}

class AddressService {
 public:
  explicit AddressService(SamplePeers& peers)
      : world_(peers.world), gateway_(peers.productGateway) {}

  void install() {
    // Both operations that use onBook create the sample book for an unseen pin before answering.
    onBook("addressmrv/getAddressList",
           [](Json&, Json& addresses, const Json&) { return success(addresses); });
    on("addressmrv/addAddress", [](Json& world, const std::string& pin, const Json& body) {
      return addTo(world, pin, body);
    });
    onBook("addressmrv/updateAddress", [](Json&, Json& addresses, const Json& body) {
      Json* address = findAddress(addresses, field(body, "id"));
      if (!address) return refuse("地址不存在");
      // Only the id survives an update; every other field is replaced by the body's.
      const Json id = (*address)["id"];
      *address = storedAddress(0, body);
      (*address)["id"] = id;
      return success(nullptr);
    });
    onBook("addressmrv/delAddress", [](Json&, Json& addresses, const Json& body) {
      const std::string id = field(body, "id");
      // Only the first entry with the id is removed, and the loop returns at once, before the
      // erased iterator is used again.
      for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        if (text((*it)["id"]) == id) {
          addresses.erase(it);
          return success(nullptr);
        }
      }
      return refuse("地址不存在");
    });
    on("addressmrv/updateLastUsedTime", [](Json& world, const std::string& pin, const Json& body) {
      const std::string id = field(body, "id");
      if (id.empty()) return refuse("地址ID为空");
      // The id is saved as the caller sent it, after checking that it names an address in the
      // caller's book.
      if (!findAddress(addressesOf(world, pin), id)) return refuse("地址不存在");
      world["addressBooks"][pin]["lastUsedId"] = id;
      return success(nullptr);
    });
    on("addressmrv/getLastUsedAddress", [](Json& world, const std::string& pin, const Json&) {
      Json& addresses = addressesOf(world, pin);
      // An id that no longer names an address in the book yields a null result, not a refusal.
      const Json* address = findAddress(addresses, text(world["addressBooks"][pin]["lastUsedId"]));
      return success(address ? *address : Json());
    });
    on("addressmrv/getQZAddressList", [](Json&, const std::string&, const Json& body) {
      // The body's "pin", not the caller's own, selects the maker's list; any other pin gets an
      // empty list.
      return success(field(body, "pin") == sample::kMakerPin ? makerAddresses() : Json::array());
    });
    on("addressmrv/exportAddress", [](Json& world, const std::string& pin, const Json& body) {
      // Copies one of the maker account's addresses into the caller's book; the caller is found by
      // callerPin, and the maker account by the body's "pin".
      if (field(body, "pin") != sample::kMakerPin) return refuse("Korvo账号无效");
      const Json maker = makerAddresses();
      const Json* source = nullptr;
      for (const auto& entry : maker) {
        if (text(entry["id"]) == field(body, "id")) source = &entry;
      }
      if (!source || (*source)["open"] == 0) return refuse("该地址未开通服务！");
      // The body's poi, coordinates and other fields are kept; only the contact, district and
      // detail come from the maker's entry, and cityName is rewritten, which replaces 502's
      // "null".
      Json imported = body;
      imported["name"] = (*source)["name"];
      imported["mobile"] = (*source)["mobile"];
      imported["cityName"] = kCityName;
      imported["countyName"] = (*source)["countyName"];
      imported["addressDetail"] = (*source)["addressDetail"];
      imported["addressType"] = "1";
      return addTo(world, pin, imported);
    });

    gateway_.on("addressmrv/getCities", [](const GatewayCall&) {
      return success(Json::array({Json{{"parentAreaId", 0},
                                       {"areaCode", kCityCode},
                                       {"areaName", kCityName},
                                       {"areaLevel", 1},
                                       {"cod", 1}}}));
    });
    gateway_.on("addressmrv/getCountries", [](const GatewayCall& call) {
      Json districts = Json::array();
      // Districts are given only for the one served city code.
      if (field(bodyOf(call), "areaCode") == kCityCode) {
        for (const auto& d : kDistricts) {
          districts.push_back(Json{{"parentAreaId", kCityCode},
                                   {"areaCode", d.code},
                                   {"areaName", d.name},
                                   {"areaLevel", 2}});
        }
      }
      return success(districts);
    });
    gateway_.on("addressmrv/getAreaCode", [](const GatewayCall& call) {
      const char* code = districtCode(field(bodyOf(call), "areaName"));
      return success(code ? Json{{"areaCode", code}} : Json::object());
    });
    gateway_.on("address/getCountys", [](const GatewayCall& call) {
      Json counties = Json::array();
      // Streets are given only under district 72, 朝阳区.
      if (field(bodyOf(call), "parentId") == "72") {
        counties.push_back(Json{{"id", "7201"}, {"name", "建外街道"}, {"cod", 1}});
        counties.push_back(Json{{"id", "7202"}, {"name", "呼家楼街道"}, {"cod", 0}});
      }
      return success(counties);
    });

    gateway_.on("local/getLL", [](const GatewayCall& call) {
      const std::string address = field(bodyOf(call), "address");
      double latitude = kCityCentreLatitude;
      double longitude = kCityCentreLongitude;
      // The first place whose title occurs in the text wins, so an address naming both 国贸大厦 and
      // 国贸商城 resolves to 国贸大厦, which comes first in kPlaces.
      for (const auto& place : kPlaces) {
        if (address.find(place.title) != std::string::npos) {
          latitude = place.latitude;
          longitude = place.longitude;
          break;
        }
      }
      return success(Json{{"location", Json{{"lat", latitude}, {"lng", longitude}}}});
    });
    gateway_.on("local/getAddress", [](const GatewayCall& call) {
      const auto latitude = number(bodyOf(call), "latitude");
      const auto longitude = number(bodyOf(call), "longitude");
      if (!latitude || !longitude) return refuse("坐标无效");
      return success(Json{
          {"pois", Json::array({Json{{"title", nearestPlace(*latitude, *longitude).title}}})}});
    });
    // The suggestion service answers its code as a number.
    gateway_.on("/address/getAvailableRegion", [](const GatewayCall& call) {
      const std::string key = field(bodyOf(call), "key");
      Json places = Json::array();
      for (const auto& place : kPlaces) {
        // An empty key matches nothing rather than every place.
        if (!key.empty() && std::string(place.title).find(key) != std::string::npos) {
          places.push_back(placeEntry(place));
        }
      }
      return ProductGatewayServer::envelope(0, "", places);
    });
    gateway_.on("address/getStroreIdInCoordinatorAndType", [](const GatewayCall& call) {
      // No sample store reaches farther: a place beyond them has none.
      if (!nearGuomao(bodyOf(call), "latitude", "longitude", kStoreReach)) return success(Json::array());
      return success(
          Json::array({Json{{"openXWIndustry", 1},
                            {"venderId", sample::kSupermarketVenderId},
                            {"storeId", sample::kSupermarketStoreId}},
                       Json{{"openXWIndustry", 6},
                            {"venderId", sample::kFlowerVenderId},
                            {"storeId", sample::kFlowerStoreId}},
                       Json{{"openXWIndustry", 6},
                            {"venderId", sample::kFlowerVenderId},
                            {"storeId", sample::kSecondFlowerStoreId}},
                       Json{{"openXWIndustry", "3"}, {"storeId", "3001"}}}));
    });
    on("ovrameishi/address/checkarea", [](Json& world, const std::string& pin, const Json& body) {
      const Json* address = findAddress(addressesOf(world, pin), field(body, "addressId"));
      if (!address) return refuse("地址不存在");
      // The result is true when some takeaway area serves the stored address.
      return success(!takeawayAreasServing(*address).empty());
    });
  }

 private:
  using PinHandler = std::function<Reply(Json& world, const std::string& pin, const Json& body)>;
  using BookHandler = std::function<Reply(Json& world, Json& addresses, const Json& body)>;

  // Name and poi are required before the count is checked, so an incomplete address is refused
  // even when the book is full.
  static Reply addTo(Json& world, const std::string& pin, const Json& body) {
    if (field(body, "name").empty() || field(body, "poi").empty()) return refuse("地址信息不完整");
    if (addressesOf(world, pin).size() >= kMaxAddresses) return refuse("收货地址已到最大数量");
    const long long id = nextId(world);
    // The book is looked up again after nextId rather than held across it, since writing the
    // counter into the world may move the book.
    addressesOf(world, pin).push_back(storedAddress(id, body));
    return success(Json{{"id", id}});
  }

  // An operation on the caller's part of the world; a caller without a pin
  // is refused.
  void on(const std::string& operation, PinHandler handler) {
    // The lambda holds the SampleWorld's address, not this object, so the handlers keep working
    // after the temporary made by installAddressService is gone.
    gateway_.on(
        operation, [world = &world_, handler = std::move(handler)](const GatewayCall& call) {
          const std::string pin = callerPin(call);
          // Refused before the lock is taken, so no book is created for an empty pin.
          if (pin.empty()) return refuse("请先登录");
          return world->locked([&](Json& data) { return handler(data, pin, bodyOf(call)); });
        });
  }

  void onBook(const std::string& operation, BookHandler handler) {
    on(operation,
       [handler = std::move(handler)](Json& world, const std::string& pin, const Json& body) {
         return handler(world, addressesOf(world, pin), body);
       });
  }

  SampleWorld& world_;
  ProductGatewayServer& gateway_;
};

}  // namespace

// Gives other services the caller's book, created with the sample addresses if needed; the caller
// must hold the world's lock, as the handlers here do.
Json& addressBookOf(Json& world, const std::string& pin) { return addressesOf(world, pin); }

void installAddressService(SamplePeers& peers) { AddressService(peers).install(); }

}  // namespace mirevo::testing
