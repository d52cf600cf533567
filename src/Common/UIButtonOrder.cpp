/*
 * Keeps sort-order texts in a process-wide map keyed by button address. Each entry holds a weak
 * reference, so an entry left by a destroyed button is not read for a new button at the same
 * address.
 */
#include "Common/UIButtonOrder.h"

#include <map>
#include <memory>

namespace mirevo {
namespace {

struct Entry {
  std::weak_ptr<const ui::View> button;  // tells a live button from a new one at the same address
  std::string orderType;
};

std::map<const ui::View*, Entry>& orderTypes() {
  static std::map<const ui::View*, Entry> table;
  return table;
}

}  // namespace

void UIButtonOrder::setButtonOrderType(ui::Button& button, std::optional<std::string> orderType) {
  auto& table = orderTypes();
  // Entries of destroyed buttons are pruned on every set.
  std::erase_if(table, [](const auto& item) { return item.second.button.expired(); });
  if (!orderType) {
    table.erase(&button);
    return;
  }
  std::weak_ptr<const ui::View> owner = button.weak_from_this();
  // A button not held by a shared_ptr gets nothing stored.
  if (owner.expired()) return;
  table[&button] = Entry{std::move(owner), std::move(*orderType)};
}

std::optional<std::string> UIButtonOrder::getButtonOrderType(const ui::Button& button) {
  const auto& table = orderTypes();
  const auto it = table.find(&button);
  // The lock must give back this very button.
  if (it == table.end() || it->second.button.lock().get() != &button) return std::nullopt;
  return it->second.orderType;
}

}  // namespace mirevo
