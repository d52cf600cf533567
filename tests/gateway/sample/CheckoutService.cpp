/*
 * Serves the sample checkout's two product-gateway operations: settling the caller's cart, and
 * submitting an order. Each call passes first through a one-shot fault injector that reads and
 * erases the fault named for that operation in the shared world. Settlement asks the gateway's own
 * cart and address handlers internally, prices the checked lines and issues a numbered token
 * recorded under the world's "checkout" bookkeeping. Submission must present a token issued for
 * the same cart, still unused and carrying the same discount code. Only after every other check
 * passes does it mark the token used, append the order to the pin's book and ask the cart to drop
 * that store's checked lines. Each handler call builds a fresh CheckoutService over the same
 * peers, so all state lives in the locked world JSON, none in the object.
 */
#include "tests/gateway/sample/CheckoutService.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/Replies.h"

namespace mirevo::testing {
namespace {

using replies::text;

// Order ids start above 2^31, as the live order book's do.
constexpr long long kFirstOrderId = 2147483648LL + 1000;
// Added to every settlement and every order, both in the freight member and in the amount to pay.
constexpr double kFreight = 5.00;
// World key shared by withFault, which consumes entries, and injectCheckoutFault, which writes
// them; it maps an operation name to the name of the fault pending for it.
constexpr const char* kCheckoutFaultsKey = "checkoutFaults";

// Rounds to the nearest cent rather than truncating, so 12.9 yuan, held as 12.8999…, gives 1290
// and not 1289.
long long cents(double yuan) { return std::llround(yuan * 100); }

// The checkout service says "success": false besides its code.
Reply refusal(const std::string& msg) {
  // The envelope only exists as a serialized reply body, so it is parsed back to add the member
  // and dumped again.
  Reply reply = ProductGatewayServer::envelope("1", msg, nullptr);
  Json body = Json::parse(reply.body);
  body["success"] = false;
  reply.body = body.dump();
  return reply;
}

// The service's own bookkeeping, made on first use.
Json& bookkeeping(Json& world) {
  // operator[] creates the member on first use; anything there that is not an object, a fresh null
  // included, is replaced by an empty token map, which also drops any counters.
  Json& book = world["checkout"];
  if (!book.is_object()) book = Json{{"uniques", Json::object()}};
  return book;
}

// The envelope of an internal answer ("result" when "code" is "0").
const Json& valueOrNull(const Json& object, const std::string& key) {
  // One null that lives for the whole program, so an absent key can still be returned by reference
  // without inserting it, unlike operator[].
  static const Json kNone;
  const auto it = object.find(key);
  return it == object.end() ? kNone : *it;
}

// Empty when there is no reply, when the body is not a JSON object, or when its "code", read
// through text, is not "0"; otherwise the "result" member, null when absent.
std::optional<Json> resultOf(const std::optional<Reply>& reply) {
  if (!reply) return std::nullopt;
  // Parsing without exceptions turns a malformed body into a discarded value, which fails
  // is_object instead of throwing.
  const Json body = Json::parse(reply->body, nullptr, false);
  if (!body.is_object() || text(body.value("code", Json())) != "0") return std::nullopt;
  return body.value("result", Json());
}

// The type each field of a request must have: a text, a number, or either.
enum class Kind { Text, Number, TextOrNumber };
// One field's expected kind, and whether its absence is itself a problem.
struct FieldRule {
  const char* key;
  Kind kind;
  bool required;
};
// Reports the key of the first failing rule in the order given, or "body" when the body is not an
// object. An optional key that is present must still have its kind, so a null "storeId" fails.
std::optional<std::string> typeProblem(const Json& body, std::initializer_list<FieldRule> rules) {
  if (!body.is_object()) return "body";
  for (const auto& rule : rules) {
    const auto it = body.find(rule.key);
    if (it == body.end()) {
      if (rule.required) return rule.key;
      continue;
    }
    // Text rejects numbers and Number rejects strings; TextOrNumber takes either. For example
    // "unique" sent as 7 passes, but "aging" sent as "1" fails.
    const bool fits = (rule.kind != Kind::Number && it->is_string()) || (rule.kind != Kind::Text && it->is_number());
    if (!fits) return rule.key;
  }
  return std::nullopt;
}

// What an online-paid flower order lacks: a flower shop, its slot's start
// and end as "<date> HH:mm:00" with a start still ahead, "onTime" 0 or 1,
// and the orderer's phone folded into the remark.
std::optional<std::string> flowerOrderProblem(const Json& body) {
  const std::string store = text(body.value("produceStationNo", Json()));
  // Only the two sample flower shops are accepted here; the supermarket is refused on this path.
  if (store != sample::kFlowerStoreId && store != sample::kSecondFlowerStoreId) return "门店不存在";
  // Compiled once; the seconds must literally be "00", so "12:30:15" fails.
  static const std::regex kTime("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:00");
  for (const char* key : {"sendTime", "deliveryTime"}) {
    const Json& time = valueOrNull(body, key);
    if (!time.is_string() || !std::regex_match(time.get<std::string>(), kTime)) return std::string("参数错误:") + key;
  }
  // A slot that has begun by the shop's clock is no longer delivered in
  // (both texts read in its zone, so they compare as texts).
  if (body["sendTime"].get<std::string>() <= server_clock::secondText(server_clock::now())) {
    return "送花时间已过，请重新选择送花时间";
  }
  const Json& onTime = valueOrNull(body, "onTime");
  // A missing member reads as the shared null and fails, as does the string "0".
  if (onTime != Json(0) && onTime != Json(1)) return "参数错误:onTime";
  // typeProblem has already ensured the remark is text when present, so value() cannot throw; only
  // the label's presence anywhere in the remark is checked.
  if (body.value("orderBuyerRemark", "").find("订花人电话:") == std::string::npos) return "参数错误:orderBuyerRemark";
  return std::nullopt;
}

// Holds nothing but the peers reference. Every registered handler rebuilds an instance from a
// captured pointer, so the instance that runs install need not outlive it.
class CheckoutService {
 public:
  explicit CheckoutService(SamplePeers& peers) : peers_(peers) {}

  void install() {
    // Captured as a pointer because the installing instance is a temporary made by
    // installCheckoutService.
    SamplePeers* peers = &peers_;
    peers_.productGateway.on("order/getCurrentSettlement", [peers](const GatewayCall& call) {
      return CheckoutService(*peers).withFault("order/getCurrentSettlement", call,
                                               [&](const GatewayCall& c) { return CheckoutService(*peers).settle(c); });
    });
    peers_.productGateway.on("order/submitOrder", [peers](const GatewayCall& call) {
      return CheckoutService(*peers).withFault("order/submitOrder", call,
                                               [&](const GatewayCall& c) { return CheckoutService(*peers).submit(c); });
    });
  }

 private:
  template <class Answer>
  Reply withFault(const std::string& operation, const GatewayCall& call, Answer answer) {
    // Reading and erasing under one lock makes a fault fire on exactly the next call of that
    // operation. An operation with nothing pending gives an empty name, which matches no branch
    // below.
    const std::string fault = peers_.world.locked([&](Json& world) {
      Json& faults = world[kCheckoutFaultsKey];
      if (!faults.is_object() || !faults.contains(operation)) return std::string();
      const std::string name = faults[operation].get<std::string>();
      faults.erase(operation);
      return name;
    });
    if (fault == "drop") {
      Reply dropped = Reply::json("{}");
      // Zero bytes allowed makes the connection close before any body is sent.
      dropped.dropAfterBytes = 0;
      return dropped;
    }
    if (fault == "code1") return refusal("服务繁忙，请稍后再试");
    // A JSON array where callers expect the envelope object.
    if (fault == "list") return Reply::json("[{\"code\":\"0\"}]");
    if (fault == "successFalse" || fault == "successMissing") {
      // Refused without taking anything: the token and the cart stay.
      Json body = Json::parse(ProductGatewayServer::envelope("0", "下单失败", nullptr).body);
      if (fault == "successFalse") body["success"] = false;
      return Reply::json(body.dump());
    }
    // Delay, noUnique, no fault and any unknown name all run the real handler; the first two then
    // alter its reply.
    Reply reply = answer(call);
    if (fault == "delay") reply.delay = std::chrono::milliseconds(2000);
    if (fault == "noUnique") {
      Json body = Json::parse(reply.body);
      // Only a reply whose result is an object loses its token, so a refusal passes through
      // unchanged.
      if (body["result"].is_object()) body["result"].erase("unique");
      reply.body = body.dump();
    }
    return reply;
  }

  // The caller's checked cart lines of a store (of every store when none is
  // named), as the cart service answers them.
  std::vector<Json> checkedLines(const GatewayCall& call, const std::string& cartUuid, const std::string& storeId) const {
    // A copy of the caller's call, so the cart handler sees the same identity fields; only the
    // body is replaced.
    GatewayCall query = call;
    query.body = Json{{"cartUuid", cartUuid}};
    if (!storeId.empty()) query.body->emplace("storeId", storeId);
    std::vector<Json> lines;
    // A failed or non-"0" answer, or a result without "products", yields no lines, and both
    // callers then see an empty cart.
    const auto result = resultOf(peers_.productGateway.answerInternally("cart/query", query));
    if (!result) return lines;
    for (const auto& product : result->value("products", Json::array())) {
      // Only the text "1" marks a line as checked; the number 1 does not.
      if (product.value("checkType", "") == "1") lines.push_back(product);
    }
    return lines;
  }

  // The address of the caller's book with that id; without an id the
  // last-used one, else the first; none for an empty book.
  std::optional<Json> addressOf(const GatewayCall& call, const std::string& addressId) const {
    const auto list = resultOf(peers_.productGateway.answerInternally("addressmrv/getAddressList", call));
    // An empty book short-circuits before the last-used lookup is even asked.
    if (!list || !list->is_array() || list->empty()) return std::nullopt;
    if (!addressId.empty()) {
      for (const auto& address : *list) {
        if (text(address.value("id", Json())) == addressId) return address;
      }
      // An id that is not in the book gives none; it never falls back to another address.
      return std::nullopt;
    }
    const auto last = resultOf(peers_.productGateway.answerInternally("addressmrv/getLastUsedAddress", call));
    // A last-used answer that is not an object falls back to the book's first address.
    if (last && last->is_object()) return *last;
    return list->front();
  }

  // Each price and count is parsed from its text with strtod, so an unparsable value counts as 0.
  // For example price "12.5" with num "2" adds 25.
  static double goodsAmount(const std::vector<Json>& lines) {
    double amount = 0;
    for (const auto& line : lines) {
      const Json& sku = line["mainSku"];
      amount += std::strtod(text(sku.value("marketPrice", Json())).c_str(), nullptr) *
                std::strtod(text(line.value("num", Json())).c_str(), nullptr);
    }
    return amount;
  }

  // What the cart's promotions take off the lines, as the cart counts them.
  static double promotionAmount(const std::vector<Json>& lines) {
    double amount = 0;
    for (const auto& line : lines) {
      // Lines without a promotion object add nothing; the discount is per unit, so discount "1.5"
      // with num "2" takes off 3.
      const Json promotion = line.value("promotion", Json());
      if (!promotion.is_object()) continue;
      amount += std::strtod(text(promotion.value("discount", Json())).c_str(), nullptr) *
                std::strtod(text(line.value("num", Json())).c_str(), nullptr);
    }
    return amount;
  }

  Reply settle(const GatewayCall& call) {
    // A call without a body is checked as a null, which typeProblem refuses as "body".
    const Json body = call.body.value_or(Json());
    if (auto problem = typeProblem(body, {{"cartUuid", Kind::Text, true},
                                          {"fromSource", Kind::Text, true},
                                          {"aging", Kind::Number, true},
                                          {"addressId", Kind::Text, false},
                                          {"storeId", Kind::Text, false},
                                          {"couponCode", Kind::Text, false}})) {
      return refusal("参数错误:" + *problem);
    }
    // The client must arrive as the call's own field; the same key sent in the body is refused.
    if (call.field("client").value_or("") != "mrv" || body.contains("client"))
      return refusal("参数错误:client");
    const std::string cartUuid = body["cartUuid"].get<std::string>();
    // A missing storeId reads as "", which checkedLines takes to mean every store.
    const auto lines = checkedLines(call, cartUuid, body.value("storeId", ""));
    Json products = Json::array();
    for (const auto& line : lines) {
      const Json& sku = line["mainSku"];
      products.push_back(Json{{"mainSku",
                               Json{{"skuId", text(sku.value("id", Json()))},
                                    {"skuName", sku.value("name", Json(""))},
                                    {"imgUrl", sku.value("imgUrl", Json(""))},
                                    {"marketPrice", std::strtod(text(sku.value("marketPrice", Json())).c_str(), nullptr)}}},
                              {"num", line.value("num", Json("0"))}});
    }
    const std::string code = body.value("couponCode", "");
    // Only the exact sample code is taken. Any other non-empty code is reported as invalid in
    // feeVO, but the settlement still succeeds without that discount.
    const bool accepted = code == sample::kCouponCode;
    const double goods = goodsAmount(lines);
    const double discount = promotionAmount(lines) + (accepted ? sample::kCouponDiscount : 0);
    Json fee{{"goodsPrice", goods},
             {"freight", kFreight},
             {"discountAmount", discount},
             {"pay", std::max(0.0, goods + kFreight - discount)}};
    if (accepted) {
      fee["serviceCode"] = 9;
      fee["serviceMsg"] = "优惠码使用成功";
    } else if (!code.empty()) {
      fee["serviceCode"] = 2;
      fee["serviceMsg"] = "优惠码无效";
    }
    const std::string unique = peers_.world.locked([&](Json& world) {
      Json& book = bookkeeping(world);
      // A fresh book starts numbering at 1.
      const long long n = book.value("nextUnique", 1LL);
      book["nextUnique"] = n + 1;
      const auto tokenNumbered = [](long long number) { return "mrv-settle-" + std::to_string(number); };
      const std::string token = tokenNumbered(n);
      Json& uniques = book["uniques"];
      // The token remembers its cart, starts unused, and keeps the code only when it was accepted,
      // so submit must send that same code or none.
      uniques[token] = Json{{"cartUuid", cartUuid}, {"used", false}, {"discountCode", accepted ? code : ""}};
      // Tokens are numbered in order, so the one that falls out of the kept
      // span is the one to forget; a world kept with more never grows.
      const long long forgotten = n - static_cast<long long>(sample::kKeptSettlementTokens);
      // With 50 kept, issuing token 51 forgets token 1, leaving tokens 2 to 51 usable.
      if (forgotten > 0) uniques.erase(tokenNumbered(forgotten));
      return token;
    });
    Json result{{"cartVO", Json{{"productVOList", products}}},
                {"paymentVO", Json{{"paymentTypeList", Json::array({Json{{"code", 1}, {"name", "货到付款"}},
                                                                    Json{{"code", 4}, {"name", "在线支付"}}})},
                                   {"checkedCode", 1}}},
                {"deliveryVO", Json{{"deliveryTypeList", Json::array({Json{{"code", 1}, {"name", "送货上门"}}})},
                                    {"checkedCode", 1}}},
                {"feeVO", fee},
                {"unique", unique}};
    // The token is already issued by now, so a caller with an empty book still gets a usable
    // token, only without addressVO.
    if (const auto address = addressOf(call, body.value("addressId", ""))) {
      result["addressVO"] = Json{{"id", address->value("id", Json(0))},
                                 {"name", address->value("name", Json(""))},
                                 {"mobile", address->value("mobile", Json(""))},
                                 {"fullAddress", address->value("fullAddress", Json(""))},
                                 {"latitude", address->value("latitude", Json(""))},
                                 {"longitude", address->value("longitude", Json(""))}};
    }
    return ProductGatewayServer::envelope("0", "", result);
  }

  Reply submit(const GatewayCall& call) {
    if (call.raw.method != "GET") return refusal("请求方式错误");
    const Json body = call.body.value_or(Json());
    if (auto problem = typeProblem(body, {{"addressId", Kind::Text, true},
                                          {"produceStationNo", Kind::Text, true},
                                          {"deliveryType", Kind::Number, true},
                                          {"orderPayType", Kind::Number, true},
                                          {"orderBuyerRemark", Kind::Text, false},
                                          {"unique", Kind::TextOrNumber, true},
                                          {"signatureKey", Kind::Text, true},
                                          {"orderAgingType", Kind::Number, true},
                                          {"orderInvoiceOpenMark", Kind::Number, true},
                                          {"discountCode", Kind::Text, false}})) {
      return refusal("参数错误:" + *problem);
    }
    // The cart's uuid arrives under "signatureKey".
    const std::string cartUuid = body["signatureKey"].get<std::string>();
    // Read through text because typeProblem lets the token be either text or a number.
    const std::string unique = text(body["unique"]);
    const std::string discountCode = body.value("discountCode", "");
    // Only checks, without marking anything used. An unknown, forgotten or used token, or one
    // issued for another cart, all get the same refusal.
    const std::optional<std::string> tokenProblem = peers_.world.locked([&](Json& world) -> std::optional<std::string> {
      const Json& token = valueOrNull(bookkeeping(world)["uniques"], unique);
      if (!token.is_object() || token.value("cartUuid", "") != cartUuid || token.value("used", true)) {
        return "请勿重复提交订单";
      }
      // An empty code matches a token whose code was not accepted, since the token then stores "".
      if (discountCode != token.value("discountCode", "")) return "优惠码无效";
      return std::nullopt;
    });
    if (tokenProblem) return refusal(*tokenProblem);
    // Pay type 4 makes a flower order, whose checks include its shop; every other pay type must
    // name the supermarket.
    const bool flower = body["orderPayType"] == Json(4);
    if (const auto problem = flower ? flowerOrderProblem(body) : std::nullopt)
      return refusal(*problem);
    if (!flower && body["produceStationNo"] != sample::kSupermarketStoreId)
      return refusal("门店不存在");
    const auto address = addressOf(call, body["addressId"].get<std::string>());
    if (!address) return refusal("请选择收货地址");
    // An order of a store takes that store's lines; the others stay in the cart.
    const std::string storeId = body["produceStationNo"].get<std::string>();
    const auto lines = checkedLines(call, cartUuid, storeId);
    if (lines.empty()) return refusal("购物车中没有选中的商品");
    const std::string pin = call.field("mrvPin").value_or("");
    const double goods = goodsAmount(lines);
    // A non-empty code here has already matched the token, which stores only the accepted code, so
    // the flat coupon discount applies.
    const double discount = promotionAmount(lines) + (discountCode.empty() ? 0 : sample::kCouponDiscount);
    Json products = Json::array();
    for (const auto& line : lines) {
      const Json& sku = line["mainSku"];
      // Each line's unit price is in cents; its count is parsed base 10, an unparsable one giving
      // 0.
      products.push_back(Json{{"sku", text(sku.value("id", Json()))},
                              {"name", sku.value("name", Json(""))},
                              {"price", cents(std::strtod(text(sku.value("marketPrice", Json())).c_str(), nullptr))},
                              {"imgPath", sku.value("imgUrl", Json(""))},
                              {"num", std::strtoll(text(line.value("num", Json())).c_str(), nullptr, 10)}});
    }
    const long long orderId = peers_.world.locked([&](Json& world) {
      Json& book = bookkeeping(world);
      // A fresh book hands out kFirstOrderId first.
      const long long id = book.value("nextOrderId", kFirstOrderId);
      book["nextOrderId"] = id + 1;
      // Taken only now: a refused order leaves its token usable.
      book["uniques"][unique]["used"] = true;
      Json order{{"orderId", id},
                 {"specialServiceTag", "vexo_cs"},
                 {"storeId", body["produceStationNo"]},
                 {"venderId", flower ? sample::kFlowerVenderId : sample::kSupermarketVenderId},
                 {"paymentType", 1},
                 {"curTrack", 0},
                 {"trackList", "已提交,配送中,已完成"},
                 {"cancelSwitch", true},
                 {"orderStateName", "已提交"},
                 {"customerName", address->value("name", Json(""))},
                 {"mobile", address->value("mobile", Json(""))},
                 {"address", address->value("fullAddress", Json(""))},
                 {"remark", body.value("orderBuyerRemark", "")},
                 {"price", cents(goods)},
                 {"totalfee", cents(kFreight)},
                 {"discount", cents(discount)},
                 {"shouldpay", cents(std::max(0.0, goods + kFreight - discount))},
                 {"servicePhone", "400-606-5500"},
                 {"dateSubmit", server_clock::secondText(server_clock::now())},
                 {"orderProductList", products}};
      if (flower) {
        // Paid online: it waits for its payment, and its four steps start there.
        order["specialServiceTag"] = "one_flower";
        order["paymentType"] = 4;
        order["trackList"] = "已提交,已付款,配送中,已完成";
        // flowerOrderProblem has already ensured sendTime is present and well formed.
        order["deliveryTime"] = body["sendTime"];
      }
      Json& orders = world["orders"];
      // An empty order map is made on first use. A pin seen for the first time gets an array from
      // push_back on its null entry; a call without "mrvPin" files under "".
      if (!orders.is_object()) orders = Json::object();
      orders[pin].push_back(order);
      return id;
    });
    GatewayCall removal = call;
    // Runs only after the order is stored; its answer is ignored, and it removes only the checked
    // lines of the ordered store.
    removal.body = Json{{"cartUuid", cartUuid}, {"storeId", storeId}};
    peers_.productGateway.answerInternally("cart/removeCheckedItem", removal);
    Reply placed = ProductGatewayServer::envelope("0", "下单成功", Json{{"orderId", orderId}});
    Json placedBody = Json::parse(placed.body);
    // Only a placed order says "success": true.
    placedBody["success"] = true;
    placed.body = placedBody.dump();
    return placed;
  }

  SamplePeers& peers_;
};

}  // namespace

// A temporary is enough, since the handlers keep only the peers pointer.
void installCheckoutService(SamplePeers& peers) { CheckoutService(peers).install(); }

void injectCheckoutFault(SamplePeers& peers, const std::string& operation, CheckoutFault fault) {
  // Indexed by the enumerator's value, so this order must match CheckoutFault's declaration order.
  static const char* const kNames[] = {"drop", "delay", "code1", "list", "successFalse", "successMissing", "noUnique"};
  // Replaces any fault still pending for the same operation.
  peers.world.locked(
      [&](Json& world) { world[kCheckoutFaultsKey][operation] = kNames[static_cast<int>(fault)]; });
}

}  // namespace mirevo::testing
