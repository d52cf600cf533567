/*
 * Answers five takeaway operations on the product gateway from fixed restaurant lists and menus.
 * Every registered handler builds a fresh TakeawayService over the shared peers and calls answer.
 * answer first consumes a one-shot fault kept in the world, then dispatches on the operation name,
 * then reshapes the reply as that fault asks. The world also carries the uneven-list flag, the
 * takeaway order counter and each caller's orders. injectTakeawayFault and useUnevenTakeawayList
 * must write to the world before the call they are meant to affect.
 */
#include "tests/gateway/sample/TakeawayService.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <regex>
#include <string>

#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/Replies.h"

namespace mirevo::testing {
namespace {

using replies::refuse;
using replies::success;

// World key mapping an operation name to a pending fault name; takeFault erases each entry when it
// reads it.
constexpr const char* kTakeawayFaultsKey = "takeawayFaults";
constexpr const char* kUnevenListKey = "takeawayUnevenList";
// 2147483648 + 5000 gives 2147488648, so even the first order id is beyond a 32-bit signed int.
constexpr long long kFirstTakeawayOrderId = 2147483648LL + 5000;

// A dish served without a packaging box has no "packagingBoxID" at all.
Json dish(int id, const char* name, double price, std::optional<int> box) {
  Json food{{"amOrPm", 0},    {"status", 1},    {"foodID", id},          {"name", name},
            {"minOrderQuantity", 1}, {"onSite", 1}, {"packagingBoxQuantity", 1},
            {"photo", ""},    {"price", price}, {"ranking", id},         {"remark", ""},
            {"unit", "份"},   {"supportFloatQuantity", 0}};
  // A dish without a box gets no "packagingBoxID" key at all, not a null one.
  if (box) food["packagingBoxID"] = *box;
  return food;
}

// The same id text serves as both "foodCatagoryID" and "position".
Json category(const char* id, const char* name, Json dishes) {
  return Json{{"foodCatagoryID", id}, {"name", name}, {"position", id}, {"relatedCatagoryID", ""},
              {"foodItems", std::move(dishes)}};
}

// Every restaurant but the empty one and the duck house serves this menu.
Json menu() {
  // 宫保鸡丁 (id 11) sits in two categories as identical records, so dishOf may return either copy
  // with the same result.
  return Json::array({category("1", "招牌", Json::array({dish(11, "宫保鸡丁", 12.5, 2)})),
                      category("2", "热菜", Json::array({dish(11, "宫保鸡丁", 12.5, 2), dish(13, "鱼香肉丝", 18, 2)})),
                      category("3", "时令", Json::array()),
                      category("4", "主食", Json::array({dish(12, "米饭", 8, std::nullopt)}))});
}

// The duck house's menu runs longer than a screen: three categories of
// eight dishes each.
Json longMenu() {
  static const char* const kCategories[] = {"烤鸭", "凉菜", "汤羹"};
  Json categories = Json::array();
  for (int c = 0; c < 3; ++c) {
    Json dishes = Json::array();
    for (int d = 0; d < 8; ++d) {
      // For example, 汤羹 (c = 2) dish d = 4 gets id 124, name 汤羹5 and price 14; ids run from 100 to
      // 127 and never meet the common menu's 11 to 13.
      const int id = 100 + c * 10 + d;
      const std::string name = std::string(kCategories[c]) + std::to_string(d + 1);
      dishes.push_back(dish(id, name.c_str(), 10 + d, 2));
    }
    categories.push_back(category(std::to_string(c + 1).c_str(), kCategories[c], std::move(dishes)));
  }
  return categories;
}

// Both menus are built once as function statics, so the returned pointer stays valid for the life
// of the program. The search runs over both menus whatever the restaurant, so account prices any
// dish of either menu for any restaurant; nullptr means the id is unknown.
const Json* dishOf(int id) {
  static const Json kMenus[] = {menu(), longMenu()};
  for (const Json& served : kMenus) {
    for (const Json& entry : served) {
      for (const Json& food : entry["foodItems"]) {
        if (food["foodID"] == id) return &food;
      }
    }
  }
  return nullptr;
}

struct Windows {
  int amStart, amEnd, pmStart, pmEnd;
};

// Times are written as hour and minute digits, so 1030 is 10:30. Every restaurant id not named
// here, 0 included, gets the full two windows.
Windows windowsOf(long long restaurant) {
  if (restaurant == sample::kEveningRestaurantId) return {1030, 0, 1700, 2100};
  if (restaurant == sample::kClosedRestaurantId) return {0, 0, 0, 0};
  return {1030, 1400, 1700, 2100};
}

// UTF-16 units of a UTF-8 text: four-byte sequences take two.
size_t utf16Length(const std::string& text) {
  size_t units = 0;
  for (const unsigned char c : text) {
    // Continuation bytes (10xxxxxx) are skipped, and a lead byte of 0xF0 or above counts two. For
    // example, "张三" is 6 bytes and 2 units, and a four-byte emoji is 2 units.
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

Json restaurant(int id, const char* name, std::optional<int> perHead) {
  Json dic{{"restaurantID", id}, {"name", name}, {"address", "北京朝阳区建国门外大街1号"}, {"minConsumption", 20},
           {"packagingCostPolicy", 1}, {"packagingParameter", 0.5}, {"status", 1}, {"phone", "010-65051234"}};
  // Without a value, "perCapitaConsumption" is left out entirely.
  if (perHead) dic["perCapitaConsumption"] = *perHead;
  return dic;
}

Json restaurantCategory(int id, const char* name, std::optional<Json> items) {
  Json entry{{"name", name}, {"restaurantCatagoryID", id}};
  // Without items the category has no "restaurantItems" key, which differs from an empty array.
  if (items) entry["restaurantItems"] = *items;
  return entry;
}

// The service's list: each restaurant in one category, with its spending
// per head.
Json restaurantCategories() {
  return Json::array(
      {restaurantCategory(1, "川湘菜",
                          Json::array({restaurant(3001, "川味小馆", 35), restaurant(3006, "湘味坊", 42)})),
       restaurantCategory(2, "粤菜", Json::array({restaurant(3002, "粤式茶餐厅", 60)})),
       restaurantCategory(3, "日料", Json::array({restaurant(3003, "日式拉面", 45)})),
       restaurantCategory(4, "点心", Json::array({restaurant(3005, "江南小笼包", 25)})),
       restaurantCategory(5, "京菜", Json::array({restaurant(3004, "北京烤鸭店", 88)}))});
}

// The test-only variant: what a list may hold that the finder must show as
// sent (a restaurant in two categories, one without spending per head, a
// category without restaurants).
Json unevenRestaurantCategories() {
  const Json duck = restaurant(3004, "北京烤鸭店", 88);
  return Json::array({restaurantCategory(1, "川湘菜", Json::array({restaurant(3001, "川味小馆", 35), duck})),
                      restaurantCategory(2, "粤菜", Json::array({restaurant(3002, "粤式茶餐厅", 60), duck})),
                      restaurantCategory(3, "日料", Json::array({restaurant(3003, "日式拉面", std::nullopt)})),
                      restaurantCategory(4, "点心", std::nullopt),
                      restaurantCategory(5, "小吃", Json::array({restaurant(3005, "江南小笼包", 25)}))});
}

Json restaurantList(long long cityId, long long areaId, bool uneven) {
  // The city and area ids are echoed back exactly as asked.
  return Json{{"restaurantCatagoryItems", uneven ? unevenRestaurantCategories() : restaurantCategories()},
              {"delayTime", 30},
              {"freightPrice", 5.5},
              {"cityId", cityId},
              {"areaId", areaId}};
}

// A number under the key fails this check; only a JSON string passes.
bool isText(const Json& body, const char* key) { return body.contains(key) && body[key].is_string(); }

// The first field of a priced dish that is not as the service takes it:
// whole-number "foodId" and "quantity", a number "price", and a number
// "subFoodId" or none at all (a dish without a box leaves it out; null is
// no box id).
std::optional<std::string> wrongDishField(const Json& item) {
  // A non-object entry is reported under the list's own name.
  if (!item.is_object()) return "foodItemList";
  for (const char* key : {"foodId", "quantity"}) {
    if (!item.contains(key) || !item[key].is_number_integer()) return key;
  }
  if (!item.contains("price") || !item["price"].is_number()) return "price";
  // Null is not a number, so a null "subFoodId" is refused, while an absent one passes.
  if (item.contains("subFoodId") && !item["subFoodId"].is_number()) return "subFoodId";
  return std::nullopt;
}

class TakeawayService {
 public:
  explicit TakeawayService(SamplePeers& peers) : peers_(peers) {}

  // Each handler captures a pointer to the peers and a copy of the name, never this. The service
  // that installs them is a temporary that dies when install returns, and every call builds its
  // own service instead.
  void install() {
    SamplePeers* peers = &peers_;
    for (const char* operation : {"meishiovra/restaurant/getRestaurantListByLL", "meishiovra/restaurant/getRestaurantList",
                                  "ovrameishi/address/foodlist", "ovrameishi/order/account", "ovrameishi/order/create"}) {
      const std::string name = operation;
      peers_.productGateway.on(name, [peers, name](const GatewayCall& call) {
        return TakeawayService(*peers).answer(name, call);
      });
    }
  }

  // Reading and erasing happen under the same world lock, so a fault applies to exactly one
  // answer. An empty string means no fault is pending.
  std::string takeFault(const std::string& operation) {
    return peers_.world.locked([&](Json& world) {
      Json& faults = world[kTakeawayFaultsKey];
      if (!faults.is_object() || !faults.contains(operation)) return std::string();
      const std::string name = faults[operation].get<std::string>();
      faults.erase(operation);
      return name;
    });
  }

 private:
  Reply answer(const std::string& operation, const GatewayCall& call) {
    const std::string fault = takeFault(operation);
    // "code1" and "empty" return before the real handler runs, so nothing is validated or
    // recorded.
    if (fault == "code1") return refuse("服务繁忙，请稍后再试");
    if (fault == "empty") return Reply::json("{}");
    // Any name other than the first four falls through to create; only the five names that install
    // registers ever reach this point.
    Reply reply = operation == "meishiovra/restaurant/getRestaurantListByLL" ? areas(call)
                  : operation == "meishiovra/restaurant/getRestaurantList"   ? restaurants(call)
                  : operation == "ovrameishi/address/foodlist"               ? foodList(call)
                  : operation == "ovrameishi/order/account"                  ? account(call)
                                                                             : create(call);
    // "nocode", "bare" and "delay" run the real handler first, so its effects, such as create's
    // new order, still happen. "nocode" also requires the real body to be a JSON object.
    if (fault == "nocode") {
      Json body = Json::parse(reply.body);
      body.erase("code");
      reply.body = body.dump();
    }
    if (fault == "bare") reply.body = Json{{"code", 0}}.dump();
    if (fault == "delay") reply.delay = std::chrono::milliseconds(2000);
    return reply;
  }

  // The reply names its kind beside "code".
  static Reply withDetail(const char* detail, const Json& result) {
    // "code" is sent as the text "0" here, alongside a "detail" that names the kind of result.
    Json body{{"code", "0"}, {"msg", ""}, {"detail", detail}, {"result", result}};
    return Reply::json(body.dump());
  }

  bool unevenList() {
    // The flag is false until useUnevenTakeawayList sets it.
    return peers_.world.locked([](Json& world) { return world.value(kUnevenListKey, false); });
  }

  Reply areas(const GatewayCall& call) {
    if (call.raw.method != "POST") return refuse("请用POST提交");
    const Json body = call.body.value_or(Json::object());
    if (body.value("coordType", "") != "2") return refuse("坐标类型有误");
    // The service goes by where the point lies; the place name sent beside
    // it decides nothing.
    const auto serving = takeawayAreasServing(body);
    // For example, the single-area place is about 0.0556 from area 11's centre (differences of
    // 0.0055 and 0.0553), beyond that area's 0.045 reach.
    if (serving.empty()) return refuse("当前位置不在配送范围内");
    // With exactly one serving area, the restaurant list is answered at once with detail
    // "restaurant". With several, their names and ids are answered with detail "address" and the
    // first area's city.
    if (serving.size() == 1) {
      return withDetail("restaurant", restaurantList(serving[0].cityId, serving[0].areaId, unevenList()));
    }
    Json items = Json::array();
    for (const auto& area : serving) items.push_back(Json{{"address", area.name}, {"areaID", area.areaId}});
    return withDetail("address", Json{{"addressItems", items}, {"cityId", serving[0].cityId}});
  }

  Reply restaurants(const GatewayCall& call) {
    const Json body = call.body.value_or(Json::object());
    const std::string city = body.value("cityID", "");
    const std::string area = body.value("areaID", "");
    // Unlike areas, there is no check of the HTTP method here. Ids come as texts, and a text that
    // strtoll cannot read becomes 0 rather than a refusal.
    if (city.empty() || area.empty()) return refuse("区域有误");
    return success(restaurantList(std::strtoll(city.c_str(), nullptr, 10), std::strtoll(area.c_str(), nullptr, 10),
                                  unevenList()));
  }

  static Reply foodList(const GatewayCall& call) {
    const Json body = call.body.value_or(Json::object());
    for (const char* key : {"cityId", "areaId", "restaurantId"}) {
      // All three ids must be JSON integers; a numeric text is refused.
      if (!body.contains(key) || !body[key].is_number_integer()) return refuse(std::string(key) + " 不是数字");
    }
    // The empty-menu restaurant still answers with code "0", its message and an empty body, rather
    // than an empty category list.
    if (body["restaurantId"] == sample::kEmptyMenuRestaurantId) {
      return ProductGatewayServer::envelope("0", sample::kEmptyMenuMessage, Json{{"body", Json::object()}});
    }
    // The long-menu restaurant gets longMenu; every other id, unknown ones included, gets the
    // common menu.
    const Json served = body["restaurantId"] == sample::kLongMenuRestaurantId ? longMenu() : menu();
    return success(Json{{"body", Json{{"foodCatagoryItems", served}}}});
  }

  // Prices come from the menus, and the request's "price" is only type-checked. For example, two
  // 宫保鸡丁 (12.5, boxed) and one 米饭 (8, no box) with freight 5.5 give goods 33, packing 2 × 0.5 = 1
  // and an order price of 39.5.
  static Reply account(const GatewayCall& call) {
    const Json body = call.body.value_or(Json::object());
    const Json& items = body.value("foodItemList", Json());
    if (!items.is_array() || items.empty()) return refuse("请选择菜品");
    double goods = 0;
    double boxes = 0;
    Json lines = Json::array();
    for (const Json& item : items) {
      if (const auto wrong = wrongDishField(item)) return refuse(*wrong + " 有误");
      const Json* food = dishOf(item["foodId"].get<int>());
      const long long quantity = item["quantity"].get<long long>();
      // An unknown dish or a quantity below 1 refuses the whole selection.
      if (!food || quantity < 1) return refuse("菜品有误");
      const double price = (*food)["price"].get<double>();
      goods += price * static_cast<double>(quantity);
      // Box charges count per unit of every dish whose box id is present and non-zero.
      if (food->value("packagingBoxID", 0) != 0) boxes += static_cast<double>(quantity);
      lines.push_back(Json{{"foodName", (*food)["name"]}, {"foodQuantity", quantity}, {"foodPrice", price},
                           {"foodId", (*food)["foodID"]}});
    }
    // The freight is whatever number the caller sends, and 0 when it is absent or not a number.
    const double freight = body.value("freightPrice", Json(0.0)).is_number() ? body["freightPrice"].get<double>() : 0;
    const double packing = boxes * 0.5;
    // A missing "restaurantId" becomes 0 and so gets the default windows.
    const Windows w = windowsOf(body.value("restaurantId", 0LL));
    return success(Json{{"foodItemForAccountList", lines},
                        {"amStartTime", w.amStart},
                        {"amEndTime", w.amEnd},
                        {"pmStartTime", w.pmStart},
                        {"pmEndTime", w.pmEnd},
                        {"goodPrice", goods},
                        {"packagePrcie", packing},
                        {"freightPrice", freight},
                        {"orderPrice", goods + packing + freight}});
  }

  // Every field must be text, "Linkman" may hold at most 5 UTF-16 units, and "DeliveryTime" must
  // be digits shaped as "dddd-dd-dd dd:dd", with no check that it is a real date. The login check
  // comes only after the body passes all of these.
  Reply create(const GatewayCall& call) {
    if (call.raw.method != "POST") return refuse("请用POST提交");
    const Json body = call.body.value_or(Json::object());
    static const char* const kTexts[] = {"CityID",  "AreaID",  "addressId", "provinceId", "citySrcId",
                                         "RestaurantID", "Linkman", "Gender", "Address", "Mobile",
                                         "Invoice", "Remark",  "Subtotal", "DeliveryCost", "DeliveryTime",
                                         "PackagingCost", "Card"};
    for (const char* key : kTexts) {
      if (!isText(body, key)) return refuse(std::string(key) + " 有误");
    }
    if (utf16Length(body["Linkman"].get<std::string>()) > 5) return refuse("联系人过长");
    static const std::regex kDeliveryTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})");
    if (!std::regex_match(body["DeliveryTime"].get<std::string>(), kDeliveryTime)) return refuse("送餐时间有误");
    const Json& items = body.value("OrderFoodItems", Json());
    if (!items.is_array() || items.empty()) return refuse("请选择菜品");
    Json products = Json::array();
    for (const Json& item : items) {
      for (const char* key : {"FoodID", "Quantity", "Remark", "foodName", "price"}) {
        if (!isText(item, key)) return refuse(std::string(key) + " 有误");
      }
      // A price text becomes whole cents, so "12.5" gives 1250. A quantity text that strtoll
      // cannot read becomes 0.
      products.push_back(Json{{"sku", item["FoodID"]},
                              {"name", item["foodName"]},
                              {"price", std::llround(std::strtod(item["price"].get<std::string>().c_str(), nullptr) * 100)},
                              {"imgPath", ""},
                              {"num", std::strtoll(item["Quantity"].get<std::string>().c_str(), nullptr, 10)}});
    }
    // Orders are filed under this pin, so a call without it is refused and nothing is stored.
    const std::string pin = call.field("mrvPin").value_or("");
    if (pin.empty()) return refuse("请先登录");
    // Rounds to cents, so "18.50" gives 1850; unreadable text gives 0.
    auto cents = [&](const char* key) {
      return std::llround(std::strtod(body[key].get<std::string>().c_str(), nullptr) * 100);
    };
    // Reading and bumping the counter and appending the order share one lock, so two concurrent
    // creates cannot receive the same id. The counter starts at kFirstTakeawayOrderId when the
    // book has none.
    const long long id = peers_.world.locked([&](Json& world) {
      Json& book = world["takeaway"];
      if (!book.is_object()) book = Json::object();
      const long long next = book.value("nextOrderId", kFirstTakeawayOrderId);
      book["nextOrderId"] = next + 1;
      Json order{{"orderId", next},
                 {"specialServiceTag", "vexo_wm"},
                 {"storeId", std::strtoll(body["RestaurantID"].get<std::string>().c_str(), nullptr, 10)},
                 {"venderId", ""},
                 {"paymentType", 1},
                 {"curTrack", 0},
                 {"trackList", "已提交,配送中,已完成"},
                 {"cancelSwitch", true},
                 {"orderStateName", "已提交"},
                 {"customerName", body["Linkman"]},
                 {"mobile", body["Mobile"]},
                 {"address", body["Address"]},
                 {"remark", body["Remark"]},
                 {"deliveryTime", body["DeliveryTime"]},
                 {"price", cents("Subtotal")},
                 {"totalfee", cents("DeliveryCost")},
                 {"packagingCost", cents("PackagingCost")},
                 {"discount", 0},
                 {"shouldpay", cents("Subtotal") + cents("DeliveryCost") + cents("PackagingCost")},
                 {"servicePhone", sample::kTakeawayServicePhone},
                 {"dateSubmit", server_clock::secondText(server_clock::now())},
                 {"orderProductList", products}};
      Json& orders = world["orders"];
      if (!orders.is_object()) orders = Json::object();
      // The caller's entry becomes an array on its first order, and later orders are appended
      // after it.
      orders[pin].push_back(order);
      return next;
    });
    // The first order answers with serial "WM2147488648".
    return success(Json{{"serialNo", "WM" + std::to_string(id)}, {"orderId", id}});
  }

  SamplePeers& peers_;
};

}  // namespace

// The temporary service only registers handlers; none of them refers back to it.
void installTakeawayService(SamplePeers& peers) { TakeawayService(peers).install(); }

void useUnevenTakeawayList(SamplePeers& peers) {
  // Nothing here clears the flag, so every later list uses the uneven variant.
  peers.world.locked([](Json& world) { world[kUnevenListKey] = true; });
}

void injectTakeawayFault(SamplePeers& peers, const std::string& operation, TakeawayFault fault) {
  // Names are indexed by the enum's value, so this order must match TakeawayFault's declaration.
  // Injecting again for the same operation replaces the pending fault.
  static const char* const kNames[] = {"code1", "empty", "nocode", "delay", "bare"};
  peers.world.locked(
      [&](Json& world) { world[kTakeawayFaultsKey][operation] = kNames[static_cast<int>(fault)]; });
}

}  // namespace mirevo::testing
