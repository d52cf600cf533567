/*
 * Holds the order list's paging state and the rules for reading a page reply, deciding when to
 * scroll-load, and building the pay request. reload opens a generation, nextRequest says what to
 * send, and arrived applies a current reply.
 */
#include "Classes/Order/OrderListRules.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

void OrderListPaging::reload() {
  currentPage = 0;
  isGetMore = false;
  isGetAll = false;
  awaitsNewDrag = false;
  awaitingFirstPage = true;
  // Requests made earlier carry the old generation, so isCurrent turns down their replies.
  ++generation;
}

std::optional<OrderListPaging::Request> OrderListPaging::nextRequest() const {
  if (isGetAll || (isGetMore && awaitingFirstPage)) return std::nullopt;
  // A first-page request reloads currentPage. A further one asks for the page after it:
  // currentPage 2 gives page 3, startIndex 30.
  const int32_t page = isGetMore ? currentPage + 1 : currentPage;
  return Request{page * kPageSize, isGetMore, generation};
}

bool OrderListPaging::arrived(const Request& request, const std::optional<size_t>& pageSize) {
  const bool replaces = !request.further;
  // A failed first page leaves paging closed until a reload.
  if (pageSize && !request.further) awaitingFirstPage = false;
  if (pageSize && request.further) {
    if (*pageSize == 0) {
      isGetAll = true;
    } else {
      ++currentPage;
    }
  }
  // awaitsNewDrag is cleared only by reload in this code.
  if (!pageSize && request.further) awaitsNewDrag = true;
  // Cleared on success and failure alike, so the next request may go out.
  isGetMore = false;
  return replaces;
}

std::optional<std::vector<std::shared_ptr<OrderInfoModel>>> OrderListRules::pageOrders(
    const Json* reply) {
  if (!reply || !reply->is_object()) return std::nullopt;
  // Both checks must pass: the text of "code" must be "0" and the value must not be null.
  if (order_fields::text(*reply, "code") != "0" || valueForKey(*reply, "code").is_null())
    return std::nullopt;
  std::vector<std::shared_ptr<OrderInfoModel>> orders;
  const Json& result = valueForKey(*reply, "result");
  if (result.is_array()) {
    for (const Json& entry : result) orders.push_back(QZModel::modelWithDic<OrderInfoModel>(entry));
  }
  return orders;
}

bool OrderListRules::shouldLoadMore(double offsetY, double contentHeight, double tableHeight,
                                    double viewHeight, bool isGetMore) {
  // With content 1000, table 600 and view 600 high, the trigger needs offsetY ≥ 340 and > 540, so
  // it fires from 541 on.
  return offsetY >= contentHeight - tableHeight - 60 && contentHeight > 0 &&
         offsetY > viewHeight - 60 && !isGetMore;
}

Json OrderListRules::payDictionary(const OrderInfoModel& order) {
  // Both ids are sent as decimal strings.
  Json dictionary{{"storeId", std::to_string(order.storeId)},
                  {"orderNum", std::to_string(order.orderId)}};
  if (!order.wareList.empty() && order.wareList.front() && !order.wareList.front()->name.empty()) {
    dictionary["tradeDescription"] = order.wareList.front()->name;
    dictionary["tradeName"] = order.wareList.front()->name;
  }
  return dictionary;
}

}  // namespace mirevo
