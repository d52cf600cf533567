#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Cart/CartRequests.h"
#include "Classes/Cart/ShopCarPopInfo.h"

namespace mirevo {

// The lines grouped by vendor: groups in the order their vendors first
// appear, lines in reply order within their group; a group's promotion
// comes from its first line, and its pack promotion too when that line is
// a "1" pack.
ShopCarGroups groupShopCarLines(const ShopCarLines& lines);

// The pieces selected for checkout: the quantities of the checked lines.
int64_t selectedQuantity(const ShopCarGroups& groups);

// The request item of one line with the quantity `number`: a product for a
// single line, a pack of "11" or "13" holding it for a pack line; none for
// a line of another kind.
std::optional<CartItems> lineRequestItems(const ShopCarSkuModel& line, const std::string& number);

// What a vendor's select-all sends: its single lines as products, its pack
// lines as one pack of each kind (the last line's pack id of a kind names
// the pack), the pack flag on when any pack is sent.
CartItems vendorSelectAllItems(const ShopCarPopInfo& group);

// The unit price a line shows: its price less its promotion's discount,
// "￥%0.2f"; a missing or unreadable amount counts 0.
std::string unitPriceText(const std::string& price, const std::optional<std::string>& discount);

// A quantity change's failure shows only the reason before ":失败".
std::string quantityFailureText(const std::string& message);

// The empty cart's text for a session pin.
std::string emptyCartText(const std::string& pin);

}  // namespace mirevo
