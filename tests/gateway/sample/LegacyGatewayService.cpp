#include "tests/gateway/sample/LegacyGatewayService.h"

#include <algorithm>
#include <string>

#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

Json goods(const char* skuId, const char* name, double price, double marketPrice) {
  Json item = Json::object();
  item["wareid"] = skuId;
  item["warename"] = name;
  item["skuId"] = skuId;
  item["skuName"] = name;
  item["dredisprice"] = price;
  item["wprice"] = marketPrice;
  item["imageurl"] = std::string("https://img.mirevo.com/ware/") + skuId + ".jpg";
  item["imgUrl"] = std::string("https://img.mirevo.com/ware/") + skuId + ".jpg";
  item["storeId"] = sample::kRecommendingStoreId;
  item["venderId"] = sample::kRecommendingVenderId;
  item["storeName"] = "Mirevo 国贸店";
  return item;
}

// "search/searchPopularGoods": the first "pagesize" goods of the store named
// by "key" (a number text; 10 when it is none).
Reply popularGoods(SampleWorld& world, const MainGatewayCall& call) {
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
  for (size_t i = 0; i < list.size() && static_cast<int>(i) < pageSize; ++i) page.push_back(list[i]);
  Json envelope = Json::object();
  envelope["code"] = "0";
  envelope["msg"] = "";
  envelope["result"] = std::move(page);
  envelope["count"] = list.size();
  return Reply::json(envelope.dump());
}

Reply envelope(const char* code, Json members) {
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
    return envelope("1", Json{{"msg", "参数错误"}});
  }
  const bool beijing = latitude > 39.4 && latitude < 41.1 && longitude > 115.4 && longitude < 117.5;
  if (!beijing) return envelope("2", Json{{"msg", "未知错误"}});
  return envelope("0", Json{{"provinceId", sample::kLbsProvinceId},
                            {"provinceName", "北京市"},
                            {"cityId", sample::kLbsCityId},
                            {"cityName", "北京市"},
                            {"districtId", sample::kLbsDistrictId},
                            {"districtName", "东城区"}});
}

// "cps": a marketing id for the context of a verifying link.
Reply marketingId(const MainGatewayCall& call) {
  if (call.body->value("HandleOpenURL_FunctionID", "") != "tornil")
    return envelope("1", Json{{"msg", "参数错误"}});
  return envelope("0", Json{{"usid", sample::kCpsUsid}});
}

}  // namespace

Json sampleRecommendations() {
  return Json::array({goods("10201153", "[Korvo快点]有机菠菜 300g", 6.8, 8.5),
                      goods("10201154", "云南小番茄 500g", 12.9, 15.0),
                      goods("10201155", "\"金秋\"红富士苹果 & 香梨 #礼盒", 59.0, 79.0)});
}

void installLegacyGatewayService(SamplePeers& peers) {
  peers.world.locked([](Json& data) {
    data["recommendations"][sample::kRecommendingVenderId] = sampleRecommendations();
  });
  peers.mainGateway.on("search/searchPopularGoods", [&world = peers.world](const MainGatewayCall& call) {
    return popularGoods(world, call);
  });
  peers.mainGateway.on("lbs", areaOf);
  peers.mainGateway.on("cps", marketingId);
}

}  // namespace mirevo::testing
