/*
 * Reads coupons from order replies and sorts a reply's usable and unusable lists into four lists
 * by kind. Each list that ends up empty gets one NoCouponFlag, so every list has at least one
 * entry. anyUsableSelected scans the two usable lists, and datePartOf cuts the date out of a
 * date-time text.
 */
#include "Classes/Settlement/CouponsModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void CouponsModel::setDataWithDic(const Json& dic) {
  id = textOfValue(valueForKey(dic, "id"));
  key = textOfValue(valueForKey(dic, "key"));
  // Any nonzero type becomes 1, so only two kinds exist afterwards.
  couponType = integerOfValue(valueForKey(dic, "couponType")) != 0 ? 1 : 0;
  couponStyle = static_cast<int32_t>(integerOfValue(valueForKey(dic, "couponStyle")));
  // Kept as raw JSON; CouponCell turns it into text when it shows it.
  quota = valueForKey(dic, "quota");
  discount = doubleOfValue(valueForKey(dic, "discount"));
  beginTime = textOfValue(valueForKey(dic, "beginTime"));
  endTime = textOfValue(valueForKey(dic, "endTime"));
  selected = boolOfValue(valueForKey(dic, "selected"));
  // A nonzero limit type takes the server's scope text; zero means "全品类".
  scope = integerOfValue(valueForKey(dic, "couponLimitType")) != 0 ? textOfValue(valueForKey(dic, "couponLimitInfo"))
                                                                     : kAllCategories;
}

std::string CouponsModel::kindName() const { return couponType == 0 ? "Kiro券" : "Tavi券"; }

namespace {

void fill(const Json& list, CouponEntries& first, CouponEntries& second) {
  if (list.is_array()) {
    for (const auto& entry : list) {
      if (!entry.is_object()) continue;
      auto coupon = QZModel::modelWithDic<CouponsModel>(entry);
      (coupon->couponType == 0 ? first : second).emplace_back(std::move(coupon));
    }
  }
  for (auto* kind : {&first, &second}) {
    // The placeholder keeps every list non-empty.
    if (kind->empty()) kind->emplace_back(NoCouponFlag{});
  }
}

}  // namespace

CouponLists CouponLists::read(const Json& result) {
  CouponLists lists;
  fill(valueForKey(result, "couponList"), lists.lists[UsableFirst], lists.lists[UsableSecond]);
  fill(valueForKey(result, "notCanUsedCouponList"), lists.lists[UnusableFirst], lists.lists[UnusableSecond]);
  return lists;
}

bool CouponLists::anyUsableSelected() const {
  for (const auto index : {UsableFirst, UsableSecond}) {
    for (const auto& entry : lists[index]) {
      // Placeholders have no coupon and are skipped.
      const auto* coupon = std::get_if<std::shared_ptr<CouponsModel>>(&entry);
      if (coupon && (*coupon)->selected) return true;
    }
  }
  return false;
}

std::string datePartOf(const std::string& timeText) {
  // "2014-9-10 12:00" gives "2014-9-10"; "2014-9-10" alone, without a blank, gives "".
  const auto blank = timeText.find(' ');
  if (blank == std::string::npos) return "";
  return timeText.substr(0, blank);
}

}  // namespace mirevo
