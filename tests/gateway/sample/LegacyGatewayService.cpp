#include "tests/gateway/sample/LegacyGatewayService.h"

#include <algorithm>
#include <string>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

// A popular-goods object of a catalogue goods; its pictures are paths on
// the picture host, made addresses when they are answered.
Json popular(const char* skuId) {
  const CatalogueGoods& shown = *findGoods(skuId);
  Json item = Json::object();
  item["wareid"] = shown.skuId;
  item["warename"] = shown.name;
  item["skuId"] = shown.skuId;
  item["skuName"] = shown.name;
  item["dredisprice"] = shown.price;
  item["wprice"] = marketPriceOf(shown);
  item["imageurl"] = picturePath(shown);
  item["imgUrl"] = picturePath(shown);
  item["storeId"] = shown.storeId;
  item["venderId"] = shown.venderId;
  item["storeName"] = sample::kSupermarketName;
  return item;
}

// The entry with its picture paths made addresses on the picture host.
Json withPictureAddresses(Json item, const PictureServer& pictures) {
  for (const char* key : {"imageurl", "imgUrl"}) {
    if (item.is_object() && item.value(key, "").starts_with("/")) item[key] = pictures.url(item[key].get<std::string>());
  }
  return item;
}

// "search/searchPopularGoods": the first "pagesize" goods of the store named
// by "key" (a number text; 10 when it is none).
Reply popularGoods(SampleWorld& world, const PictureServer& pictures, const MainGatewayCall& call) {
  const Json& body = *call.body;
  const std::string vender = body.value("key", "");
  int pageSize = 10;
  try {
    pageSize = std::stoi(body.value("pagesize", "10"));
  } catch (const std::exception&) {
  }
  const Json list = world.locked([&](Json& data) {
    const Json& all = data["recommendations"];
    return all.contains(vender) ? all[vender] : Json::array();
  });
  Json page = Json::array();
  for (size_t i = 0; i < list.size() && static_cast<int>(i) < pageSize; ++i) {
    page.push_back(withPictureAddresses(list[i], pictures));
  }
  Json envelope = Json::object();
  envelope["code"] = "0";
  envelope["msg"] = "";
  envelope["result"] = std::move(page);
  envelope["count"] = list.size();
  return Reply::json(envelope.dump());
}

Reply legacyReply(const char* code, Json members) {
  Json reply = Json::object();
  reply["code"] = code;
  reply.update(members);
  return Reply::json(reply.dump());
}

// "lbs": the area of a "lat"/"lng" position; Beijing is the one area served.
Reply areaOf(const MainGatewayCall& call) {
  double latitude = 0;
  double longitude = 0;
  try {
    latitude = std::stod(call.body->value("lat", ""));
    longitude = std::stod(call.body->value("lng", ""));
  } catch (const std::exception&) {
    return legacyReply("1", Json{{"msg", "参数错误"}});
  }
  const bool beijing = latitude > 39.4 && latitude < 41.1 && longitude > 115.4 && longitude < 117.5;
  if (!beijing) return legacyReply("2", Json{{"msg", "未知错误"}});
  return legacyReply("0", Json{{"provinceId", sample::kLbsProvinceId},
                               {"provinceName", "北京市"},
                               {"cityId", sample::kLbsCityId},
                               {"cityName", "北京市"},
                               {"districtId", sample::kLbsDistrictId},
                               {"districtName", "东城区"}});
}

// "cps": a marketing id for the context of a verifying link.
Reply marketingId(const MainGatewayCall& call) {
  if (call.body->value("HandleOpenURL_FunctionID", "") != "tornil")
    return legacyReply("1", Json{{"msg", "参数错误"}});
  return legacyReply("0", Json{{"usid", sample::kCpsUsid}});
}

}  // namespace

Json sampleRecommendations() {
  return Json::array({popular("10201101"), popular("10201102"), popular("10201126")});
}

void installLegacyGatewayService(SamplePeers& peers) {
  peers.world.locked([](Json& data) {
    data["recommendations"][sample::kRecommendingVenderId] = sampleRecommendations();
  });
  peers.mainGateway.on("search/searchPopularGoods",
                       [&world = peers.world, &pictures = peers.pictures](const MainGatewayCall& call) {
                         return popularGoods(world, pictures, call);
                       });
  peers.mainGateway.on("lbs", areaOf);
  peers.mainGateway.on("cps", marketingId);
}

}  // namespace mirevo::testing
