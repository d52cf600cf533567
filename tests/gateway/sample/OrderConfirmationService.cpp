#include "tests/gateway/sample/OrderConfirmationService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SampleStores.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

constexpr const char* kStateKey = "orderConfirmation";
// The world's day from which a state's coupons and cards were dated.
constexpr const char* kDatedKey = "assetsDatedOn";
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

constexpr int64_t kDay = 86400;

// A day of the world's calendar, `days` from the moment `at`, followed by
// a time of that day.
std::string worldDay(int64_t at, int days, const char* time) {
  return server_clock::dayText(at + days * kDay) + " " + time;
}

// A coupon valid from a month before `now` for two months after it; an
// expired one ended the day before.
Json coupon(const char* id, const char* key, int type, double discount, bool usable, int64_t now,
            bool expired = false) {
  Json entry{{"id", id},
             {"key", key},
             {"couponType", type},
             {"couponStyle", 0},
             {"discount", discount},
             {"beginTime", worldDay(now, expired ? -60 : -30, "00:00:00")},
             {"endTime", worldDay(now, expired ? -1 : 60, "23:59:59")},
             {"couponLimitType", type == 0 ? 0 : 1},
             {"couponLimitInfo", type == 0 ? "" : "限Ovra超市商品"},
             {"selected", false},
             {"usable", usable}};
  if (type != 0) entry["quota"] = 99;
  return entry;
}

// A card valid from a month before `now` for a year; an expired one ended
// the day before.
Json card(const char* id, const char* key, double amount, double leaveMoney, int64_t now, bool expired = false) {
  return Json{{"id", id},
              {"key", key},
              {"amount", amount},
              {"discountUsed", amount - leaveMoney},
              {"leaveMoney", leaveMoney},
              {"selected", false},
              {"timeBegin", worldDay(now, expired ? -400 : -30, "12:00")},
              {"timeEnd", worldDay(now, expired ? -1 : 365, "12:00")}};
}

// A date text of the assets ("2015-9-10 12:00", "2015-03-31 23:59:59") as
// the servers' clock writes its moments, so that the two compare as texts;
// empty when it is no date.
std::string comparableTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 3) return {};
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return out;
}

// Whether an asset's end (a text) has passed by the servers' clock; one
// without a readable end never does.
bool hasExpired(const Json& end) {
  const std::string until = end.is_string() ? comparableTime(end.get<std::string>()) : "";
  return !until.empty() && until < server_clock::secondText(server_clock::now());
}

bool couponSpent(const Json& entry) { return entry.contains("spentBy"); }
bool couponExpired(const Json& entry) { return hasExpired(entry.value("endTime", Json())); }
bool cardExpired(const Json& entry) { return hasExpired(entry.value("timeEnd", Json())); }
double balanceOf(const Json& entry) { return entry.value("leaveMoney", 0.0); }
// A card an order can use: still in its dates, with something left on it.
bool cardUsable(const Json& entry) { return !cardExpired(entry) && balanceOf(entry) > 0; }

// A coupon's threshold ("quota", a number or its text); none when it has
// none.
std::optional<double> thresholdOf(const Json& entry) {
  const Json quota = entry.value("quota", Json());
  if (quota.is_number()) return quota.get<double>();
  if (quota.is_string() && !quota.get<std::string>().empty())
    return std::strtod(quota.get<std::string>().c_str(), nullptr);
  return std::nullopt;
}

// What the goods a coupon covers come to after their promotions: the
// supermarket's own lines for one limited to them, every line otherwise.
double goodsCoveredBy(const Json& state, const Json& entry) {
  const bool supermarketOnly = entry.value("couponLimitType", 0) != 0;
  double covered = 0;
  for (const auto& seller : state["sellers"]) {
    for (const auto& line : seller["wares"]) {
      const CatalogueGoods* goods = findGoods(replies::text(line.value("id", Json())));
      if (supermarketOnly &&
          (!goods || std::string_view(goods->venderId) != sample::kSupermarketVenderId))
        continue;
      covered += (line["price"].get<double>() - line["promotionDiscount"].get<double>()) *
                 line["buyNum"].get<int>();
    }
  }
  return covered;
}

bool couponFitsOrder(const Json& state, const Json& entry) {
  return sample::couponFits(thresholdOf(entry), goodsCoveredBy(state, entry),
                            entry.value("usable", false));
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

// The coupons left to the buyer: those still valid and fit for the order,
// and beside them the expired and unfit ones; a coupon an order spent is
// gone.
Json couponLists(const Json& state) {
  Json usable = Json::array();
  Json unusable = Json::array();
  for (auto entry : state["coupons"]) {
    if (couponSpent(entry)) continue;
    const bool canUse = couponFitsOrder(state, entry) && !couponExpired(entry);
    entry.erase("usable");
    (canUse ? usable : unusable).push_back(std::move(entry));
  }
  return Json{{"couponList", usable}, {"notCanUsedCouponList", unusable}};
}

// The cards an order can use, and any still applied to it; an expired card
// and one spent to 0.00 are not offered.
Json cardList(const Json& state) {
  Json cards = Json::array();
  for (const auto& entry : state["giftCards"]) {
    if (cardUsable(entry) || entry["selected"].get<bool>()) cards.push_back(entry);
  }
  return Json{{"giftCards", cards}};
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
    if (entry[apply ? "key" : "id"] != wanted) continue;
    if (couponSpent(entry)) return orderReply("1", "该优惠券已使用");
    if (apply && couponExpired(entry)) return orderReply("1", "该优惠券已过期");
    if (apply && !couponFitsOrder(state, entry)) return orderReply("1", "该优惠券不适用于本订单");
    entry["selected"] = apply;
    return orderAccepted(couponLists(state));
  }
  return orderReply("1", "优惠券不存在");
}

Reply useCard(Json& state, const Json& body, bool apply) {
  const std::string wanted = body.value(apply ? "giftCardkey" : "giftCardId", "");
  for (auto& entry : state["giftCards"]) {
    if (entry[apply ? "key" : "id"] != wanted) continue;
    if (apply && cardExpired(entry)) return orderReply("1", "该Korvo卡已过期");
    if (apply && balanceOf(entry) <= 0) return orderReply("1", "该Korvo卡余额不足");
    entry["selected"] = apply;
    priceOf(state);
    return orderAccepted(cardList(state));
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
// the maker account is bound to; paid online, it waits for its payment, or
// stands paid when its assets left nothing to pay.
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
  const long long dueCents = std::llround(due * 100);
  const bool online = state["paymentId"] != "1";
  Json order{{"orderId", orderId},
             {"specialServiceTag", "vexo_cs"},
             {"storeId", std::stoll(sample::kSupermarketStoreId)},
             {"venderId", std::stoll(sample::kSupermarketVenderId)},
             {"paymentType", online ? 4 : 1},
             {"curTrack", 0},
             // Paid online, it waits at its first step for a payment step.
             {"trackList", online ? "已提交,已付款,配送中,已完成" : "已提交,配送中,已完成"},
             {"cancelSwitch", true},
             {"orderStateName", "已提交"},
             {"customerName", address.value("name", "")},
             {"mobile", address.value("mobile", "")},
             {"address", address.value("fullAddress", "")},
             {"remark", ""},
             {"price", std::llround(goods * 100)},
             {"totalfee", std::llround(freight * 100)},
             {"discount", std::llround((goods + freight - due) * 100)},
             {"shouldpay", dueCents},
             {"servicePhone", kServicePhone},
             {"dateSubmit", server_clock::secondText(server_clock::now())},
             {"orderProductList", lines}};
  if (online && dueCents == 0) sample::markPaid(order);
  return order;
}

// Uses up what the order under confirmation was given: the applied
// coupon is spent, each applied card loses what it pays, the beans in use
// are spent; nothing stays applied for the next order. Returns what was
// used, for a cancel to give back.
Json useUpAssets(Json& state, long long orderId) {
  priceOf(state);
  Json used{{"cards", Json::array()}, {"beans", state["usedQzBean"]}};
  for (auto& entry : state["coupons"]) {
    if (!entry["selected"].get<bool>()) continue;
    used["coupon"] = entry["id"];
    entry["spentBy"] = orderId;
    entry["selected"] = false;
  }
  for (auto& entry : state["giftCards"]) {
    const double paid = entry.value("discountCurUsed", 0.0);
    if (entry["selected"].get<bool>() && paid > 0) {
      entry["leaveMoney"] = cents(balanceOf(entry) - paid);
      entry["discountUsed"] = cents(entry.value("discountUsed", 0.0) + paid);
      used["cards"].push_back(Json{{"id", entry["id"]}, {"paid", paid}});
    }
    entry["selected"] = false;
  }
  state["canUseQzBean"] = state["canUseQzBean"].get<int>() - state["usedQzBean"].get<int>();
  state["usedQzBean"] = 0;
  priceOf(state);
  return used;
}

void giveBack(Json& state, const Json& used) {
  for (auto& entry : state["coupons"]) {
    if (used.contains("coupon") && entry["id"] == used["coupon"]) entry.erase("spentBy");
  }
  for (const auto& spent : used.value("cards", Json::array())) {
    for (auto& entry : state["giftCards"]) {
      if (entry["id"] != spent["id"]) continue;
      const double paid = spent["paid"].get<double>();
      entry["leaveMoney"] = cents(balanceOf(entry) + paid);
      entry["discountUsed"] = cents(entry.value("discountUsed", 0.0) - paid);
    }
  }
  state["canUseQzBean"] = state["canUseQzBean"].get<int>() + used.value("beans", 0);
  priceOf(state);
}

// Places the order under confirmation: noted beside the confirmation, with
// what it used up, and put in the order book of the account the maker
// account is bound to, as the checkout's orders are.
Reply submit(Json& world, const std::string& pin, const Json& body, const PictureServer& pictures) {
  Json& state = world[kStateKey][pin];
  const Json price = priceOf(state);
  if (usesAssets(price) && body.value("userPayPWD", "") != md5Hex(sample::kPaymentPassword)) {
    return orderAccepted(Json{{"orderId", 0}, {"message", sample::kWrongPasswordMessage}});
  }
  if (body.value("lnglatType", "") != "1") return orderReply("1", "缺少坐标类型");
  if (state.value("address", Json::object()).value("id", "").empty()) return orderReply("1", "请选择收货地址");
  const long long orderId = kFirstOrderId + static_cast<long long>(state["placed"].size());
  const std::string book = sample::accountPinOfMaker(world, pin);
  const Json booked = bookedOrder(orderId, state, price, pictures);
  Json used = useUpAssets(state, orderId);
  state["placed"].push_back(Json{{"orderId", orderId},
                                 {"factPrice", price["factPrice"]},
                                 {"paymentId", state["paymentId"]},
                                 {"lng", body.value("lng", "")},
                                 {"lat", body.value("lat", "")},
                                 {"book", book},
                                 {"used", std::move(used)}});
  Json& books = world["orders"];
  if (!books.is_object()) books = Json::object();
  books[book].push_back(booked);
  return orderAccepted(Json{{"orderId", orderId}});
}

// A state kept before its assets were dated from the world's day (and had
// an expired card and coupon among them) takes the dates and the assets the
// world gives them today; once.
void dateAssetsFromTheWorldsDay(Json& state) {
  if (state.contains(kDatedKey)) return;
  const Json shipped = sampleOrderConfirmation();
  for (const auto& [list, dates] : {std::pair{"coupons", std::pair{"beginTime", "endTime"}},
                                    std::pair{"giftCards", std::pair{"timeBegin", "timeEnd"}}}) {
    for (const auto& fresh : shipped[list]) {
      Json* kept = nullptr;
      for (auto& entry : state[list]) {
        if (entry["id"] == fresh["id"]) kept = &entry;
      }
      if (!kept) {
        state[list].push_back(fresh);
        continue;
      }
      (*kept)[dates.first] = fresh[dates.first];
      (*kept)[dates.second] = fresh[dates.second];
    }
  }
  state[kDatedKey] = shipped[kDatedKey];
}

// Keeps a pin's confirmation state true to the servers' clock and to its
// goods before any operation reads it: an expired coupon or card, a coupon
// the goods no longer fit, or a card with nothing left no longer stays
// applied.
void bringUpToDate(Json& state) {
  dateAssetsFromTheWorldsDay(state);
  for (auto& entry : state["coupons"]) {
    if (entry["selected"].get<bool>() &&
        (couponSpent(entry) || couponExpired(entry) || !couponFitsOrder(state, entry)))
      entry["selected"] = false;
  }
  for (auto& entry : state["giftCards"]) {
    if (entry["selected"].get<bool>() && !cardUsable(entry)) entry["selected"] = false;
  }
  priceOf(state);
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
  // Dated from the world's day; one coupon and one card expired yesterday.
  const int64_t now = server_clock::now();
  state[kDatedKey] = server_clock::dayText(now);
  state["coupons"] = Json::array({coupon("7001", "KIRO-7001", 0, 10, true, now), coupon("7002", "KIRO-7002", 0, 5, true, now),
                                  coupon("7003", "TAVI-7003", 1, 20, true, now), coupon("7004", "KIRO-7004", 0, 8, false, now),
                                  coupon("7005", "TAVI-7005", 1, 30, false, now),
                                  coupon("7006", "KIRO-7006", 0, 15, true, now, true)});
  state["giftCards"] = Json::array({card("880001", "KVC0000880001", 50, 30, now), card("880002", "KVC0000880002", 100, 100, now),
                                    card("880003", "KVC0000880003", 20, 12.5, now),
                                    card("880004", "KVC0000880004", 50, 50, now, true)});
  state["canUseQzBean"] = 200;
  state["usedQzBean"] = 0;
  state["placed"] = Json::array();
  priceOf(state);
  return state;
}

bool sample::couponFits(std::optional<double> threshold, double coveredGoods, bool issuedUsable) {
  if (!threshold) return issuedUsable;
  // Compared in cents: sums of prices drift below a round amount.
  return std::llround(coveredGoods * 100) >= std::llround(*threshold * 100);
}

void sample::giveBackWhatAnOrderUsed(Json& world, const std::string& bookPin, const std::string& orderId) {
  const auto states = world.find(kStateKey);
  if (states == world.end() || !states->is_object()) return;
  for (auto& state : *states) {
    if (!state.is_object() || !state.contains("placed")) continue;
    for (auto& placed : state["placed"]) {
      if (replies::text(placed.value("orderId", Json())) != orderId || placed.value("book", "") != bookPin) continue;
      // An order kept before orders used their assets up has nothing to give.
      if (!placed.contains("used") || placed.value("givenBack", false)) return;
      placed["givenBack"] = true;
      const Json used = placed["used"];
      bringUpToDate(state);
      giveBack(state, used);
      return;
    }
  }
}

void installOrderConfirmationService(SamplePeers& peers) {
  peers.world.locked([](Json& data) { data[kStateKey][sample::kMakerPin] = sampleOrderConfirmation(); });
  const auto serveWorld = [&peers](const char* operation, PinPlace place, WorldOperation work) {
    peers.mainGateway.on(operation, [&world = peers.world, place, work](const MainGatewayCall& call) {
      const std::string pin = pinOf(call, place);
      if (pin.empty()) return orderReply("1", "未登录");
      return world.locked([&](Json& data) {
        if (!data[kStateKey].contains(pin)) return orderReply("1", "没有待结算的订单");
        bringUpToDate(data[kStateKey][pin]);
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
    return orderAccepted(cardList(state));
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
