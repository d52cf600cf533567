#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One goods line of the order's goods list ("order/getSkuList").
class OrderListWareModel : public QZModel {
 public:
  // Texts only when the server sent text.
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> imageUrl;
  std::string buyNum;
  double price = 0;
  double promotionDiscount = 0;

  void setDataWithDic(const Json& dic) override;
  // The unit price shown: price less the promotion, "%.2f".
  std::string unitPriceText() const;
};

// A row of a seller's section: a delivery-kind marker or a goods line.
enum class OrderWareMarker : int { OneHour = 1, Express = 2 };
using OrderWareRow = std::variant<OrderWareMarker, std::shared_ptr<OrderListWareModel>>;

// One seller: its name for the header and its rows, one-hour goods first.
struct OrderWareSection {
  std::string venderName;
  std::vector<OrderWareRow> rows;
};

// The sellers of a goods-list "result"; none unless it is a non-empty list.
// Sellers and goods entries that are not objects are left out; a seller
// without a name text gets an empty header.
std::optional<std::vector<OrderWareSection>> readOrderWareSections(const Json& result);

}  // namespace mirevo
