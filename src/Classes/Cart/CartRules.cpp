/*
 * Turns the cart's reply lines into what the cart screen shows and sends. Lines are grouped into
 * vendor sections by a linear scan over the groups found so far. Those sections feed the selected
 * piece count and a vendor's select-all items, while a single line yields its own request item.
 * Single lines become plain products and pack lines become one pack of kind "11" or "13" holding
 * their products. Prices and server messages are reduced to display texts.
 */
#include "Classes/Cart/CartRules.h"

#include <cstdlib>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// No text reads 0; strtod reads the leading number, so "3.5x" reads 3.5 and a text with no leading
// number reads 0.
double amountOf(const std::optional<std::string>& text) {
  return text ? std::strtod(text->c_str(), nullptr) : 0;
}

// Any other suit type, including none, has no pack kind, and callers then send nothing for the
// line.
std::optional<std::string> packKindOf(const std::optional<std::string>& suitType) {
  if (suitType == ShopCarSkuModel::kPackOf11) return std::string("11");
  if (suitType == ShopCarSkuModel::kPackOf13) return std::string("13");
  return std::nullopt;
}

OptionalText packIdOf(const ShopCarSkuModel& line) {
  return line.suitPromotion ? line.suitPromotion->promoId : std::nullopt;
}

// As the cart gave it: a number goes back as a number.
Json skuIdOf(const ShopCarSkuModel& line) { return line.mainSku ? line.mainSku->skuId : Json(); }

}  // namespace

ShopCarGroups groupShopCarLines(const ShopCarLines& lines) {
  ShopCarGroups groups;
  for (const auto& line : lines) {
    // Null lines are skipped and end up in no group.
    if (!line) continue;
    const auto vender = line->venderId();
    std::shared_ptr<ShopCarPopInfo> group;
    for (const auto& existing : groups) {
      const OptionalText groupVender = existing->popInfoModel ? existing->popInfoModel->venderId : std::nullopt;
      // Lines without a vendor id all match a group whose first line had none, so they gather in
      // one group. Example: vendors A, B, A give the groups [A: 1st, 3rd] and [B: 2nd].
      if (groupVender == vender) {
        group = existing;
        break;
      }
    }
    if (!group) {
      group = std::make_shared<ShopCarPopInfo>();
      group->promotion = line->promotion;
      group->popInfoModel = line->mainSku ? line->mainSku->popInfo : nullptr;
      // Only a group's first line can give it a pack promotion, and only when that line is a
      // kPackOf11 line; later lines change none of the group's promotions.
      if (line->suitType == ShopCarSkuModel::kPackOf11) group->suitPromotion = line->suitPromotion;
      groups.push_back(group);
    }
    group->productsArray.push_back(line);
  }
  return groups;
}

int64_t selectedQuantity(const ShopCarGroups& groups) {
  int64_t sum = 0;
  for (const auto& group : groups) {
    for (const auto& line : group->productsArray) {
      // The sum saturates at INT64_MAX instead of wrapping, so a huge quantity cannot turn the
      // count negative.
      if (line->isChecked() && __builtin_add_overflow(sum, static_cast<int64_t>(line->quantity()), &sum)) {
        return INT64_MAX;
      }
    }
  }
  return sum;
}

std::optional<CartItems> lineRequestItems(const ShopCarSkuModel& line, const std::string& number) {
  auto sku = SKUModel::make(skuIdOf(line), number);
  CartItems items;
  if (line.suitType == ShopCarSkuModel::kSingle) {
    items.skus.push_back(sku);
    return items;
  }
  const auto kind = packKindOf(line.suitType);
  // Checked after kSingle, so a line that is neither single nor a known pack kind yields none.
  if (!kind) return std::nullopt;
  auto pack = std::make_shared<PackModel>();
  pack->packId = packIdOf(line);
  // Always one pack; the requested quantity `number` travels on the product inside it, not on the
  // pack.
  pack->number = "1";
  pack->sType = kind;
  pack->theSkus = {sku};
  items.packs.push_back(pack);
  items.isPack = true;
  return items;
}

CartItems vendorSelectAllItems(const ShopCarPopInfo& group) {
  CartItems items;
  SKUModelList packOf11, packOf13;
  OptionalText id11, id13;
  for (const auto& line : group.productsArray) {
    // Quantities here are each product's own num from the reply, not a caller's value; a product
    // without one gets none.
    auto sku = SKUModel::make(skuIdOf(*line), line->mainSku ? line->mainSku->number : std::nullopt);
    if (line->suitType == ShopCarSkuModel::kSingle) {
      items.skus.push_back(sku);
    } else if (line->suitType == ShopCarSkuModel::kPackOf11) {
      packOf11.push_back(sku);
      id11 = packIdOf(*line);
    } else if (line->suitType == ShopCarSkuModel::kPackOf13) {
      packOf13.push_back(sku);
      id13 = packIdOf(*line);
    }
  }
  const auto addPack = [&items](const SKUModelList& skus, const OptionalText& id, const char* kind) {
    if (skus.empty()) return;
    auto pack = std::make_shared<PackModel>();
    pack->packId = id;
    pack->number = "1";
    pack->sType = kind;
    pack->theSkus = skus;
    items.packs.push_back(pack);
  };
  addPack(packOf11, id11, "11");
  addPack(packOf13, id13, "13");
  // The flag is on only when a pack was added, so a group of single lines sends plain products
  // only.
  items.isPack = !items.packs.empty();
  return items;
}

std::string unitPriceText(const std::string& price, const std::optional<std::string>& discount) {
  // Example: price "12.50" and discount "2.5" pass 10 to moneyText; a missing discount subtracts
  // 0.
  return "￥" + moneyText(Json(amountOf(price) - amountOf(discount)));
}

std::string quantityFailureText(const std::string& message) {
  // Cut at the first ":失败", so "out of stock:失败 (2)" shows "out of stock"; a message without it
  // shows whole.
  const auto cut = message.find(":失败");
  return cut == std::string::npos ? message : message.substr(0, cut);
}

std::string emptyCartText(const std::string& pin) {
  // size counts bytes: an empty pin or a one-byte pin gets the text that asks the user to log in
  // first.
  return pin.size() < 2 ? "购物车内暂时没有商品！登录后，去首页挑选喜欢的商品！" : "您的购物车还空空如也，赶紧去购物吧！";
}

}  // namespace mirevo
