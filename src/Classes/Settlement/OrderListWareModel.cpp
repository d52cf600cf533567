/*
 * Reads the goods-list reply into per-seller sections whose rows are delivery markers followed by
 * goods lines. Each goods entry is parsed into an OrderListWareModel.
 */
#include "Classes/Settlement/OrderListWareModel.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

namespace {

std::optional<std::string> textOnly(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

void appendPack(const Json& list, OrderWareMarker marker, std::vector<OrderWareRow>& rows) {
  if (!commonUtilityTable.isNonEmptyArray(list)) return;
  // The marker goes in only for a non-empty list. For example, anHourPack [a, b] with an empty
  // commonPack gives the rows OneHour, a, b.
  rows.emplace_back(marker);
  for (const auto& entry : list) {
    if (entry.is_object()) rows.emplace_back(QZModel::modelWithDic<OrderListWareModel>(entry));
  }
}

}  // namespace

void OrderListWareModel::setDataWithDic(const Json& dic) {
  id = textOnly(valueForKey(dic, "id"));
  name = textOnly(valueForKey(dic, "name"));
  // buyNum is read with textOfValue rather than textOnly, and it is a plain string, not an
  // optional.
  buyNum = textOfValue(valueForKey(dic, "buyNum"));
  imageUrl = textOnly(valueForKey(dic, "imgUrl"));
  price = doubleOfValue(valueForKey(dic, "price"));
  // Without the key the discount stays 0, so the unit price is the plain price. For example, a
  // price of 10 with a discount of 2.5 gives "7.50".
  if (dic.is_object() && dic.contains("promotionDiscount")) {
    promotionDiscount = doubleOfValue(valueForKey(dic, "promotionDiscount"));
  }
}

std::string OrderListWareModel::unitPriceText() const { return OrderConfirmLooks::twoDecimals(price - promotionDiscount); }

std::optional<std::vector<OrderWareSection>> readOrderWareSections(const Json& result) {
  if (!commonUtilityTable.isNonEmptyArray(result)) return std::nullopt;
  std::vector<OrderWareSection> sections;
  for (const auto& seller : result) {
    // Skipped sellers shorten the list. A non-empty result made only of non-objects gives an empty
    // list, not none.
    if (!seller.is_object()) continue;
    OrderWareSection section;
    section.venderName = textOnly(valueForKey(seller, "venderName")).value_or("");
    const Json& pack = valueForKey(seller, "pack");
    appendPack(valueForKey(pack, "anHourPack"), OrderWareMarker::OneHour, section.rows);
    appendPack(valueForKey(pack, "commonPack"), OrderWareMarker::Express, section.rows);
    sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace mirevo
