/*
 * Adds the flower shop to the product gateway: banners, categories, a recommended list, in-shop
 * search, delivery promise times and web-cashier payment signing. Banner and category calls go
 * through onFlowerStore, which wraps whatever handler was installed first, so this must be
 * installed after the general store handlers. State shared through the world JSON is a banner load
 * counter, a one-shot promise script set by scriptPromise, a payment-sign serial, and the order
 * book read when signing. A signature is an HMAC-SHA256 over the signed fields, keyed by a
 * setting.
 */
#include "tests/gateway/sample/FlowerService.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/Replies.h"

namespace mirevo::testing {

// The signing key is a setting read at each signature, with a built-in default.
const sys::Setting kWebCashierSignSecret{"WEB_CASHIER_SIGN_SECRET", "loopback-cashier-secret-0618"};

namespace {

using replies::success;
using replies::text;

// The flower shop's vender (the store lookup names the shop itself).
constexpr const char* kFlowerVender = "6000";
// Goes into every signed field set as "merchantNum".
constexpr const char* kMerchantNum = "mrv-pay-6000";

// A missing or non-object body gives an empty text, so any check on it fails.
std::string bodyField(const GatewayCall& call, const char* key) {
  const Json body = call.body.value_or(Json());
  return body.is_object() ? text(body.value(key, Json())) : "";
}

// The flower vender's flowers, as its shops list them: "<name>_<flower words>".
std::vector<const CatalogueGoods*> flowers() { return goodsSoldAt(sample::kFlowerStoreId); }

// A flower named "A" with words "B" is listed as "A_B".
std::string listTitle(const CatalogueGoods& flower) { return std::string(flower.name) + "_" + flower.flowerWords; }

// Page 3 is "/page/flower-activity-3.html"; pages 1–5 are registered at install and linked from
// the banners.
std::string bannerPage(int n) { return "/page/flower-activity-" + std::to_string(n) + ".html"; }

// Passes calls for other stores on to the handler installed before.
void onFlowerStore(ProductGatewayServer& gateway, const std::string& operation,
                   std::function<bool(const GatewayCall&)> isFlower, ProductGatewayServer::Handler flower) {
  // Captured before the replacement; if there was none, the flower handler takes every call.
  ProductGatewayServer::Handler previous = gateway.handlerOf(operation);
  gateway.on(operation, [isFlower, flower, previous](const GatewayCall& call) {
    if (isFlower(call) || !previous) return flower(call);
    return previous(call);
  });
}

// The slots of a day; today's leave out those that have begun by the shop's
// clock, so that none is offered that could no longer be delivered in.
Json slotsOfDay(int day, int64_t now) {
  struct Slot {
    const char* start;
    const char* end;
    int startMinute;
  };
  static const Slot kTimes[] = {{"09:00", "12:00", 9 * 60}, {"14:00", "18:00", 14 * 60}, {"18:00", "21:00", 18 * 60}};
  Json slots = Json::array();
  for (const auto& [start, end, startMinute] : kTimes) {
    // A slot starting at 14:00 is 50400 seconds into the day, so it is dropped from 14:00:00 on
    // and still offered at 13:59:59.
    if (day == 0 && int64_t{startMinute} * 60 <= server_clock::secondOfDay(now)) continue;
    slots.push_back(Json{{"promiseStartTime", start},
                         {"promiseEndTime", end},
                         {"promiseTimeText", std::string(start) + "-" + end},
                         {"dingshida", day == 0 ? 0 : 1}});
  }
  return slots;
}

constexpr const char* kPromiseScriptKey = "flowerPromiseScript";
constexpr const char* kPaySignSerialKey = "paySignSerial";

// Today and the two days after it, by the shop's clock: the date and its
// text ("明天(06月19日)").
std::pair<std::string, std::string> promiseDay(int day, int64_t now) {
  static const char* const kNames[] = {"今天", "明天", "后天"};
  // Month and day are cut from positions 5–6 and 8–9, so dayText must lay dates out as
  // "YYYY-MM-DD"; day must be 0, 1 or 2 to index the names.
  const std::string date = server_clock::dayText(now + int64_t{day} * 86400);
  return {date, std::string(kNames[day]) + "(" + date.substr(5, 2) + "月" + date.substr(8, 2) + "日)"};
}

}  // namespace

void scriptPromise(SamplePeers& peers, PromiseScript script) {
  // Indexed by the enum's value, so this order must follow PromiseScript's; the name stays in the
  // world until the next promise call takes it.
  static const char* const kNames[] = {"DuplicateDay", "CodeOne", "NoReply"};
  peers.world.locked([&](Json& data) { data[kPromiseScriptKey] = kNames[static_cast<int>(script)]; });
}

std::string webCashierSign(const Json& fields) {
  std::string message;
  for (const auto& [key, value] : fields.items()) {
    if (key == "sign") continue;
    // Fields other than "sign" join as key=value with "&", in the object's key order;
    // {"a":"1","b":"x"} gives "a=1&b=x".
    message += (message.empty() ? "" : "&") + key + "=" + text(value);
  }
  const std::string secret = kWebCashierSignSecret.value();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < size; ++i) {
    // Two lowercase hex digits per byte, so a SHA-256 digest gives 64 characters.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

void installFlowerService(SamplePeers& peers) {
  auto& gateway = peers.productGateway;
  SamplePeers* world = &peers;
  const auto isFlowerShop = [](const char* key) {
    return [key](const GatewayCall& call) {
      const std::string value = bodyField(call, key);
      return value == sample::kFlowerStoreId || value == kFlowerVender;
    };
  };
  for (int i = 1; i <= 5; ++i) {
    peers.pictures.addPage(bannerPage(i), "Ovra鲜花 花礼活动" + std::to_string(i), "应季花礼，当日送达。");
  }
  onFlowerStore(gateway, "eshop/getImgsByPosition", isFlowerShop("bizCode"), [world](const GatewayCall&) {
    // The first load shows two banners; every later one the second list.
    const bool later = world->world.locked([](Json& data) {
      const bool seen = data.value("flowerBannerLoads", 0) > 0;
      data["flowerBannerLoads"] = data.value("flowerBannerLoads", 0) + 1;
      return seen;
    });
    Json list = Json::array();
    for (int i = later ? 3 : 1; i <= (later ? 5 : 2); ++i) {
      list.push_back(Json{{"id", 700 + i},
                          {"url", world->pictures.url("/banner/flower" + std::to_string(i) + ".png")},
                          {"activityUrl", world->pictures.url(bannerPage(i))},
                          {"imgwidth", 640},
                          {"imgheight", 240},
                          {"seq", i},
                          {"yn", 1}});
    }
    return success(Json{{"list", list}});
  });
  // Each kind of flower is open but one, whose flag comes as a text.
  onFlowerStore(gateway, "eshop/getWareCategory", isFlowerShop("venderId"), [](const GatewayCall&) {
    Json list = Json::array();
    for (const auto& category : categoriesOfVender(kFlowerVender)) {
      list.push_back(Json{{"id", category.id},
                          {"parentId", category.parentId},
                          {"title", category.title},
                          {"open", category.id == 603 ? Json("0") : Json(true)}});
    }
    return success(list);
  });
  gateway.on("zone/getRecommendListByZone", [world](const GatewayCall& call) {
    Json list = Json::array();
    // Another vender still gets success, with an empty list.
    if (bodyField(call, "venderId") == kFlowerVender) {
      for (const auto* flower : flowers()) {
        list.push_back(Json{{"skuId", flower->skuId},
                            {"title", listTitle(*flower)},
                            {"iconUrl", world->pictures.url(picturePath(*flower))},
                            {"price", flower->price}});
      }
    }
    return success(Json{{"promotionSkuList", list}});
  });
  gateway.on("search/searchByCatInShop4O2O", [world](const GatewayCall& call) {
    Json list = Json::array();
    for (const auto* flower : goodsSoldAt(bodyField(call, "storeId"))) {
      if (std::string(flower->venderId) != kFlowerVender) continue;
      // The body's "filtType" is compared with the category as decimal text.
      if (std::to_string(flower->category) != bodyField(call, "filtType")) continue;
      list.push_back(Json{{"wprice", flower->price},
                          {"wareid", flower->skuId},
                          {"imageurl", world->pictures.url(picturePath(*flower))},
                          {"warename", listTitle(*flower)}});
    }
    return success(list);
  });
  gateway.on("promise/getPromiseTime", [world](const GatewayCall& call) {
    // Read and erased in one lock, so a script affects only the next promise call.
    const std::string script = world->world.locked([](Json& data) {
      const std::string taken = data.value(kPromiseScriptKey, "");
      data.erase(kPromiseScriptKey);
      return taken;
    });
    if (script == "CodeOne") return ProductGatewayServer::envelope("1", "暂无可预约时间", nullptr);
    if (script == "NoReply") {
      Reply dropped = Reply::json("{}");
      // No byte of the reply is sent, so the client sees silence.
      dropped.dropAfterBytes = 0;
      return dropped;
    }
    const std::string station = bodyField(call, "stationNo");
    if (station != sample::kFlowerStoreId && station != sample::kSecondFlowerStoreId) {
      return ProductGatewayServer::envelope("1", "该门店不支持预约配送", nullptr);
    }
    // Today goes once its last slot has begun.
    const int64_t now = server_clock::now();
    Json days = Json::array();
    for (int day = 0; day < 3; ++day) {
      Json slots = slotsOfDay(day, now);
      // Today drops out once its last slot (18:00) has begun, leaving two days; days[1] then
      // exists for the duplicate script.
      if (slots.empty()) continue;
      const auto [date, text] = promiseDay(day, now);
      days.push_back(Json{{"promiseDate", date}, {"promiseDateText", text}, {"promiseTimeRespItems", std::move(slots)}});
    }
    if (script == "DuplicateDay") days[1]["promiseDateText"] = days[0]["promiseDateText"];
    return success(Json{{"promiseRespItems", days}});
  });
  gateway.on("webpay/pay/sign", [world](const GatewayCall& call) {
    if (call.raw.method != "GET") return ProductGatewayServer::envelope("1", "请求方式错误", nullptr);
    const std::string pin = call.field("mrvPin").value_or("");
    const std::string orderNum = bodyField(call, "merchantOrderNum");
    const auto order = world->world.locked([&](Json& data) -> std::optional<Json> {
      // A missing or non-list book for the pin counts as no order.
      const Json& book = data["orders"][pin];
      if (!book.is_array()) return std::nullopt;
      for (const auto& entry : book) {
        if (text(entry.value("orderId", Json())) == orderNum) return entry;
      }
      return std::nullopt;
    });
    if (pin.empty() || !order) return ProductGatewayServer::envelope("1", "订单不存在", nullptr);
    // An order paymentRefusal turns away is answered with code "1" and its reason as message.
    if (const auto refusal = sample::paymentRefusal(*order)) return ProductGatewayServer::envelope("1", *refusal, nullptr);
    Json fields = Json::object();
    fields["merchantOrderNum"] = orderNum;
    fields["merchantNum"] = kMerchantNum;
    fields["merchantUserId"] = bodyField(call, "merchantUserId");
    // The amount comes from the stored order's "shouldpay", 0 when it has none, never from the
    // request.
    fields["tradeAmount"] = text(order->value("shouldpay", Json(0)));
    fields["tradeName"] = bodyField(call, "tradeName");
    fields["tradeDescription"] = bodyField(call, "tradeDescription");
    // Each signature is a payment of its own, so that two signatures of one
    // order give two tokens, of which the cashier takes one at the most.
    const long long serial = world->world.locked([](Json& data) {
      const long long next = data.value(kPaySignSerialKey, 0LL) + 1;
      data[kPaySignSerialKey] = next;
      return next;
    });
    // The serial is shared by all orders: order "123" signed when the serial reaches 4 gets
    // "123-4".
    fields["tradeNo"] = orderNum + "-" + std::to_string(serial);
    // Signed last so the signature covers tradeNo; webCashierSign skips "sign" itself.
    fields["sign"] = webCashierSign(fields);
    return success(fields);
  });
}

}  // namespace mirevo::testing
