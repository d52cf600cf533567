#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/ui/ViewController.h"
#include "tests/gateway/ReplyFaults.h"

namespace mirevo::testing {

// What the walk checks of the orders a tap sends: an order goes only with
// what its screen showed when the tap came, and none goes while the screen
// asks the user to choose an address.

// What an order screen shows of the order a tap on it may send, as its
// views write it.
struct ShownOrder {
  std::string screen;
  // The choice the screen asks for in place of an address ("选择收货地址",
  // "请选择地址"); none when it shows an address, or nothing at all.
  std::optional<std::string> prompt;
  // The receiver's name and phone, and the full address; empty when not shown.
  std::string receiver;
  std::string address;
  // The amount to pay as written ("¥ 169.60", "￥169.60"); empty when not shown.
  std::string amount;
  // The payment type's name; empty where the screen names none.
  std::string paymentType;
};

// What the order screen in front shows, when it is one of the screens that
// send orders: the supermarket, flower and takeaway checkouts and the older
// order confirmation. Reads only what their views hold now.
std::optional<ShownOrder> shownOrderOf(const std::shared_ptr<ui::ViewController>& front);

// Whether the operation places an order.
bool placesOrder(const std::string& operation);

// Why no order may go from what the screen shows (it asks the user to
// choose an address, or shows none); none when an order may go.
std::optional<std::string> sendsNoOrder(const ShownOrder& shown);

// `amount` in cents written as `like` writes its amount: the first number
// of `like` replaced by "%.2f" of it ("¥ 12.50" and 1990 give "¥ 19.90").
std::string amountWrittenLike(const std::string& like, long long cents);

// Where an order placed in an order book (its "customerName", "mobile",
// "address", "shouldpay" in cents and "paymentType" code) differs from what
// its screen showed at the tap; none when it carries what was shown.
std::optional<std::string> orderDiffers(const ShownOrder& shown, const Json& placed);

// The orders each action of a walk sent and placed, held against what the
// order screen in front showed when the action began. An action's requests
// are those the once-per-tap check gives it (`OncePerTap`), and so are the
// orders placed while they reached the peers: the peers place an order
// when its request arrives, whenever its reply goes.
class OrderWatch {
 public:
  // The orders the books hold before the walk (by pin, as the sample world
  // keeps them): none of them is any action's.
  explicit OrderWatch(const Json& books);
  // Action `number` begins: `what` it is, and what the order screen in
  // front showed (none when no order screen was in front).
  void begin(size_t number, std::string what, std::optional<ShownOrder> shown);
  // Requests [first, all.size()) came of `action`, and so did the orders
  // `books` holds beyond those seen at the last look; what is wrong with
  // them, if anything.
  std::optional<std::string> check(size_t action, const std::vector<FaultedRequest>& all, size_t first,
                                   const Json& books);
  // How many orders the actions on each order screen placed.
  const std::map<std::string, size_t>& placedFrom() const { return placedFrom_; }

 private:
  struct Action {
    std::string what;
    std::optional<ShownOrder> shown;
  };
  std::map<size_t, Action> actions_;
  // How many orders of each book have been looked at.
  std::map<std::string, size_t> seen_;
  std::map<std::string, size_t> placedFrom_;
};

}  // namespace mirevo::testing
