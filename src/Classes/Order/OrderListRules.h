#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The order list's paging: ten orders a page, a further page asked for
// when the user scrolls to the end, and the end of the list when a further
// page comes back empty. Every reload starts a new generation; a reply of
// an older one changes nothing. A reload also closes paging until its own
// first page has arrived: the rows shown until then are the earlier
// generation's, and a further page counted from them would be lost or
// shown twice once the first page replaces them.
struct OrderListPaging {
  static constexpr int32_t kPageSize = 10;

  // The last page that arrived, from 0. A further page that failed leaves
  // it, so that the page is asked for again and never skipped.
  int32_t currentPage = 0;
  bool isGetMore = false;
  bool isGetAll = false;
  // A further page failed: the scroll trigger waits for a new drag, as the
  // drag that asked for the page may still be past the end and would ask
  // again at each of its steps.
  bool awaitsNewDrag = false;
  uint64_t generation = 0;
  bool awaitingFirstPage = true;

  struct Request {
    int32_t startIndex = 0;
    bool further = false;
    uint64_t generation = 0;
  };
  // Back to the first page, in a new generation.
  void reload();
  // The request to send now; none once the list has ended, and no further
  // page while the first one is awaited.
  std::optional<Request> nextRequest() const;
  bool isCurrent(const Request& request) const { return request.generation == generation; }
  // A current reply: a page (none for a failure). Advances the counter
  // only for a further page that arrived, ends the list on an empty one,
  // and opens paging when a first page arrived. Returns whether the page
  // replaces the rows (else it is appended).
  bool arrived(const Request& request, const std::optional<size_t>& pageSize);
  // Whether the scroll trigger may ask for a further page now.
  bool triggerArmed() const { return !isGetMore && !awaitsNewDrag; }
};

struct OrderListRules {
  // The orders of a page reply: "code" "0" with a "result" list (none
  // when it is missing or not a list: an empty page); none for a failure.
  static std::optional<std::vector<std::shared_ptr<OrderInfoModel>>> pageOrders(const Json* reply);
  // The scroll trigger for a further page; `isGetMore` stands for whatever
  // keeps it from firing (a page on its way, a failed one awaiting a drag).
  static bool shouldLoadMore(double offsetY, double contentHeight, double tableHeight,
                             double viewHeight, bool isGetMore);
  // What the pay sign is asked with: the store and order number, and the
  // first goods line's name as trade name and description when the order
  // has a named first line.
  static Json payDictionary(const OrderInfoModel& order);
};

}  // namespace mirevo
