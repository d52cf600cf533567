// Any reply body as the facade reads it (a value that does not parse is the
// fallback result), then through every operation family's shaping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/NetService/QZNetServiceAccount.h"
#include "Classes/NetService/QZNetServiceAddress.h"
#include "Classes/NetService/QZNetServiceSearch.h"
#include "Classes/NetService/QZNetServiceStore.h"

namespace {

using namespace mirevo;

// "code" is read through integerOfValue, so a reply without a code reads as whatever that gives,
// compared with 0.
bool codeIsZero(const Json& reply) { return integerOfValue(valueForKey(reply, "code")) == 0; }

// A list is always there, and only a reply with code 0 fills it.
template <class Model>
size_t checkedList(const Json& reply) {
  const auto list = QZNetService::getListWith<Model>(reply);
  // Each family's list is always present, even for a refusal, and holds items only when the code
  // is 0.
  if (!list.itemArray) std::abort();
  if (!list.itemArray->empty() && !codeIsZero(reply)) std::abort();
  // No list entry may be an empty pointer.
  for (const auto& item : *list.itemArray)
    if (!item) std::abort();
  return list.itemArray->size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A body that does not read becomes the fallback result, so every check below runs on each
  // input.
  const Json reply = QZNetService::readReply(text, true).value_or(QZNetService::fallbackResult());
  size_t weight = checkedList<GoodsByKeywordModel>(reply) + checkedList<PopularGoodsModel>(reply) +
                  checkedList<NearStoreModel>(reply) + checkedList<AddressModel>(reply) +
                  checkedList<ProvinceModel>(reply) + checkedList<CityModel>(reply) +
                  checkedList<CountyModel>(reply) + checkedList<EshopCouponModel>(reply) +
                  checkedList<MyCouponModel>(reply);
  // Single models taken from "result", and the order list below, exist only under code 0, like the
  // lists.
  const auto store = modelOfResult<StoreInfoModel>(reply);
  if (store && !codeIsZero(reply)) std::abort();
  const auto order = modelOfResult<MyOrderInfoModel>(reply);
  if (order && !codeIsZero(reply)) std::abort();
  const auto orders = QZNetServiceAccount::orderListOf(reply);
  if (!orders.itemArray || (!orders.itemArray->empty() && !codeIsZero(reply))) std::abort();
  weight += orders.itemArray->size();
  // A newer version can be reported only when the code is 0.
  if (QZNetServiceAccount::isNewerVersion(reply) && !codeIsZero(reply)) std::abort();
  // A user model is always built, whatever the reply holds.
  const auto user = UserInfoModel::initWithJsonDictionary(reply);
  if (!user) std::abort();
  weight += user->userQzName.size();
  // `weight & 0` keeps the sums in use while returning the 0 the fuzzer expects.
  return static_cast<int>(weight & 0);
}
