/*
 * Serves the product gateway's order operations over the world's order book, which is kept per
 * pin. It also wraps the pay sign so that the sign shares the same one-shot faults. Each handler
 * builds a short-lived OrderService over the shared SamplePeers, so all state lives in the world
 * JSON and every read or change goes through world.locked. injectOrderFault stores a fault name
 * under "orderFaults", and takeFault consumes it on that operation's next call, before the real
 * answer is built. list pages the book from its newest end, info copies one order out, and cancel
 * marks an order cancelled and gives back what it used, all within one lock.
 */
#include "tests/gateway/sample/OrderService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/OrderConfirmationService.h"
#include "tests/gateway/sample/Replies.h"

namespace mirevo::testing {
namespace {

using replies::refuse;
using replies::text;

// World key holding at most one pending fault name per operation; takeFault erases an entry as it
// reads it, so each injected fault shows once.
constexpr const char* kOrderFaultsKey = "orderFaults";

// A goods line of a catalogue goods at its price in cents.
Json line(const char* skuId, int num) {
  // findGoods is dereferenced unchecked, so skuId must be in the catalogue; the price is rounded
  // to cents, so 11.90 becomes 1190 even if the product is 1189.999.
  const CatalogueGoods& goods = *findGoods(skuId);
  return Json{{"sku", goods.skuId},
              {"name", goods.name},
              {"price", std::llround(goods.price * 100)},
              {"imgPath", ""},
              {"num", num}};
}

// Builds one order on shared defaults: price 4580 plus totalfee 500 gives shouldpay 5080, and the
// state name follows the track (-1 cancelled, anything else in progress). The submit day comes
// from the id, e.g. 3000000005 gives 10 + 5 / 2 = day 12.
Json order(long long id, const char* tag, int paymentType, int track, const char* trackList,
           bool cancellable) {
  return Json{{"orderId", id},
              {"specialServiceTag", tag},
              {"storeId", 2001},
              {"venderId", 1001},
              {"paymentType", paymentType},
              {"curTrack", track},
              {"trackList", trackList},
              {"cancelSwitch", cancellable},
              {"orderStateName", track == -1 ? "已取消" : "处理中"},
              {"customerName", "张三"},
              {"mobile", "13912345678"},
              {"address", "北京市朝阳区建国门外大街1号国贸大厦"},
              {"remark", ""},
              {"price", 4580},
              {"totalfee", 500},
              {"discount", 0},
              {"shouldpay", 5080},
              {"servicePhone", sample::kOrderServicePhone},
              {"dateSubmit", "2014-06-" + std::to_string(10 + id % 100 / 2) + " 09:30:00"},
              // 11.90 x 2 + 22.00
              {"orderProductList", Json::array({line("10201110", 2), line("100012", 1)})}};
}

// A track list is one comma-separated text, and curTrack is an index into it from zero, which is
// how markPaid places the paid step.
constexpr const char* kThreeSteps = "已提交,配送中,已完成";
constexpr const char* kFourSteps = "已提交,已付款,配送中,已完成";
constexpr const char* kPaidStep = "已付款";

// The order of `id` in the caller's book, under the world's lock.
Json* findOrder(Json& world, const std::string& pin, const std::string& id) {
  Json& book = world["orders"][pin];
  if (!book.is_array()) return nullptr;
  for (Json& entry : book) {
    // Ids are compared as text, so an order kept with a numeric orderId still matches the string
    // id that the client sends.
    if (text(entry.value("orderId", Json())) == id) return &entry;
  }
  return nullptr;
}

class OrderService {
 public:
  explicit OrderService(SamplePeers& peers) : peers_(peers) {}

  // The sample book is seeded only for a pin that has none, so a kept world's orders, including
  // those placed at checkout, survive another install.
  void install() {
    peers_.world.locked([](Json& world) {
      Json& orders = world["orders"];
      if (!orders.is_object()) orders = Json::object();
      if (!orders.contains(sample::kAccountPin))
        orders[sample::kAccountPin] = sample::sampleOrders();
    });
    // Handlers capture the peers, not this OrderService, which is a temporary gone once install
    // returns.
    SamplePeers* peers = &peers_;
    // The pay sign is the flower shop's; the faults of the orders tab reach it too.
    auto sign = peers_.productGateway.handlerOf("webpay/pay/sign");
    peers_.productGateway.on("webpay/pay/sign", [peers, sign](const GatewayCall& call) {
      // The fault is consumed before delegating, so code1 never reaches the wrapped sign handler;
      // only code1 and delay change the sign's answer.
      const std::string fault = OrderService(*peers).takeFault("webpay/pay/sign");
      if (fault == "code1") return refuse("签名失败");
      Reply reply = sign ? sign(call) : refuse("签名失败");
      if (fault == "delay") reply.delay = std::chrono::milliseconds(2000);
      return reply;
    });
    for (const char* operation : {"order/listn", "order/infon", "order/orderCancel"}) {
      const std::string name = operation;
      // Each handler keeps its own copy of the operation name, which answer uses to choose list,
      // info or cancel.
      peers_.productGateway.on(name, [peers, name](const GatewayCall& call) {
        return OrderService(*peers).answer(name, call);
      });
    }
  }

 private:
  std::string takeFault(const std::string& operation) {
    return peers_.world.locked([&](Json& world) {
      Json& faults = world[kOrderFaultsKey];
      if (!faults.is_object() || !faults.contains(operation)) return std::string();
      const std::string name = faults[operation].get<std::string>();
      faults.erase(operation);
      return name;
    });
  }

  Reply answer(const std::string& operation, const GatewayCall& call) {
    const std::string fault = takeFault(operation);
    // Drop answers an empty object with dropAfterBytes 0, so the connection closes before any of
    // it is sent.
    if (fault == "drop") {
      Reply dropped = Reply::json("{}");
      dropped.dropAfterBytes = 0;
      return dropped;
    }
    if (fault == "code1") return refuse("服务繁忙，请稍后再试");
    Reply reply = operation == "order/listn"   ? list(call)
                  : operation == "order/infon" ? info(call)
                                               : cancel(call);
    // The delay is set after the answer is built, so a delayed cancel has already changed the book
    // even if the client stops waiting.
    if (fault == "delay") reply.delay = std::chrono::milliseconds(2000);
    return reply;
  }

  Reply list(const GatewayCall& call) {
    const Json body = call.body.value_or(Json());
    // The body must be an object with non-negative integer startIndex and dataSize; the first bad
    // key is named in the refusal.
    if (!body.is_object()) return refuse("参数错误:body");
    for (const char* key : {"startIndex", "dataSize"}) {
      if (!body.contains(key) || !body[key].is_number_integer() || body[key].get<long long>() < 0) {
        return refuse(std::string("参数错误:") + key);
      }
    }
    const long long start = body["startIndex"].get<long long>();
    const long long size = body["dataSize"].get<long long>();
    // The pin is a field beside the body; when it is absent it reads as empty, which finds no book
    // and gives an empty page.
    const std::string pin = call.field("mrvPin").value_or("");
    Json page = peers_.world.locked([&](Json& world) {
      Json out = Json::array();
      const Json& book = world["orders"][pin];
      if (!book.is_array()) return out;
      const long long count = static_cast<long long>(book.size());
      // i counts from the newest end: with 14 orders, startIndex 0 and dataSize 10 return book[13]
      // down to book[4], and a start at or past the count gives an empty page.
      for (long long i = start; i < count && i < start + size; ++i)
        out.push_back(book[count - 1 - i]);
      return out;
    });
    return ProductGatewayServer::envelope("0", "", page);
  }

  Reply info(const GatewayCall& call) {
    const Json body = call.body.value_or(Json());
    if (!body.is_object() || !body.contains("orderId") || !body["orderId"].is_string()) {
      return refuse("参数错误:orderId");
    }
    const std::string pin = call.field("mrvPin").value_or("");
    // The order is copied out under the lock, so the reply is built after the lock is released.
    const std::optional<Json> found = peers_.world.locked([&](Json& world) -> std::optional<Json> {
      const Json* entry = findOrder(world, pin, body["orderId"].get<std::string>());
      return entry ? std::optional<Json>(*entry) : std::nullopt;
    });
    if (!found) return refuse("订单不存在");
    return ProductGatewayServer::envelope("0", "", *found);
  }

  Reply cancel(const GatewayCall& call) {
    // Unlike list and info, cancel takes its arguments as fields: the body field must be exactly
    // the text {}, with orderId beside it.
    if (call.field("body").value_or("") != "{}") return refuse("参数错误:body");
    const std::string id = call.field("orderId").value_or("");
    const std::string pin = call.field("mrvPin").value_or("");
    const std::optional<std::string> problem =
        peers_.world.locked([&](Json& world) -> std::optional<std::string> {
          Json* entry = findOrder(world, pin, id);
          if (!entry) return "订单不存在";
          // Only an order whose cancelSwitch is true passes; clearing the switch below makes any
          // repeat cancel refused here, so this path gives back at most once.
          if (!entry->value("cancelSwitch", false)) return "订单当前状态不能取消";
          (*entry)["curTrack"] = -1;
          (*entry)["orderStateName"] = "已取消";
          (*entry)["cancelSwitch"] = false;
          // Runs inside the same lock as the state change, as giveBackWhatAnOrderUsed requires;
          // orders that no confirmation placed get nothing back.
          sample::giveBackWhatAnOrderUsed(world, pin, id);
          return std::nullopt;
        });
    if (problem) return refuse(*problem);
    return ProductGatewayServer::envelope("0", "取消成功", nullptr);
  }

  SamplePeers& peers_;
};

}  // namespace

namespace sample {
std::optional<std::string> paymentRefusal(const Json& order) {
  // Read alike whether kept as a number or as a text.
  const auto number = [&](const char* key) {
    const std::string value = text(order.value(key, Json()));
    // A missing or empty value counts as 0, so an order without curTrack reads as being at its
    // first step.
    return value.empty() ? 0LL : std::strtoll(value.c_str(), nullptr, 10);
  };
  // The order of checks decides the message: order 3000000006, online at track -1, gets the
  // cancelled refusal rather than one about its type; only paymentType 4 at track 0 passes.
  const long long track = number("curTrack");
  if (track == -1) return "订单已取消，无法支付";
  if (number("paymentType") != 4) return "该订单为货到付款，无需在线支付";
  if (track > 0) return "订单已支付，请勿重复支付";
  if (track < 0) return "订单当前状态不能支付";
  return std::nullopt;
}

void markPaid(Json& order) {
  std::vector<std::string> steps;
  const std::string list = order.value("trackList", "");
  // Splits on commas and keeps empty pieces, so even an empty list yields one step and inserting
  // at position 1 stays in range.
  for (size_t from = 0;;) {
    const size_t comma = list.find(',', from);
    steps.push_back(list.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  auto step = std::find(steps.begin(), steps.end(), kPaidStep);
  if (step == steps.end()) {
    // insert returns an iterator to the new step, which stays valid after the vector grows. Three
    // steps become four, with curTrack 1.
    step = steps.insert(steps.begin() + 1, kPaidStep);
    std::string joined;
    for (size_t i = 0; i < steps.size(); ++i) joined += (i == 0 ? "" : ",") + steps[i];
    order["trackList"] = joined;
  }
  order["curTrack"] = step - steps.begin();
  order["orderStateName"] = kPaidStep;
  order["cancelSwitch"] = false;
}

Json sampleOrders() {
  Json orders = Json::array();
  auto add = [&](Json entry) { orders.push_back(std::move(entry)); };
  // Oldest first; the list shows the last one first.
  Json locked = order(3000000001LL, "vexo_bld", 1, -2, kThreeSteps, false);
  add(locked);
  Json unknownState = order(3000000002LL, "vexo_cs", 1, -3, kThreeSteps, false);
  add(unknownState);
  Json delivered = order(3000000003LL, "vexo_sx", 1, 3, kFourSteps, false);
  add(delivered);
  Json paidFour = order(3000000004LL, "vexo_cs", 4, 2, kFourSteps, false);
  add(paidFour);
  Json cancellable = order(sample::kCancellableOrderId, "vexo_cs", 1, 0, kThreeSteps, true);
  cancellable["remark"] = "";
  add(cancellable);
  Json cancelledOnline = order(3000000006LL, "vexo_cs", 4, -1, kThreeSteps, false);
  cancelledOnline["orderStateName"] = "已退款";
  add(cancelledOnline);
  add(order(3000000007LL, "VEXO_CS", 1, 1, kThreeSteps, false));  // a tag in other letters: unknown
  add(order(3000000008LL, "vexo_yy", 1, 1, kThreeSteps, false));
  Json words = order(sample::kUndialableOrderId, "vexo_bld", 1, 1, kThreeSteps, false);
  words["servicePhone"] = "请联系门店客服";
  add(words);
  add(order(3000000010LL, "one_dingshida", 1, 0, kThreeSteps, false));
  Json flower = order(3000000011LL, "one_flower", 4, 1, kFourSteps, false);
  flower["storeId"] = 6001;
  flower["venderId"] = 6000;
  flower["orderProductList"] = Json::array({line("60100001", 1)});
  flower["price"] = 15800;
  // One goods line; price 15800 plus the default totalfee 500 gives 16300.
  flower["shouldpay"] = 16300;
  add(flower);
  // A restaurant's dishes: 宫保鸡丁 12.50 x 2 in two boxes of 0.50 and
  // 米饭 8.00, with the restaurant's 5.50 delivery.
  Json takeaway = order(3000000012LL, "vexo_wm", 1, 2, kThreeSteps, true);
  takeaway["storeId"] = 3001;
  takeaway["venderId"] = "";
  takeaway["packagingCost"] = 100;
  takeaway["totalfee"] = 550;
  takeaway["orderProductList"] = Json::array({Json{{"sku", "11"}, {"name", "宫保鸡丁"}, {"price", 1250}, {"imgPath", ""}, {"num", 2}},
                                              Json{{"sku", "12"}, {"name", "米饭"}, {"price", 800}, {"imgPath", ""}, {"num", 1}}});
  takeaway["price"] = 3300;
  // Goods 12.50 x 2 + 8.00 = 3300, plus packaging 100 and delivery 550, gives 3950.
  takeaway["shouldpay"] = 3950;
  add(takeaway);
  Json noLines = order(sample::kPayableNoLinesId, "vexo_sx", 4, 0, kFourSteps, true);
  // Still payable online at track 0 with four steps, so it serves as the payable order without
  // goods lines.
  noLines.erase("orderProductList");
  noLines["servicePhone"] = "客服 400-898-6666 转 2";
  add(noLines);
  Json payable = order(sample::kPayableOrderId, "vexo_cs", 4, 0, kFourSteps, true);
  payable["orderProductList"][0] = line("10201126", 2);
  payable["remark"] = "请放门口\n到了打电话";
  payable["discount"] = 1000;
  // The default 5080 less the 1000 discount; price stays at the default 4580.
  payable["shouldpay"] = 4080;
  add(payable);
  return orders;
}
}  // namespace sample

void installOrderService(SamplePeers& peers) { OrderService(peers).install(); }

void injectOrderFault(SamplePeers& peers, const std::string& operation, OrderFault fault) {
  // Indexed by the enum's order (Drop, Delay, CodeOne) to give the names answer compares; a new
  // fault replaces any still pending for that operation.
  static const char* const kNames[] = {"drop", "delay", "code1"};
  peers.world.locked(
      [&](Json& world) { world[kOrderFaultsKey][operation] = kNames[static_cast<int>(fault)]; });
}

}  // namespace mirevo::testing
