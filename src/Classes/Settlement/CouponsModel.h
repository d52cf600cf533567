#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One coupon of the order under confirmation.
class CouponsModel : public QZModel {
 public:
  static constexpr const char* kAllCategories = "全品类";

  bool canUsed = false;  // not filled from replies
  std::string id;
  std::string key;
  // 0 the first kind (Kiro券), 1 the second (Tavi券).
  int64_t couponType = 0;
  int32_t couponStyle = 0;
  Json quota;  // the order amount a second-kind coupon applies from
  double discount = 0;
  std::string beginTime;
  std::string endTime;
  bool selected = false;
  std::string scope;

  void setDataWithDic(const Json& dic) override;
  // The kind's name: "Kiro券" for the first kind, "Tavi券" for any other.
  std::string kindName() const;
};

// The placeholder that stands for an empty list.
struct NoCouponFlag {
  static constexpr const char* kText = "NO Data flag";
};
using CouponEntry = std::variant<std::shared_ptr<CouponsModel>, NoCouponFlag>;
using CouponEntries = std::vector<CouponEntry>;

// The four lists of a coupon reply: usable first and second kind, unusable
// first and second kind; an empty list holds the placeholder alone.
struct CouponLists {
  enum Index { UsableFirst = 0, UsableSecond = 1, UnusableFirst = 2, UnusableSecond = 3 };
  std::array<CouponEntries, 4> lists;

  // From a reply's "result" ("couponList", "notCanUsedCouponList"); a result
  // without lists gives four placeholders. Entries that are not objects are
  // left out.
  static CouponLists read(const Json& result);
  // Some usable coupon is applied to the order.
  bool anyUsableSelected() const;
};

// The date of a "date time" text: the piece before the first blank when
// the text splits at blanks into two pieces or more, else empty.
std::string datePartOf(const std::string& timeText);

}  // namespace mirevo
