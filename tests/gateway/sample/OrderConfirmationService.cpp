#include "tests/gateway/sample/OrderConfirmationService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/SampleStores.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

constexpr const char* kStateKey = "orderConfirmation";
constexpr double kFreight = 5.0;
constexpr double kOneHourFee = 6.0;
constexpr int kBeansPerYuan = 100;
constexpr long long kFirstOrderId = 3100000001LL;
constexpr const char* kServicePhone = "400-606-5500";

enum class PinPlace { Field, Body, Either };

Reply orderReply(const char* code, const std::string& msg, Json result = nullptr) {
  Json reply = Json::object();
  reply["code"] = code;
  reply["msg"] = msg;
  if (!result.is_null()) reply["result"] = std::move(result);
  return Reply::json(reply.dump());
}

Reply orderAccepted(Json result) { return orderReply("0", "", std::move(result)); }

std::string md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

double cents(double amount) { return std::round(amount * 100) / 100; }

// A goods line of the catalogue at its price, with what its promotion takes
// off each piece; its picture is a path on the picture host until answered.
Json ware(const char* skuId, int count, bool oneHour) {
  const CatalogueGoods& goods = *findGoods(skuId);
  return Json{{"id", goods.skuId},   {"name", goods.name},   {"imgUrl", picturePath(goods)},
              {"buyNum", count},     {"price", goods.price}, {"promotionDiscount", goods.promotion},
              {"oneHour", oneHour}};
}

Json coupon(const char* id, const char* key, int type, double discount, bool usable) {
  Json entry{{"id", id},
             {"key", key},
             {"couponType", type},
             {"couponStyle", 0},
             {"discount", discount},
             {"beginTime", "2015-03-01 00:00:00"},
             {"endTime", "2015-03-31 23:59:59"},
             {"couponLimitType", type == 0 ? 0 : 1},
             {"couponLimitInfo", type == 0 ? "" : "限Ovra超市商品"},
             {"selected", false},
             {"usable", usable}};
  if (type != 0) entry["quota"] = 99;
  return entry;
}

Json card(const char* id, const char* key, double amount, double leaveMoney) {
  return Json{{"id", id},          {"key", key},          {"amount", amount},
              {"discountUsed", 0}, {"leaveMoney", leaveMoney}, {"selected", false},
              {"timeBegin", "2014-9-10 12:00"}, {"timeEnd", "2015-9-10 12:00"}};
}

// What the order costs now, and what each asset takes off it; the cards
// are spent in list order against what is left to pay.
Json priceOf(Json& state) {
  double goods = 0;
  double promotion = 0;
  for (const auto& seller : state["sellers"]) {
    for (const auto& line : seller["wares"]) {
      goods += line["price"].get<double>() * line["buyNum"].get<int>();
      promotion += line["promotionDiscount"].get<double>() * line["buyNum"].get<int>();
    }
  }
  const double freight = state["selectOneHour"].get<bool>() ? kOneHourFee : kFreight;
  double due = goods - promotion + freight;
  double couponDiscount = 0;
  for (const auto& entry : state["coupons"]) {
    if (entry["selected"].get<bool>()) couponDiscount += entry["discount"].get<double>();
  }
  due = std::max(0.0, due - couponDiscount);
  const double beans = static_cast<double>(state["usedQzBean"].get<int>()) / kBeansPerYuan;
  due = std::max(0.0, due - beans);
  double giftDiscount = 0;
  for (auto& entry : state["giftCards"]) {
    double used = 0;
    if (entry["selected"].get<bool>()) used = std::min(entry["leaveMoney"].get<double>(), due);
    entry["discountCurUsed"] = cents(used);
    due -= used;
    giftDiscount += used;
  }
  return Json{{"orderPrimitivePrice", cents(goods)},   {"orderPromotionDiscount", cents(promotion)},
              {"orderCashBack", 0},                    {"orderTotalFee", freight},
              {"factPrice", cents(due)},               {"couponDiscount", cents(couponDiscount)},
              {"currentUsedBalance", 0},               {"currentUsedQzBean", cents(beans)},
              {"giftCardDiscount", cents(giftDiscount)}};
}

bool usesAssets(const Json& price) {
  for (const char* key : {"couponDiscount", "currentUsedBalance", "currentUsedQzBean", "giftCardDiscount"}) {
    if (price[key].get<double>() > 0) return true;
  }
  return false;
}

Json sellersOf(const Json& state, const PictureServer& pictures) {
  const bool oneHour = state["selectOneHour"].get<bool>();
  Json sellers = Json::array();
  for (const auto& seller : state["sellers"]) {
    Json anHour = Json::array();
    Json common = Json::array();
    for (auto line : seller["wares"]) {
      const bool fast = oneHour && line["oneHour"].get<bool>();
      line.erase("oneHour");
      line["imgUrl"] = pictures.url(line["imgUrl"].get<std::string>());
      (fast ? anHour : common).push_back(std::move(line));
    }
    sellers.push_back(Json{{"venderName", seller["venderName"]}, {"pack", {{"anHourPack", anHour}, {"commonPack", common}}}});
  }
  return sellers;
}

Json couponLists(const Json& state) {
  Json usable = Json::array();
  Json unusable = Json::array();
  for (auto entry : state["coupons"]) {
    const bool canUse = entry["usable"].get<bool>();
    entry.erase("usable");
    (canUse ? usable : unusable).push_back(std::move(entry));
  }
  return Json{{"couponList", usable}, {"notCanUsedCouponList", unusable}};
}

Json beanState(const Json& state) {
  const int used = state["usedQzBean"].get<int>();
  return Json{{"qzBeanVO",
               {{"usedQzBeanCount", used},
                {"qzBeanDiscount", cents(static_cast<double>(used) / kBeansPerYuan)},
                {"canUseQzBeanCount", state["canUseQzBean"]},
                {"totalQzBeanCount", state["canUseQzBean"]},
                {"rate", kBeansPerYuan}}}};
}

// The pin as the caller placed it; empty when it is missing or misplaced.
std::string pinOf(const MainGatewayCall& call, PinPlace place) {
  const auto field = call.field("pin");
  const std::string inBody = call.body && call.body->is_object() ? call.body->value("pin", "") : "";
  if (place != PinPlace::Body && field && !field->empty() && inBody.empty()) return *field;
  if (place != PinPlace::Field && !inBody.empty() && (!field || field->empty())) return inBody;
  return {};
}

Json bodyOf(const MainGatewayCall& call) {
  return call.body && call.body->is_object() ? *call.body : Json::object();
}

using Operation = std::function<Reply(Json& state, const Json& body)>;
// An operation that reaches beyond the pin's confirmation state.
using WorldOperation = std::function<Reply(Json& world, const std::string& pin, const Json& body)>;

Reply orderOf(Json& state, const Json& body) {
  const std::string addressId = body.value("id", "");
  if (addressId.empty()) return orderReply("1", "请选择收货地址");
  Json result = Json::object();
  result["address"] = {{"id", addressId},
                       {"name", body.value("name", "")},
                       {"mobile", body.value("mobile", "")},
                       {"fullAddress", body.value("fullAddress", "")}};
  // The order goes to the address it was last confirmed for.
  state["address"] = result["address"];
  result["orderPrice"] = priceOf(state);
  result["paymentList"] = Json::array({{{"id", 4}, {"name", "在线支付"}}, {{"id", 1}, {"name", "货到付款"}}});
  result["enabledCod"] = state["enabledCod"];
  result["displayOneHour"] = state["displayOneHour"];
  result["selectOneHour"] = state["selectOneHour"];
  return orderAccepted(std::move(result));
}

Reply saveShipment(Json& state, const Json& body) {
  if (!body.contains("selectOneHour") || !body["selectOneHour"].is_boolean())
    return orderReply("1", "配送方式有误");
  state["selectOneHour"] = body["selectOneHour"];
  const Json price = priceOf(state);
  return orderAccepted(Json{{"orderPrimitivePrice", price["orderPrimitivePrice"]},
                            {"orderCashBack", price["orderCashBack"]},
                            {"orderTotalFee", price["orderTotalFee"]}});
}

Reply savePayment(Json& state, const Json& body) {
  const std::string id = body.value("paymentId", "");
  if (id != "4" && !(id == "1" && state["enabledCod"].get<bool>()))
    return orderReply("1", "不支持该支付方式");
  state["paymentId"] = id;
  return orderAccepted(Json::object());
}

Reply useCoupon(Json& state, const Json& body, bool apply) {
  const std::string wanted = body.value("couponId", "");
  for (const auto& entry : state["coupons"]) {
    if (apply && entry["selected"].get<bool>()) return orderReply("1", "您一次只能用一张券！");
  }
  for (auto& entry : state["coupons"]) {
    if (entry[apply ? "key" : "id"] == wanted && entry["usable"].get<bool>()) {
      entry["selected"] = apply;
      return orderAccepted(couponLists(state));
    }
  }
  return orderReply("1", "优惠券不存在");
}

Reply useCard(Json& state, const Json& body, bool apply) {
  const std::string wanted = body.value(apply ? "giftCardkey" : "giftCardId", "");
  for (auto& entry : state["giftCards"]) {
    if (entry[apply ? "key" : "id"] == wanted) {
      entry["selected"] = apply;
      priceOf(state);
      return orderAccepted(Json{{"giftCards", state["giftCards"]}});
    }
  }
  return orderReply("1", "Korvo卡不存在");
}

Reply useBeans(Json& state, const Json& body) {
  const Json& count = body.contains("usedQzBean") ? body["usedQzBean"] : Json();
  if (!count.is_number()) return orderReply("1", "Korvo豆数量有误");
  const double wanted = count.get<double>();
  if (wanted != 0 && wanted != state["canUseQzBean"].get<double>())
    return orderReply("1", "Korvo豆数量有误");
  state["usedQzBean"] = static_cast<int>(wanted);
  return orderAccepted(beanState(state));
}

// The placed order as the order book keeps it, in cents, for the account
// the maker account is bound to; it waits for its payment when paid online.
Json bookedOrder(long long orderId, const Json& state, const Json& price, const PictureServer& pictures) {
  const auto inCents = [](const Json& yuan) { return std::llround(yuan.get<double>() * 100); };
  Json lines = Json::array();
  for (const auto& seller : state["sellers"]) {
    for (const auto& line : seller["wares"]) {
      lines.push_back(Json{{"sku", line["id"]},
                           {"name", line["name"]},
                           {"price", inCents(line["price"])},
                           {"imgPath", pictures.url(line["imgUrl"].get<std::string>())},
                           {"num", line["buyNum"]}});
    }
  }
  const Json address = state.value("address", Json::object());
  const double goods = price["orderPrimitivePrice"].get<double>();
  const double freight = price["orderTotalFee"].get<double>();
  const double due = price["factPrice"].get<double>();
  return Json{{"orderId", orderId},
              {"specialServiceTag", "vexo_cs"},
              {"storeId", std::stoll(sample::kSupermarketStoreId)},
              {"venderId", std::stoll(sample::kSupermarketVenderId)},
              {"paymentType", state["paymentId"] == "1" ? 1 : 4},
              {"curTrack", 0},
              {"trackList", "已提交,配送中,已完成"},
              {"cancelSwitch", true},
              {"orderStateName", "已提交"},
              {"customerName", address.value("name", "")},
              {"mobile", address.value("mobile", "")},
              {"address", address.value("fullAddress", "")},
              {"remark", ""},
              {"price", std::llround(goods * 100)},
              {"totalfee", std::llround(freight * 100)},
              {"discount", std::llround((goods + freight - due) * 100)},
              {"shouldpay", std::llround(due * 100)},
              {"servicePhone", kServicePhone},
              {"dateSubmit", server_clock::secondText(server_clock::now())},
              {"orderProductList", lines}};
}

// Places the order under confirmation: noted beside the confirmation and
// put in the order book of the account the maker account is bound to, as
// the checkout's orders are.
Reply submit(Json& world, const std::string& pin, const Json& body, const PictureServer& pictures) {
  Json& state = world[kStateKey][pin];
  const Json price = priceOf(state);
  if (usesAssets(price) && body.value("userPayPWD", "") != md5Hex(sample::kPaymentPassword)) {
    return orderAccepted(Json{{"orderId", 0}, {"message", sample::kWrongPasswordMessage}});
  }
  if (body.value("lnglatType", "") != "1") return orderReply("1", "缺少坐标类型");
  if (state.value("address", Json::object()).value("id", "").empty()) return orderReply("1", "请选择收货地址");
  const long long orderId = kFirstOrderId + static_cast<long long>(state["placed"].size());
  state["placed"].push_back(Json{{"orderId", orderId}, {"factPrice", price["factPrice"]}, {"paymentId", state["paymentId"]},
                                 {"lng", body.value("lng", "")}, {"lat", body.value("lat", "")}});
  Json& books = world["orders"];
  if (!books.is_object()) books = Json::object();
  books[sample::accountPinOfMaker(world, pin)].push_back(bookedOrder(orderId, state, price, pictures));
  return orderAccepted(Json{{"orderId", orderId}});
}

}  // namespace

Json sampleOrderConfirmation() {
  Json state = Json::object();
  // The supermarket's own goods and its dairy vender's, one of them promoted.
  state["sellers"] = Json::array(
      {{{"venderName", venderName(sample::kSupermarketVenderId)},
        {"wares", {ware("100001", 2, true), ware("10201102", 1, true), ware("10201106", 1, false)}}},
       {{"venderName", venderName(sample::kSecondVenderId)},
        {"wares", {ware("400002", 1, true), ware("500001", 1, false)}}}});
  state["enabledCod"] = true;
  state["displayOneHour"] = true;
  state["selectOneHour"] = false;
  state["paymentId"] = "4";
  state["coupons"] = Json::array({coupon("7001", "KIRO-7001", 0, 10, true), coupon("7002", "KIRO-7002", 0, 5, true),
                                  coupon("7003", "TAVI-7003", 1, 20, true), coupon("7004", "KIRO-7004", 0, 8, false),
                                  coupon("7005", "TAVI-7005", 1, 30, false)});
  state["giftCards"] = Json::array({card("880001", "KVC0000880001", 50, 30), card("880002", "KVC0000880002", 100, 100),
                                    card("880003", "KVC0000880003", 20, 12.5)});
  state["canUseQzBean"] = 200;
  state["usedQzBean"] = 0;
  state["placed"] = Json::array();
  priceOf(state);
  return state;
}

void installOrderConfirmationService(SamplePeers& peers) {
  peers.world.locked([](Json& data) { data[kStateKey][sample::kMakerPin] = sampleOrderConfirmation(); });
  const auto serveWorld = [&peers](const char* operation, PinPlace place, WorldOperation work) {
    peers.mainGateway.on(operation, [&world = peers.world, place, work](const MainGatewayCall& call) {
      const std::string pin = pinOf(call, place);
      if (pin.empty()) return orderReply("1", "未登录");
      return world.locked([&](Json& data) {
        if (!data[kStateKey].contains(pin)) return orderReply("1", "没有待结算的订单");
        return work(data, pin, bodyOf(call));
      });
    });
  };
  const auto serve = [&serveWorld](const char* operation, PinPlace place, Operation work) {
    serveWorld(operation, place, [work](Json& data, const std::string& pin, const Json& body) {
      return work(data[kStateKey][pin], body);
    });
  };
  serve("order/getCurrentOrder", PinPlace::Field, orderOf);
  serve("order/checkFundsPwdResult", PinPlace::Field,
        [](Json&, const Json&) { return orderAccepted(true); });
  serve("order/saveShipment", PinPlace::Field, saveShipment);
  serve("order/savePayment", PinPlace::Field, savePayment);
  serveWorld("order/submit", PinPlace::Field,
             [&pictures = peers.pictures](Json& data, const std::string& pin, const Json& body) {
               return submit(data, pin, body, pictures);
             });
  serve("order/getSkuList", PinPlace::Field,
        [&pictures = peers.pictures](Json& state, const Json&) {
          return orderAccepted(sellersOf(state, pictures));
        });
  // The assets rows send the pin in the body, the choosers beside it.
  serve("order/getCouponList", PinPlace::Either,
        [](Json& state, const Json&) { return orderAccepted(couponLists(state)); });
  serve("order/getGiftCardList", PinPlace::Either, [](Json& state, const Json&) {
    return orderAccepted(Json{{"giftCards", state["giftCards"]}});
  });
  serve("order/useCoupon", PinPlace::Body, [](Json& state, const Json& body) { return useCoupon(state, body, true); });
  serve("order/cancelCoupon", PinPlace::Body, [](Json& state, const Json& body) { return useCoupon(state, body, false); });
  serve("order/useGiftCard", PinPlace::Body, [](Json& state, const Json& body) { return useCard(state, body, true); });
  serve("order/cancelGiftCard", PinPlace::Body, [](Json& state, const Json& body) { return useCard(state, body, false); });
  serve("order/getQzBean", PinPlace::Field,
        [](Json& state, const Json&) { return orderAccepted(beanState(state)); });
  serve("order/useCancelEditQzBean", PinPlace::Field, useBeans);
}

}  // namespace mirevo::testing
