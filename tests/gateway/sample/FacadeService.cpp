/*
 * Registers the main gateway's facade operations through serve, which first refuses with code "-1"
 * any request failing facadeProblems. Those operations are goods search, store and category info,
 * coupons, transport cost, a cart, geocoding, address book writes, regions, order views, user
 * figures, feedback and the version check. Shared state lives in the locked world JSON:
 * "facadeCarts", "facadeCoupons" and "facadeFeedback", the address books through addressBookOf,
 * and the "orders" book that the checkout writes and the order views read back. Goods answers draw
 * on the catalogue's supermarket goods, with picture URLs from the picture server. Handlers
 * capture the world, gateway and pictures by reference, so the peers must outlive the gateway's
 * handlers.
 */
#include "tests/gateway/sample/FacadeService.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/gateway/sample/AddressService.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/LegacyGatewayService.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

// Every facade reply is an object whose "code" is text; the members are merged over it, so a
// "code" among them would replace it.
Reply answer(const char* code, Json members = Json::object()) {
  Json reply = Json::object();
  reply["code"] = code;
  reply.update(members);
  return Reply::json(reply.dump());
}

// Gives "" when there is no body, when the body is not an object, or when the key is missing or
// not a string, so a numeric "page" reads as empty and later falls back.
std::string bodyText(const MainGatewayCall& call, const char* key) {
  if (!call.body || !call.body->is_object()) return "";
  const auto found = call.body->find(key);
  return found != call.body->end() && found->is_string() ? found->get<std::string>() : "";
}

// stoi takes leading digits, so "12abc" gives 12; "", "abc" or an out-of-range text give the
// fallback, since both stoi exceptions derive from std::exception.
int number(const std::string& text, int fallback) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return fallback;
  }
}

// The pin of a facade request: its query's, never its body's.
std::string queryPin(const MainGatewayCall& call) {
  // A request without a query pin reads as "", which the pin-bound handlers refuse with code "3".
  return call.raw.queryValue("pin").value_or("");
}

// What the facade must keep: the body in the address, no pin in the body,
// item lists as lists. Empty when the request is well formed.
std::vector<std::string> facadeProblems(const MainGatewayCall& call, bool pinInBody) {
  // Starts from the problems already found while parsing the call.
  std::vector<std::string> problems = call.problems;
  if (!call.facade) problems.push_back("not a facade request");
  // Without an object body, only the parse problems and the facade flag are reported.
  if (!call.body || !call.body->is_object()) return problems;
  // pinInBody is only true for feedback, which carries "createPin" in its body.
  if (!pinInBody && (call.body->contains("pin") || call.body->contains("createPin")))
    problems.push_back("a pin in the body");
  // Both spellings "packs" and "Packs" are checked.
  for (const char* list : {"skus", "packs", "Packs"}) {
    if (call.body->contains(list) && !call.body->at(list).is_array())
      problems.push_back(std::string(list) + " is not a JSON list");
  }
  return problems;
}

// Serves `operation` once the request passes the facade's checks.
void serve(MainGatewayServer& gateway, const std::string& operation,
           MainGatewayServer::Handler handler, bool pinInBody = false) {
  // The problems go back as a list under "msg", and the handler is never run for them.
  gateway.on(operation, [handler = std::move(handler), pinInBody](const MainGatewayCall& call) {
    const auto problems = facadeProblems(call, pinInBody);
    if (!problems.empty()) return answer("-1", Json{{"msg", problems}});
    return handler(call);
  });
}

// ---------------------------------------------------------------- goods and stores

// A goods hit names each field both ways the older and newer readers take
// them ("imageurl" and "imgUrl" alike).
Json goodsHit(const CatalogueGoods& goods, const PictureServer& pictures) {
  // The store name is always the supermarket's, whatever storeId the goods carry.
  return Json{{"wareid", goods.skuId},
              {"skuId", goods.skuId},
              {"warename", goods.name},
              {"skuName", goods.name},
              {"imageurl", pictures.url(picturePath(goods))},
              {"imgUrl", pictures.url(picturePath(goods))},
              {"dredisprice", goods.price},
              {"wprice", marketPriceOf(goods)},
              {"aging", "1小时达"},
              {"incart", false},
              {"storeId", goods.storeId},
              {"venderId", goods.venderId},
              {"storeName", sample::kSupermarketName}};
}

using GoodsFilter = std::function<bool(const CatalogueGoods&)>;

// The goods of a name holding the word in `field` (every goods without it).
GoodsFilter nameHolds(const MainGatewayCall& call, const char* field) {
  // The word is read when the filter is built for a call; an empty or non-text key keeps every
  // goods.
  return [word = bodyText(call, field)](const CatalogueGoods& goods) {
    return word.empty() || std::string(goods.name).find(word) != std::string::npos;
  };
}

// The goods of the category in "filtType".
GoodsFilter ofCategory(const MainGatewayCall& call) {
  // A missing or non-numeric "filtType" filters on category 0.
  return [category = number(bodyText(call, "filtType"), 0)](const CatalogueGoods& goods) {
    return inCategory(goods, category);
  };
}

GoodsFilter everyGoods() {
  return [](const CatalogueGoods&) { return true; };
}

// The supermarket's goods that pass `filter`, sorted by the "sortType"
// sent: one page of them and the whole count.
Reply goodsSearch(const MainGatewayCall& call, const GoodsFilter& filter, const PictureServer& pictures) {
  // Only the supermarket's goods are searched, whatever vender or store the request names.
  std::vector<const CatalogueGoods*> hits;
  for (const auto* goods : goodsSoldAt(sample::kSupermarketStoreId)) {
    if (filter(*goods)) hits.push_back(goods);
  }
  sortGoods(hits, bodyText(call, "sortType"));
  Json result = Json::array();
  // The page defaults to 1 and the page size to 10; "count" is the number of hits before paging,
  // sent as text.
  for (const auto* goods : pageOf(hits, number(bodyText(call, "page"), 1), number(bodyText(call, "pagesize"), 10))) {
    result.push_back(goodsHit(*goods, pictures));
  }
  return answer("0", Json{{"result", result}, {"count", std::to_string(hits.size())}});
}

Json storeRecord() {
  return Json{{"venderId", sample::kSupermarketVenderId},
              {"venderName", "Ovra超市"},
              {"storeId", sample::kSupermarketStoreId},
              {"storeName", sample::kSupermarketName},
              {"storeAddress", "北京市朝阳区建国门外大街1号"},
              {"locationType", 1},
              {"storeCoordinateLng", sample::kGuomaoLongitude},
              {"storeCoordinateLat", sample::kGuomaoLatitude},
              {"provinceName", "北京市"},
              {"cityName", "北京市"},
              {"countyName", "朝阳区"},
              {"radius", "3000"},
              {"phone", "010-6505 1234"},
              {"shopId", sample::kSupermarketShopId},
              {"openXWCOD", "1"},
              {"openXWOnlinePay", "1"},
              {"openXWIndustry", Json::array({1})}};
}

Reply storeInfo(const MainGatewayCall& call) {
  // Only the supermarket's vender id, matched as exact text, has a record.
  if (bodyText(call, "venderId") != sample::kSupermarketVenderId)
    return answer("1", Json{{"msg", "门店不存在"}});
  return answer("0", Json{{"result", storeRecord()}});
}

Reply nearestStores(const PictureServer& pictures) {
  const Json stores = Json::array({Json{{"stationId", sample::kSupermarketStoreId},
                                        {"stationName", sample::kSupermarketName},
                                        {"venderId", sample::kSupermarketVenderId},
                                        {"fullLogoUri", pictures.url("/logo/1001.png")},
                                        {"distance", 350},
                                        {"deliveryServiceType", "1"}},
                                   Json{{"stationId", sample::kFlowerStoreId},
                                        {"stationName", "Ovra鲜花国贸店"},
                                        {"venderId", sample::kFlowerVenderId},
                                        {"fullLogoUri", pictures.url("/logo/6000.png")},
                                        {"distance", 1200},
                                        {"deliveryServiceType", "2"}}});
  // Here "count" is a number, unlike the text count of the goods searches.
  return answer("0", Json{{"result", stores}, {"count", stores.size()}});
}

// The goods types of the vender's store, as the facade names them.
Reply wareCategory(const MainGatewayCall& call) {
  Json types = Json::array();
  for (const auto& category : categoriesOfVender(bodyText(call, "venderId"))) {
    // Only top-level categories (parent 0) are listed, their ids as text.
    if (category.parentId == 0) types.push_back(Json{{"catId", std::to_string(category.id)}, {"catName", category.title}});
  }
  return answer("0", Json{{"result", types}});
}

// ---------------------------------------------------------------- coupons and product

Json venderCoupon() {
  return Json{{"couponId", "880001"},
              {"ruleId", sample::kFacadeCouponRuleId},
              {"venderId", sample::kSupermarketVenderId},
              {"name", "满59减8"},
              {"type", "1"},
              {"key", sample::kFacadeCouponKey},
              {"beginTime", "2014-06-01"},
              {"endTime", "2014-06-30"},
              {"batchKey", "B7701"},
              {"num", 100},
              {"discount", "8"},
              {"quota", "59"}};
}

Reply venderCoupons(const MainGatewayCall& call) {
  // Another vender is not an error: code "0" with an empty list.
  if (bodyText(call, "venderId") != sample::kSupermarketVenderId)
    return answer("0", Json{{"result", Json::array()}, {"count", 0}});
  return answer("0", Json{{"result", Json::array({venderCoupon()})}, {"count", 1}});
}

Reply myCoupons(SampleWorld& world, const MainGatewayCall& call) {
  const Json received = world.locked([&](Json& data) {
    // operator[] leaves a null entry for a pin seen first, which reads back as an empty list.
    const Json& held = data["facadeCoupons"][queryPin(call)];
    return held.is_array() ? held : Json::array();
  });
  return answer("0", Json{{"result", received}, {"count", received.size()}});
}

Reply receiveCoupon(SampleWorld& world, const MainGatewayCall& call) {
  const std::string pin = queryPin(call);
  if (pin.empty()) return answer("3", Json{{"msg", "请先登录"}});
  if (bodyText(call, "key") != sample::kFacadeCouponKey ||
      bodyText(call, "ruleId") != sample::kFacadeCouponRuleId)
    return answer("2", Json{{"msg", "优惠券不存在"}});
  world.locked([&](Json& data) {
    // Each receipt appends another copy, so receiving twice leaves the pin two coupons with the
    // same id.
    data["facadeCoupons"][pin].push_back(Json{{"id", "990001"},
                                              {"key", sample::kFacadeCouponKey},
                                              {"batchId", "B7701"},
                                              {"venderId", sample::kSupermarketVenderId},
                                              {"beginTime", "2014-06-01"},
                                              {"endTime", "2014-06-30"},
                                              {"couponType", "1"},
                                              {"couponLimitType", "1"},
                                              {"couponLimitInfo", "限Ovra超市使用"},
                                              {"state", "0"},
                                              {"discount", "8"},
                                              {"quota", "59"}});
  });
  return answer("0", Json{{"msg", "领取成功"}});
}

Reply transportCost(const MainGatewayCall& call) {
  // The values arrive twice; they must agree.
  for (const char* name : {"venderId", "skuId", "provinceId", "cityId", "buyNum", "vType"}) {
    // A name missing from both query and body passes, since both read as "".
    if (call.raw.queryValue(name).value_or("") != bodyText(call, name))
      return answer("1", Json{{"msg", std::string("参数不一致: ") + name}});
  }
  // Five or more items travel free: "5" gives 0.0, "4" gives 5.0, and an unparsable count counts
  // as 1.
  const int count = number(bodyText(call, "buyNum"), 1);
  return answer(
      "0",
      Json{{"result", Json{{"transportCost", count >= 5 ? 0.0 : 5.0}, {"tip", "满5件免运费"}}}});
}

Reply productInfo(const MainGatewayCall& call, const PictureServer& pictures) {
  const CatalogueGoods* goods = findGoods(bodyText(call, "skuId"));
  if (!goods) return answer("1", Json{{"msg", "商品不存在"}});
  return answer("0", Json{{"result", goodsHit(*goods, pictures)}});
}

// ---------------------------------------------------------------- cart

// One facade cart (world key "facadeCarts"): its lines by SKU id, each
// {"num", "checked"}.
Reply cartOf(SampleWorld& world, const MainGatewayCall& call,
             const std::function<void(Json& lines)>& change = nullptr) {
  const std::string cart = bodyText(call, "cartUuid");
  // Any non-empty uuid names a cart; one seen for the first time starts empty.
  if (cart.empty()) return answer("1", Json{{"msg", "购物车不存在"}});
  // The change runs under the world's lock, and the resulting lines are copied out for the reply.
  const Json lines = world.locked([&](Json& data) {
    Json& held = data["facadeCarts"][cart];
    if (!held.is_object()) held = Json::object();
    if (change) change(held);
    return held;
  });
  Json items = Json::array();
  long long total = 0;
  for (const auto& [sku, line] : lines.items()) {
    const long long num = line.value("num", 0LL);
    total += num;
    // A SKU the catalogue does not know is still listed, with an empty name.
    const CatalogueGoods* goods = findGoods(sku);
    items.push_back(
        Json{{"skuId", sku},
             {"skuName", goods ? goods->name : ""},
             {"num", num},
             {"checked", line.value("checked", true)}});
  }
  return answer("0", Json{{"result", Json{{"items", items}, {"totalNum", total}}}});
}

void eachSku(const MainGatewayCall& call,
             const std::function<void(const std::string&, long long)>& use) {
  // serve has already refused a "skus" that is not a list. Items that are not objects or lack "id"
  // are skipped.
  if (!call.body || !call.body->contains("skus")) return;
  for (const Json& item : call.body->at("skus")) {
    if (!item.is_object() || !item.contains("id")) continue;
    long long num = 1;
    // Only a text count is parsed; a numeric "num" counts as 1, and so does an unparsable text.
    if (item.contains("num") && item["num"].is_string())
      num = number(item["num"].get<std::string>(), 1);
    // A numeric id becomes its JSON text, so 100 and "100" name the same line.
    use(item["id"].is_string() ? item["id"].get<std::string>() : item["id"].dump(), num);
  }
}

void installCart(SamplePeers& peers) {
  auto& gateway = peers.mainGateway;
  SampleWorld& world = peers.world;
  serve(gateway, "cart/query",
        [&world](const MainGatewayCall& call) { return cartOf(world, call); });
  serve(gateway, "cart/addItem", [&world](const MainGatewayCall& call) {
    bool known = true;
    // Every SKU is checked before any change, so one unknown SKU refuses the whole request and
    // leaves the cart as it was.
    eachSku(call, [&](const std::string& sku, long long) { known = known && findGoods(sku); });
    if (!known) return answer("2", Json{{"msg", "商品不存在"}});
    return cartOf(world, call, [&](Json& lines) {
      eachSku(call, [&](const std::string& sku, long long num) {
        Json& line = lines[sku];
        const long long held = line.is_object() ? line.value("num", 0LL) : 0;
        // Adds to any count already held and checks the line again: holding 2 and adding 3 gives
        // 5, checked.
        line = Json{{"num", held + num}, {"checked", true}};
      });
    });
  });
  serve(gateway, "cart/removeItem", [&world](const MainGatewayCall& call) {
    return cartOf(world, call, [&](Json& lines) {
      // SKUs that are not in the cart are ignored.
      eachSku(call, [&](const std::string& sku, long long) { lines.erase(sku); });
    });
  });
  serve(gateway, "cart/changeItemNum", [&world](const MainGatewayCall& call) {
    return cartOf(world, call, [&](Json& lines) {
      eachSku(call, [&](const std::string& sku, long long num) {
        // Only lines already in the cart change; the count is set as sent, so "0" keeps a line
        // with 0.
        if (lines.contains(sku)) lines[sku]["num"] = num;
      });
    });
  });
  for (const auto& [operation, checked] :
       {std::pair{"cart/checkItem", true}, {"cart/uncheckItem", false}}) {
    // checked is copied into the capture because structured bindings cannot be captured directly
    // before C++20.
    serve(gateway, operation, [&world, checked = checked](const MainGatewayCall& call) {
      return cartOf(world, call, [&](Json& lines) {
        eachSku(call, [&](const std::string& sku, long long) {
          if (lines.contains(sku)) lines[sku]["checked"] = checked;
        });
      });
    });
  }
  for (const auto& [operation, checked] :
       {std::pair{"cart/checkAllItems", true}, {"cart/uncheckAllItems", false}}) {
    serve(gateway, operation, [&world, checked = checked](const MainGatewayCall& call) {
      return cartOf(world, call, [&](Json& lines) {
        for (auto& [sku, line] : lines.items()) line["checked"] = checked;
      });
    });
  }
  serve(gateway, "cart/removeCheckedItem", [&world](const MainGatewayCall& call) {
    return cartOf(world, call, [&](Json& lines) {
      Json kept = Json::object();
      for (const auto& [sku, line] : lines.items())
        if (!line.value("checked", true)) kept[sku] = line;
      lines = std::move(kept);
    });
  });
  serve(gateway, "cart/sum", [&world](const MainGatewayCall& call) {
    // Reads without cartOf, so an empty uuid is not refused and sums the "" cart, which is usually
    // empty.
    const std::string cart = bodyText(call, "cartUuid");
    const long long total = world.locked([&](Json& data) {
      long long sum = 0;
      const Json& lines = data["facadeCarts"][cart];
      if (lines.is_object())
        for (const auto& [sku, line] : lines.items()) sum += line.value("num", 0LL);
      return sum;
    });
    return answer("0", Json{{"result", Json{{"num", total}}}});
  });
}

// ---------------------------------------------------------------- places, addresses, regions

Reply placeOf(const MainGatewayCall& call) {
  // An unparsable latitude reads as 0. Only the latitude is tested, within 0.01 degrees of the
  // sample place; the longitude is never checked.
  const double latitude = std::atof(bodyText(call, "latitude").c_str());
  const bool guomao = std::abs(latitude - sample::kGuomaoLatitude) < 0.01;
  if (!guomao) return answer("2", Json{{"msg", "无法定位"}});
  return answer("0", Json{{"result", Json{{"address", "北京市朝阳区建国门外大街1号国贸大厦"},
                                          {"city", "北京市"},
                                          {"district", "朝阳区"}}}});
}

Reply coordinatesOf(const MainGatewayCall& call) {
  // Any address text holding the sample place's word geocodes to the sample coordinates, which
  // std::to_string writes with six decimals.
  if (bodyText(call, "address").find("国贸") == std::string::npos)
    return answer("2", Json{{"msg", "地址无法解析"}});
  return answer("0", Json{{"result", Json{{"longitude", std::to_string(sample::kGuomaoLongitude)},
                                          {"latitude", std::to_string(sample::kGuomaoLatitude)}}}});
}

Reply addressList(SampleWorld& world, const MainGatewayCall& call) {
  const std::string pin = queryPin(call);
  if (pin.empty()) return answer("3", Json{{"msg", "请先登录"}});
  // addressBookOf seeds a pin seen for the first time, so listing alone creates its book.
  const Json addresses = world.locked([&](Json& data) { return addressBookOf(data, pin); });
  return answer("0", Json{{"result", addresses}, {"count", addresses.size()}});
}

// Inserts (no "id") or replaces (an "id" of the book) the address sent.
Reply writeAddress(SampleWorld& world, const MainGatewayCall& call, bool mayInsert) {
  const std::string pin = queryPin(call);
  if (pin.empty()) return answer("3", Json{{"msg", "请先登录"}});
  if (bodyText(call, "name").empty() || bodyText(call, "mobile").empty())
    return answer("1", Json{{"msg", "收货人和手机号不能为空"}});
  const std::string sentSelected = bodyText(call, "selected");
  // "selected" must be the text "true" or "false"; it is stored as a boolean.
  if (sentSelected != "true" && sentSelected != "false")
    return answer("1", Json{{"msg", "selected 无效"}});
  return world.locked([&](Json& data) {
    Json& book = addressBookOf(data, pin);
    // The whole body becomes the entry, extra members included. It is an object, since bodyText
    // found a name in it.
    Json entry = *call.body;
    entry["selected"] = sentSelected == "true";
    const std::string id = bodyText(call, "id");
    for (Json& held : book) {
      // Held ids are compared as text, so a numeric id 2 dumps as "2" and matches a sent "2".
      const std::string heldId =
          held["id"].is_string() ? held["id"].get<std::string>() : held["id"].dump();
      if (!id.empty() && heldId == id) {
        // Keeps the held id's own JSON type, number or text.
        entry["id"] = held["id"];
        held = entry;
        return answer("0", Json{{"result", Json{{"id", entry["id"]}}}});
      }
    }
    // An update needs an id already in the book, and an insert that sends an id not in the book is
    // refused as well.
    if (!mayInsert || !id.empty()) return answer("1", Json{{"msg", "地址不存在"}});
    long long next = 1;
    for (const Json& held : book)
      if (held["id"].is_number_integer()) next = std::max(next, held["id"].get<long long>() + 1);
    entry["id"] = next;
    book.push_back(entry);
    return answer("0", Json{{"result", Json{{"id", next}}}});
  });
}

Json region(const char* parent, const char* code, const char* name, int level) {
  return Json{{"parentAreaId", parent},
              {"areaCode", code},
              {"areaName", name},
              {"areaLevel", level},
              {"cod", true}};
}

Reply provinces(const MainGatewayCall&) {
  const Json list = Json::array({region("0", "1", "北京市", 1), region("0", "2", "上海市", 1)});
  return answer("0", Json{{"result", list}, {"count", list.size()}});
}

Reply cities(const MainGatewayCall& call) {
  const std::string parent = bodyText(call, "parentId");
  Json list = Json::array();
  // Only the two sample provinces have a city.
  if (parent == "1") list.push_back(region("1", "72", "北京市", 2));
  if (parent == "2") list.push_back(region("2", "2811", "上海市", 2));
  return answer("0", Json{{"result", list}, {"count", list.size()}});
}

Reply counties(const MainGatewayCall& call) {
  Json list = Json::array();
  // Only the one sample city has counties.
  if (bodyText(call, "parentId") == "72") {
    list.push_back(Json{{"id", 2799}, {"name", "东城区"}, {"cod", true}});
    list.push_back(Json{{"id", 2800}, {"name", "朝阳区"}, {"cod", true}});
  }
  return answer("0", Json{{"result", list}, {"count", list.size()}});
}

// ---------------------------------------------------------------- orders, user, feedback, version

// An order of the book as the older order list reads it; the checkout's
// orders may lack a member, which then reads null.
Json orderSummary(const Json& order) {
  return Json{{"orderId", order.value("orderId", Json())},
              {"customerName", order.value("customerName", "")},
              {"orderState", order.value("curTrack", Json())},
              {"dateSubmit", order.value("dateSubmit", "")},
              {"orderTypeName", "普通订单"},
              {"shouldPay", order.value("shouldpay", Json())},
              {"paymentType", order.value("paymentType", Json())},
              {"orderListBussinessInfovo",
               Json{{"stateName", order.value("orderStateName", "")},
                    {"paymentTypeName",
                     order.value("paymentType", Json()) == 4 ? "在线支付" : "货到付款"}}},
              {"orderWareInfosvo", order.value("orderProductList", Json::array())}};
}

Json orderBookOf(SampleWorld& world, const std::string& pin) {
  return world.locked([&](Json& data) {
    const Json& book = data["orders"][pin];
    // Copied out under the lock; a pin without orders reads as an empty book.
    return book.is_array() ? book : Json::array();
  });
}

Reply orderList(SampleWorld& world, const MainGatewayCall& call) {
  const std::string pin = queryPin(call);
  if (pin.empty()) return answer("3", Json{{"msg", "请先登录"}});
  const Json book = orderBookOf(world, pin);
  // The page is at least 1 and the size at least 0; a size of 0 returns no orders.
  const int page = std::max(number(bodyText(call, "page"), 1), 1);
  const int size = std::max(number(bodyText(call, "size"), 10), 0);
  Json infos = Json::array();
  // Newest first.
  for (size_t shown = 0, i = book.size(); i-- > 0;) {
    if (shown++ < static_cast<size_t>((page - 1) * size)) continue;
    if (infos.size() >= static_cast<size_t>(size)) break;
    infos.push_back(orderSummary(book[i]));
  }
  // The total count of the book, as text.
  return answer("0", Json{{"result", Json{{"orderListInfos", infos}}},
                          {"count", std::to_string(book.size())}});
}

Reply orderInfo(SampleWorld& world, const MainGatewayCall& call) {
  const std::string pin = queryPin(call);
  if (pin.empty()) return answer("3", Json{{"msg", "请先登录"}});
  for (const Json& order : orderBookOf(world, pin)) {
    // The stored id's JSON text must equal the id sent: a number 2147484648 matches "2147484648".
    if (order.value("orderId", Json()).dump() != bodyText(call, "orderId")) continue;
    Json detail = orderSummary(order);
    detail["id"] = order.value("orderId", Json());
    // Both spellings of the business info and ware list are kept.
    detail["orderBussinessInfoVO"] = detail["orderListBussinessInfovo"];
    detail["orderWareInfosVOList"] = detail["orderWareInfosvo"];
    detail["address"] = order.value("address", "");
    detail["mobile"] = order.value("mobile", "");
    detail["price"] = order.value("price", Json());
    detail["totalFee"] = order.value("totalfee", Json());
    detail["venderId"] = order.value("venderId", Json());
    detail["storeId"] = order.value("storeId", Json());
    return answer("0", Json{{"result", detail}});
  }
  return answer("1", Json{{"msg", "订单不存在"}});
}

Reply userFigures(const MainGatewayCall& call, const PictureServer& pictures) {
  // Only the sample account has figures.
  if (queryPin(call) != sample::kAccountPin) return answer("3", Json{{"msg", "用户不存在"}});
  return answer("0", Json{{"userImgUrl_B", pictures.url("/user/b.png")},
                          {"userImgUrl_M", pictures.url("/user/m.png")},
                          {"userImgUrl_S", pictures.url("/user/s.png")},
                          {"userQzName", "小明"},
                          {"userLevel", "金牌会员"},
                          {"userQzCard", 2},
                          {"userQzBeans", 1280},
                          {"userBalance", 56.5},
                          {"userCoupons", 3}});
}

Reply feedback(SampleWorld& world, const MainGatewayCall& call) {
  // Both the creator pin and the content must be non-empty text; the contact is optional.
  if (bodyText(call, "createPin").empty() || bodyText(call, "content").empty())
    return answer("1", Json{{"msg", "反馈内容不能为空"}});
  world.locked([&](Json& data) {
    data["facadeFeedback"].push_back(Json{{"pin", bodyText(call, "createPin")},
                                          {"content", bodyText(call, "content")},
                                          {"contact", bodyText(call, "contact")}});
  });
  return answer("0", Json{{"msg", "感谢您的反馈"}});
}

// Newer than any version the client runs: 9.9.
Reply versionCheck(const MainGatewayCall& call) {
  const std::string version = bodyText(call, "version");
  if (version.empty()) return answer("1", Json{{"msg", "缺少版本号"}});
  // Compared as text: "8.5" and "9.8" give true, "9.9" gives false.
  return answer("0", Json{{"detail", version < std::string("9.9")}, {"version", "9.9"}});
}

}  // namespace

void installFacadeService(SamplePeers& peers) {
  SampleWorld& world = peers.world;
  auto& gateway = peers.mainGateway;
  const PictureServer& pictures = peers.pictures;
  // Takes a plain function pointer, so every filter maker passed to it must be a lambda without
  // captures or a function.
  const auto search = [&gateway, &pictures](const char* operation, GoodsFilter (*filterOf)(const MainGatewayCall&)) {
    serve(gateway, operation, [&pictures, filterOf](const auto& call) { return goodsSearch(call, filterOf(call), pictures); });
  };
  search("search/searchGoods", [](const MainGatewayCall& call) { return nameHolds(call, "key"); });
  search("search/searchByCat", [](const MainGatewayCall&) { return everyGoods(); });
  search("search/searchByVender", [](const MainGatewayCall&) { return everyGoods(); });
  search("search/searchByKeyInVender", [](const MainGatewayCall& call) { return nameHolds(call, "key"); });
  search("search/searchByCatInVender", ofCategory);
  search("search/searchAnHourGoods", [](const MainGatewayCall&) { return everyGoods(); });
  serve(gateway, "search/searchNearestStores", [&pictures](const auto&) { return nearestStores(pictures); });
  serve(gateway, "eshop/storeinfo", storeInfo);
  serve(gateway, "eshop/getWareCategory", wareCategory);
  serve(gateway, "coupon/getVenderCoupons", venderCoupons);
  serve(gateway, "coupon/getMyCoupons",
        [&world](const auto& call) { return myCoupons(world, call); });
  serve(gateway, "coupon/receiveCoupon",
        [&world](const auto& call) { return receiveCoupon(world, call); });
  serve(gateway, "info/queryProductTransportCost", transportCost);
  serve(gateway, "product/info", [&pictures](const auto& call) { return productInfo(call, pictures); });
  serve(gateway, "local/getAddress", placeOf);
  serve(gateway, "local/getLL", coordinatesOf);
  serve(gateway, "address/getAddressList",
        [&world](const auto& call) { return addressList(world, call); });
  serve(gateway, "address/insertAddress",
        [&world](const auto& call) { return writeAddress(world, call, true); });
  serve(gateway, "address/updateAddress",
        [&world](const auto& call) { return writeAddress(world, call, false); });
  serve(gateway, "address/saveConsigneeAddress",
        [&world](const auto& call) { return writeAddress(world, call, true); });
  serve(gateway, "address/getProvinces", provinces);
  serve(gateway, "address/getCitys", cities);
  serve(gateway, "address/getCountys", counties);
  serve(gateway, "order/list", [&world](const auto& call) { return orderList(world, call); });
  serve(gateway, "order/info", [&world](const auto& call) { return orderInfo(world, call); });
  serve(gateway, "user/info", [&pictures](const auto& call) { return userFigures(call, pictures); });
  serve(
      gateway, "user/addfeedback", [&world](const auto& call) { return feedback(world, call); },
      true);
  // The version check's operation name comes from the sample constants.
  serve(gateway, sample::kUpdateVersionAddress, versionCheck);
  installCart(peers);
}

}  // namespace mirevo::testing
