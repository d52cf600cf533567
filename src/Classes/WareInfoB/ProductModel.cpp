/*
 * Fills a product from a detail reply. setDataWithDic checks the dictionary and its "result", then
 * hands each section to its own reader. A section that is missing or of the wrong shape leaves its
 * fields as they were, so a second fill can keep values from the first. readPromise is the
 * exception: once called, it clears isOneHour before checking anything.
 */
#include "Classes/WareInfoB/ProductModel.h"

#include <cstring>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

// None for a missing or empty list, so readBasicInfo keeps the options it already had.
std::optional<std::vector<std::shared_ptr<ProductSKUModel>>> optionsOf(const Json& list) {
  if (!commonUtilityTable.isNonEmptyArray(list)) return std::nullopt;
  std::vector<std::shared_ptr<ProductSKUModel>> options;
  for (const Json& option : list) options.push_back(ProductSKUModel::initWithDic(option));
  return options;
}

// The "%@" text of a value; a missing one reads as the empty text.
std::string placeholderText(const Json& value) { return textOfValue(value); }

}  // namespace

// A name that does not begin with the tag, including one shorter than the tag, comes back as it
// is.
std::string ProductModel::withoutExpressTag(const std::string& name) {
  const size_t tag = std::strlen(kExpressTag);
  return name.compare(0, tag, kExpressTag) == 0 ? name.substr(tag) : name;
}

// A plain text entry is the URL itself. An object yields the text of its "big" value, and none
// when that is missing or null.
std::optional<std::string> ProductModel::imageUrlOf(const Json& entry) {
  if (entry.is_string()) return entry.get<std::string>();
  if (!entry.is_object()) return std::nullopt;
  const Json& big = valueForKey(entry, "big");
  if (big.is_null()) return std::nullopt;
  return textOfValue(big);
}

// Only the first entry is read; an empty or non-array image list gives none.
std::optional<std::string> ProductModel::firstImageUrl() const {
  if (!images.is_array() || images.empty()) return std::nullopt;
  return imageUrlOf(images.front());
}

// dtype 0 is a flat fee; dtype 1 is a fee below a minimum. For example, dtype 1 with ordermin "49"
// and dcash "6" gives "店铺单笔运费不满￥49元另收运费￥6元". Any other dtype gives none.
OptionalText ProductModel::normalFreightTipOf(const Json& entry) {
  switch (integerOfValue(valueForKey(entry, "dtype"))) {
    case 0: return "店铺单笔运费￥" + placeholderText(valueForKey(entry, "dcash")) + "元";
    case 1:
      return "店铺单笔运费不满￥" + placeholderText(valueForKey(entry, "ordermin")) + "元另收运费￥" +
             placeholderText(valueForKey(entry, "dcash")) + "元";
    default: return std::nullopt;
  }
}

void ProductModel::setDataWithDic(const Json& dic) {
  if (!commonUtilityTable.isDictionary(dic)) return;
  const Json& result = valueForKey(dic, "result");
  if (!commonUtilityTable.isDictionary(result)) return;
  readBasicInfo(valueForKey(result, "productBasicInfo"));
  readExtInfo(valueForKey(result, "productExtInfo"));
  readPromise(valueForKey(result, "promise"));
  readStock(valueForKey(result, "stock"));
  readTransportCost(valueForKey(result, "transportCost"));
}

void ProductModel::readBasicInfo(const Json& basic) {
  if (!commonUtilityTable.isDictionary(basic)) return;
  // Without a "basicInfo" dictionary, wareId and productName keep their earlier values.
  if (const Json& info = valueForKey(basic, "basicInfo"); commonUtilityTable.isDictionary(info)) {
    wareId = optionalTextOf(info, "wareId");
    productName = optionalTextOf(info, "name");
    if (productName) productName = withoutExpressTag(*productName);
  }
  // These are assigned even when missing, so an absent price becomes null rather than staying as
  // before.
  price = valueForKey(valueForKey(basic, "jprice"), "value");
  mprice = valueForKey(valueForKey(basic, "mprice"), "value");
  picUrl = optionalTextOf(basic, "picUrl");
  images = valueForKey(basic, "image");
  proTitle = optionalTextOf(basic, "proTitle");
  if (auto colours = optionsOf(valueForKey(basic, "skuColor"))) skuColor = std::move(colours);
  if (auto sizes = optionsOf(valueForKey(basic, "skuSize"))) skuSize = std::move(sizes);
}

void ProductModel::readExtInfo(const Json& ext) {
  if (!commonUtilityTable.isDictionary(ext)) return;
  const Json& info = valueForKey(ext, "basicInfo");
  if (!commonUtilityTable.isDictionary(info)) return;
  adword = optionalTextOf(info, "adword");
  service = optionalTextOf(info, "service");
  proInfo = optionalTextOf(info, "proInfo");
}

void ProductModel::readPromise(const Json& promise) {
  isOneHour = false;
  if (!commonUtilityTable.isDictionary(promise)) return;
  const Json& icons = valueForKey(promise, "ir");
  if (!commonUtilityTable.isNonEmptyArray(icons)) return;
  for (const Json& icon : icons) {
    const Json& code = valueForKey(icon, "iconCode");
    // The first icon whose code is a matching text wins, and its tip is taken; later icons are not
    // looked at.
    if (code.is_string() && code.get<std::string>() == kOneHourIcon) {
      isOneHour = true;
      oneHourTip = optionalTextOf(icon, "iconTip");
      return;
    }
  }
}

void ProductModel::readStock(const Json& stock) {
  if (!commonUtilityTable.isDictionary(stock)) return;
  stockState = optionalTextOf(stock, "StockState");
  // stockState is assigned before isInStock is asked. When isInStock holds, the fixed kInStockName
  // replaces the reply's own name.
  stockStateName = isInStock() ? OptionalText(kInStockName) : optionalTextOf(stock, "StockStateName");
}

void ProductModel::readTransportCost(const Json& costs) {
  if (!commonUtilityTable.isNonEmptyArray(costs)) return;
  for (const Json& entry : costs) {
    // The reply spells the freight type's key this way.
    switch (integerOfValue(valueForKey(entry, "freihtType"))) {
      // Entries are read in order, so a later entry of the same type overrides an earlier one. A
      // type 1 entry with an unknown dtype leaves the earlier tip.
      case 1:
        if (auto tip = normalFreightTipOf(entry)) normalFreightTip = std::move(tip);
        break;
      // The one-hour freight is kept as the JSON "dcash" value, null when absent.
      case 2: oneHourFreight = valueForKey(entry, "dcash"); break;
      default: break;
    }
  }
}

}  // namespace mirevo
