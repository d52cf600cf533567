/*
 * Reads what each order-sending screen shows of an order from its live views into a ShownOrder,
 * then holds the orders the peers' books gain against it. shownOrderOf picks a reader by the front
 * controller's dynamic type. OrderWatch records each action's ShownOrder in begin; check then
 * looks at that action's requests, and at the book entries beyond a per-pin count, through
 * sendsNoOrder and orderDiffers. The count persists across calls, so each book entry is judged by
 * the first check that sees it and never again. Amounts are compared as text, with the book's
 * cents rewritten in the screen's own format.
 */
#include "tests/monkey/OrderChecks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "Classes/Flower/FlowerAddressCell.h"
#include "Classes/Flower/FlowerSettleViewController.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Settlement/PaymentTypeView.h"
#include "Classes/Settlement/PersonalInfoView.h"
#include "Classes/Settlement/SettlementViewController.h"
#include "Classes/Takeaway/ChooseEatTimeViewController.h"
#include "Classes/Takeaway/TakeawayCheckoutRows.h"
#include "Common/QZCheckBox.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo::testing {
namespace {

// The payment types the screens name, by the code an order book keeps.
constexpr std::array<std::pair<const char*, int>, 3> kPaymentTypes = {
    {{"货到付款", 1}, {"餐到付款", 1}, {"在线支付", 4}}};

// A missing label reads as an empty text, so a field the screen lacks compares as "" instead of
// stopping the read.
std::string textOf(const std::shared_ptr<ui::Label>& label) { return label ? label->text() : std::string(); }

// The texts `view` and the views in it show, joined by blanks.
void gatherTexts(const ui::View& view, std::string& out) {
  // A hidden view adds nothing, and neither does anything under it, so a hidden reminder never
  // counts as shown.
  if (view.isHidden()) return;
  // Depth-first, parent before children: a view showing "A" with children showing "B" and "C"
  // gives "A B C".
  if (const auto text = view.displayedText(); text && !text->empty()) out += (out.empty() ? "" : " ") + *text;
  for (const auto& subview : view.subviews()) gatherTexts(*subview, out);
}

std::string textsIn(const ui::View& view) {
  std::string out;
  gatherTexts(view, out);
  return out;
}

// Depth-first search that tests the view itself before its subviews and returns the first match of
// type T; null for a null root or when nothing matches.
template <class T>
std::shared_ptr<T> firstIn(const std::shared_ptr<ui::View>& view) {
  if (!view) return nullptr;
  if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
  for (const auto& subview : view->subviews()) {
    if (auto found = firstIn<T>(subview)) return found;
  }
  return nullptr;
}

// The cell a list shows at `path`; one scrolled out of view is the cell
// its data source would show there now.
template <class Cell>
std::shared_ptr<Cell> cellAt(const std::shared_ptr<ui::TableView>& table, ui::IndexPath path) {
  if (!table) return nullptr;
  // The visible cell comes first; only when the table has none is the data source asked.
  if (auto shown = table->cellForRowAtIndexPath(path)) return std::dynamic_pointer_cast<Cell>(shown);
  const auto source = table->dataSource.lock();
  // Section and row are bounded by the source's counts first, so an out-of-range path gives null
  // and the source is never asked for a row it lacks; a cell of another class also gives null
  // through the cast.
  if (!source || path.section >= source->numberOfSectionsInTableView(*table) ||
      path.row >= source->numberOfRowsInSection(*table, path.section)) {
    return nullptr;
  }
  return std::dynamic_pointer_cast<Cell>(source->cellForRowAtIndexPath(*table, path));
}

// An address row of the flower and takeaway checkouts: its reminder, or
// what it shows of the address.
template <class Cell>
void readAddressRow(const std::shared_ptr<Cell>& cell, ShownOrder& shown) {
  if (!cell) return;
  // A visible reminder sets only the prompt and leaves receiver and address empty, and
  // sendsNoOrder then reports it.
  if (cell->addAddressRemind && !cell->addAddressRemind->isHidden()) {
    shown.prompt = textsIn(*cell->addAddressRemind);
    return;
  }
  shown.receiver = textOf(cell->nameAndTel);
  shown.address = textOf(cell->address);
}

// The amount to pay and the payment type of a checkout's price block.
void readPrices(const std::shared_ptr<SettlementPriceView>& prices, ShownOrder& shown) {
  // Without a price view both fields stay empty: an empty amount later fails orderDiffers' number
  // test, and an empty payment type skips the type comparison.
  if (!prices) return;
  shown.amount = textOf(prices->shouldPayLabel());
  shown.paymentType = textOf(prices->payTypeLabel());
}

ShownOrder supermarketShows(const SettlementViewController& screen) {
  ShownOrder shown;
  shown.screen = screen.className();
  if (const auto& block = screen.addressView()) {
    // A block without an address label is read as a prompt, taking all of its shown texts.
    if (block->addressLabel()) {
      // Joined with one blank; orderDiffers compares receivers without blanks, so any spacing
      // matches.
      shown.receiver = textOf(block->nameLabel()) + " " + textOf(block->phoneLabel());
      shown.address = textOf(block->addressLabel());
    } else {
      shown.prompt = textsIn(*block);
    }
  }
  readPrices(screen.priceView(), shown);
  return shown;
}

ShownOrder flowerCheckoutShows(const FlowerSettleViewController& screen) {
  ShownOrder shown;
  shown.screen = screen.className();
  // The address row is row 0 of section 0.
  readAddressRow(cellAt<FlowerAddressCell>(screen.tableView(), ui::IndexPath::forRow(0, 0)), shown);
  readPrices(screen.priceView(), shown);
  return shown;
}

ShownOrder takeawayCheckoutShows(const ChooseEatTimeViewController& screen) {
  ShownOrder shown;
  shown.screen = screen.className();
  readAddressRow(cellAt<OrderAddressCell>(screen.table(), ui::IndexPath::forRow(0, 0)), shown);
  // The fee rows: meal, box, delivery, the amount to pay, the payment.
  constexpr int kFeeSection = 3;
  // Row 3 of the fee section is the amount to pay and row 4 the payment; a missing cell leaves its
  // field empty.
  if (const auto due = cellAt<OrderSumCell>(screen.table(), ui::IndexPath::forRow(3, kFeeSection))) {
    shown.amount = textOf(due->valueLabel);
  }
  if (const auto payment = cellAt<OrderSumCell>(screen.table(), ui::IndexPath::forRow(4, kFeeSection))) {
    shown.paymentType = textOf(payment->valueLabel);
  }
  return shown;
}

ShownOrder confirmationShows(const OrderManagementVC& screen) {
  ShownOrder shown;
  shown.screen = screen.className();
  // The first PersonalInfoView anywhere under the content view is taken as the consignee.
  if (const auto consignee = firstIn<PersonalInfoView>(screen.contentView())) {
    shown.receiver = textOf(consignee->nameLabel()) + " " + textOf(consignee->mobileLabel());
    shown.address = textOf(consignee->addressLabel());
  }
  if (const auto& bar = screen.checkoutBar()) shown.amount = textOf(bar->priceLabel());
  if (const auto payments = firstIn<PaymentTypeView>(screen.contentView())) {
    // Each checked radio overwrites the payment type, so if several are checked the last one's
    // title is kept.
    for (const auto& radio : payments->radios()) {
      if (radio && radio->checked()) shown.paymentType = radio->title();
    }
  }
  return shown;
}

// The text without its blanks: screens join a name and a phone with one
// blank or two.
std::string withoutBlanks(const std::string& text) {
  std::string out;
  // The cast to unsigned char keeps UTF-8 bytes of names in isspace's range, where they are not
  // blanks and so stay.
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
  return out;
}

// A string field gives its text, a missing or null one "", and any other type its JSON dump, so a
// numeric orderId 2147484648 reads "2147484648".
std::string textField(const Json& order, const char* key) {
  const auto it = order.find(key);
  if (it == order.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->is_null() ? std::string() : it->dump();
}

// A missing or non-number field reads as 0, which orderDiffers then writes as "0.00".
long long numberField(const Json& order, const char* key) {
  const auto it = order.find(key);
  return it != order.end() && it->is_number() ? it->get<long long>() : 0;
}

// The first run of a number in `text` ("-12.50"), as [begin, end).
std::pair<size_t, size_t> numberIn(const std::string& text) {
  // The run begins at the first digit, so a sign or currency mark before it stays outside: in "-¥
  // 0.00" it begins at the "0". Digits and dots follow, so "¥8 元" gives the span of "8".
  const size_t begin = text.find_first_of("0123456789");
  if (begin == std::string::npos) return {std::string::npos, std::string::npos};
  size_t end = begin;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  return {begin, end};
}

}  // namespace

std::optional<ShownOrder> shownOrderOf(const std::shared_ptr<ui::ViewController>& front) {
  // Each order screen class is tried in turn; any other controller, or none, gives nullopt and the
  // action counts as having no order screen in front.
  if (const auto screen = std::dynamic_pointer_cast<SettlementViewController>(front)) return supermarketShows(*screen);
  if (const auto screen = std::dynamic_pointer_cast<FlowerSettleViewController>(front)) {
    return flowerCheckoutShows(*screen);
  }
  if (const auto screen = std::dynamic_pointer_cast<ChooseEatTimeViewController>(front)) {
    return takeawayCheckoutShows(*screen);
  }
  if (const auto screen = std::dynamic_pointer_cast<OrderManagementVC>(front)) return confirmationShows(*screen);
  return std::nullopt;
}

bool placesOrder(const std::string& operation) {
  // Only these three operations place orders; others, such as asking for a settlement, are never
  // held to the address rule.
  return operation == "order/submitOrder" || operation == "order/submit" || operation == "ovrameishi/order/create";
}

std::optional<std::string> sendsNoOrder(const ShownOrder& shown) {
  // The prompt is tested before the address, so a screen with both is reported as asking.
  if (shown.prompt) return shown.screen + " asked to choose an address (\"" + *shown.prompt + "\")";
  if (shown.address.empty()) return shown.screen + " showed no address";
  return std::nullopt;
}

std::string amountWrittenLike(const std::string& like, long long cents) {
  char number[32];
  // The cents are divided as a double and written with two places: 1990 gives "19.90".
  std::snprintf(number, sizeof number, "%.2f", static_cast<double>(cents) / 100);
  const auto [begin, end] = numberIn(like);
  // With no number in `like`, the bare number is returned: "--" and 100 give "1.00"; otherwise the
  // number's span is replaced, so "应付 ¥8 元" and 800 give "应付 ¥8.00 元".
  if (begin == std::string::npos) return number;
  return like.substr(0, begin) + number + like.substr(end);
}

std::optional<std::string> orderDiffers(const ShownOrder& shown, const Json& placed) {
  const std::string order = "order " + textField(placed, "orderId");
  const std::string carries = "; " + order + " carries ";
  // Checks run in a fixed order, namely the address rule, address, receiver, amount and payment
  // type, and only the first difference is returned.
  if (const auto none = sendsNoOrder(shown)) return *none + ", yet " + order + " was placed";
  // The address must match exactly, blanks included.
  if (shown.address != textField(placed, "address")) {
    return shown.screen + " showed the address \"" + shown.address + "\"" + carries + "\"" +
           textField(placed, "address") + "\"";
  }
  const std::string receiver = textField(placed, "customerName") + " " + textField(placed, "mobile");
  // "张三  13912345678" shown and "张三 13912345678" placed agree once blanks are dropped.
  if (withoutBlanks(shown.receiver) != withoutBlanks(receiver)) {
    return shown.screen + " showed the receiver \"" + shown.receiver + "\"" + carries + "\"" + receiver + "\"";
  }
  const std::string due = amountWrittenLike(shown.amount, numberField(placed, "shouldpay"));
  // Shown "¥ 90.70" with shouldpay 8070 gives due "¥ 80.70", which differs; a shown amount without
  // digits, such as "--", always fails.
  if (numberIn(shown.amount).first == std::string::npos || due != shown.amount) {
    return shown.screen + " showed the amount \"" + shown.amount + "\"" + carries + "\"" + due + "\"";
  }
  if (shown.paymentType.empty()) return std::nullopt;
  const auto type = std::find_if(kPaymentTypes.begin(), kPaymentTypes.end(),
                                 [&](const auto& known) { return shown.paymentType == known.first; });
  const long long code = numberField(placed, "paymentType");
  // A payment name absent from kPaymentTypes is also a difference; "货到付款" and "餐到付款" both need
  // code 1.
  if (type == kPaymentTypes.end() || type->second != code) {
    return shown.screen + " showed the payment type \"" + shown.paymentType + "\"" + carries + "payment type " +
           std::to_string(code);
  }
  return std::nullopt;
}

OrderWatch::OrderWatch(const Json& books) {
  // Each pin's book length now becomes its starting count, so orders from before the walk are
  // never checked; a non-array book starts at 0, and non-object books leave the counts empty.
  if (!books.is_object()) return;
  for (const auto& [pin, book] : books.items()) seen_[pin] = book.is_array() ? book.size() : 0;
}

void OrderWatch::begin(size_t number, std::string what, std::optional<ShownOrder> shown) {
  // Beginning a number again replaces its earlier record.
  actions_[number] = {std::move(what), std::move(shown)};
}

std::optional<std::string> OrderWatch::check(size_t action, const std::vector<FaultedRequest>& all, size_t first,
                                             const Json& books) {
  const auto known = actions_.find(action);
  // An action never begun reads as "an action" with no shown order, so any order it placed is
  // reported.
  const std::string what = known == actions_.end() ? "an action" : "\"" + known->second.what + "\"";
  const std::optional<ShownOrder> shown = known == actions_.end() ? std::nullopt : known->second.shown;
  std::optional<std::string> found;
  // Without a shown order no request is looked at, only the orders; the loop stops at the first
  // finding.
  for (size_t i = first; i < all.size() && !found && shown; ++i) {
    // A bare request (the request layer's second read of an empty reply) carries no order.
    if (all[i].bare || !placesOrder(all[i].operation)) continue;
    if (const auto none = sendsNoOrder(*shown)) found = *none + ", yet " + what + " sent \"" + all[i].operation + "\"";
  }
  // With no books to read, the counts stay as they were for the next check.
  if (!books.is_object()) return found;
  for (const auto& [pin, book] : books.items()) {
    if (!book.is_array()) continue;
    // A pin first seen here starts at 0, so every order in its book counts as new.
    size_t& seen = seen_[pin];
    for (; seen < book.size(); ++seen) {
      // After a finding the count still advances past the remaining orders without judging or
      // tallying them, so no later action is blamed for them.
      if (found) continue;
      const Json& placed = book[seen];
      // The tally comes before the comparison, so orders that differ are counted too.
      if (shown) ++placedFrom_[shown->screen];
      if (!shown) {
        found = "order " + placed.value("orderId", Json()).dump() + " was placed by " + what +
                " while no order screen was in front";
      } else if (auto differs = orderDiffers(*shown, placed)) {
        found = *differs + " (placed by " + what + ")";
      }
    }
  }
  return found;
}

}  // namespace mirevo::testing
