/*
 * Sends every request for the single device cart and fans each reply out to the callers that
 * asked. send numbers a request, files its callback under a key made of function id plus body,
 * marks an add as on the wire and counts changes. When the reply ends it applies totals only if
 * newer than the last applied, clears the add and calls each filed callback once. The sum and
 * product-count requests go straight through start and touch neither numbering, waiting lists nor
 * totals. Reply handlers hold the manager weakly, so a reply arriving after it is gone is dropped.
 */
#include "Classes/Cart/ShopCarDataManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/SystemInfoManager.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

// Every request names the cart by the shared device id, so all screens of the device read and
// change the same cart.
std::string deviceCartId() { return commonUtilityTable.sharedDeviceId(); }

// A null product or pack is left out of the items; isPack is passed on as given.
CartItems itemsOf(const std::shared_ptr<SKUModel>& sku, const std::shared_ptr<PackModel>& pack, bool isPack) {
  CartItems items;
  items.isPack = isPack;
  if (sku) items.skus.push_back(sku);
  if (pack) items.packs.push_back(pack);
  return items;
}

CartPlace placeOf(const std::string& longitude, const std::string& latitude,
                  const ShopCarDataManager::StoreId& storeId, bool isReturnCart) {
  return CartPlace{longitude, latitude, storeId, isReturnCart};
}

}  // namespace

ShopCarDataManager& ShopCarDataManager::sharedShopCarDataManager() {
  return sys::Singleton<ShopCarDataManager>::get();
}

// Read once at construction; a missing address becomes an empty text for the manager's whole life.
ShopCarDataManager::ShopCarDataManager()
    : ipAddress(SystemInfoManager::sharedManager().deviceIPAdress().value_or("")) {}

void ShopCarDataManager::start(const char* functionId, const char* method, Json body,
                               std::function<void(const sys::Result<Json>&)> finish) {
  // The network client is created on the first request and reused by every later one.
  if (!network_) network_ = std::make_shared<BrisaNetWork>();
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = method;
  setup->params = std::move(body);
  network_->startWithSetup(setup, std::move(finish), [] {});
}

void ShopCarDataManager::send(CartOperation operation, const CartPlace& place, const CartItems& items,
                              Completion completion) {
  const auto& form = cartOperationForm(operation);
  // Pre-increment, so the first request is 1 and beats the initial applied number 0.
  const uint64_t number = ++nextRequestNumber_;
  Json body = cartRequestBody(operation, deviceCartId(), place, items, ipAddress);
  // Identical function and body give the same key, e.g. two queries from the same place share one
  // entry and one reply answers both.
  std::string key = std::string(form.functionId) + body.dump();
  // A null completion is not filed; the request still runs and its totals still apply.
  if (completion) waiting_[key].push_back(std::move(completion));
  // Noted before the request starts, so that however soon it ends, its end
  // finds it.
  if (operation == CartOperation::AddItem) addGoesOut(key, items);
  // Only query and sum leave the cart alone; every other operation counts once now and once when
  // its reply ends, 2 in all.
  const bool changes = operation != CartOperation::Query && operation != CartOperation::Sum;
  if (changes) ++cartChanges_;
  // Weak, so a request on the wire does not keep the manager alive.
  auto weak = weak_from_this();
  start(form.functionId, form.method, std::move(body),
        [weak, number, key = std::move(key), changes](const sys::Result<Json>& outcome) {
          const auto self = weak.lock();
          if (!self) return;
          // Counted whatever the outcome, failure included.
          if (changes) ++self->cartChanges_;
          const CartReply reply = readCartReply(outcome);
          // A failed reply leaves the totals as they were.
          if (reply.success) self->applyTotals(reply.totals, number);
          // Before the callbacks run, so an asker that checks isAdding already sees this add as
          // ended.
          self->addEnded(key);
          const auto found = self->waiting_.find(key);
          if (found == self->waiting_.end()) return;
          // Moved out and erased before any call, so a callback that sends the same request again
          // files a new entry instead of joining this list.
          const std::vector<Completion> askers = std::move(found->second);
          self->waiting_.erase(found);
          for (const auto& asker : askers) {
            // Lines go only with success; on failure every asker gets the message and none.
            asker(reply.success, reply.message, reply.success ? std::optional(reply.lines) : std::nullopt);
          }
        });
}

void ShopCarDataManager::applyTotals(const CartTotals& totals, uint64_t requestNumber) {
  // Example: replies to requests 3 and then 2 arrive; 3 applies and raises the mark to 3, then 2
  // is ignored.
  if (requestNumber <= appliedRequestNumber_) return;
  appliedRequestNumber_ = requestNumber;
  totalDiscount = totals.totalDiscount;
  totalPrice = totals.totalPrice;
  totalPromotionPrice = totals.totalPromotionPrice;
  totalRePrice = totals.totalRePrice;
  totalShopCarNumber = totals.totalShopCarNumber;
}

void ShopCarDataManager::getShopCarListLongitude(const std::string& longitude, const std::string& latitude,
                                                 const StoreId& storeId, bool isReturnCart, Completion completion) {
  // Query, the select-all and deselect-all calls and the removal of checked lines send no items;
  // the other wrappers pass their products and packs on.
  send(CartOperation::Query, placeOf(longitude, latitude, storeId, isReturnCart), {}, std::move(completion));
}

void ShopCarDataManager::addShopCarWithSkuModel(const std::shared_ptr<SKUModel>& sku,
                                                const std::shared_ptr<PackModel>& pack, bool isPack,
                                                const std::string& longitude, const std::string& latitude,
                                                const StoreId& storeId, bool isReturnCart, Completion completion) {
  send(CartOperation::AddItem, placeOf(longitude, latitude, storeId, isReturnCart), itemsOf(sku, pack, isPack),
       std::move(completion));
}

void ShopCarDataManager::deleteShopCarWithSkuModel(const std::shared_ptr<SKUModel>& sku,
                                                   const std::shared_ptr<PackModel>& pack, bool isPack,
                                                   const std::string& longitude, const std::string& latitude,
                                                   const StoreId& storeId, bool isReturnCart,
                                                   Completion completion) {
  send(CartOperation::RemoveItem, placeOf(longitude, latitude, storeId, isReturnCart), itemsOf(sku, pack, isPack),
       std::move(completion));
}

void ShopCarDataManager::selectOneShopCarSkuWithSkuModels(const SKUModelList& skus, const PackModelList& packs,
                                                          bool isPack, const std::string& longitude,
                                                          const std::string& latitude, const StoreId& storeId,
                                                          bool isReturnCart, Completion completion) {
  send(CartOperation::CheckItem, placeOf(longitude, latitude, storeId, isReturnCart), CartItems{skus, packs, isPack},
       std::move(completion));
}

void ShopCarDataManager::deselectOneShopCarSkuWithSkuModels(const SKUModelList& skus, const PackModelList& packs,
                                                            bool isPack, const std::string& longitude,
                                                            const std::string& latitude, const StoreId& storeId,
                                                            bool isReturnCart, Completion completion) {
  send(CartOperation::UncheckItem, placeOf(longitude, latitude, storeId, isReturnCart),
       CartItems{skus, packs, isPack}, std::move(completion));
}

void ShopCarDataManager::selectAllShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                                      const StoreId& storeId, bool isReturnCart,
                                                      Completion completion) {
  send(CartOperation::CheckAllItems, placeOf(longitude, latitude, storeId, isReturnCart), {},
       std::move(completion));
}

void ShopCarDataManager::deselectAllShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                                        const StoreId& storeId, bool isReturnCart,
                                                        Completion completion) {
  send(CartOperation::UncheckAllItems, placeOf(longitude, latitude, storeId, isReturnCart), {},
       std::move(completion));
}

void ShopCarDataManager::deleteSelectShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                                         const StoreId& storeId, bool isReturnCart,
                                                         Completion completion) {
  send(CartOperation::RemoveCheckedItem, placeOf(longitude, latitude, storeId, isReturnCart), {},
       std::move(completion));
}

void ShopCarDataManager::changeNumShopCarSkuWithSkuModel(const std::shared_ptr<SKUModel>& sku,
                                                         const std::shared_ptr<PackModel>& pack, bool isPack,
                                                         const std::string& longitude, const std::string& latitude,
                                                         const StoreId& storeId, bool isReturnCart,
                                                         Completion completion) {
  send(CartOperation::ChangeItemNum, placeOf(longitude, latitude, storeId, isReturnCart),
       itemsOf(sku, pack, isPack), std::move(completion));
}

void ShopCarDataManager::getShopCarNumberStoreId(const StoreId& storeId, bool isReturnCart,
                                                 SumCompletion completion) {
  // Goes straight through start: two identical sums each get their own reply, and no totals,
  // change count or add marks are touched.
  const auto& form = cartOperationForm(CartOperation::Sum);
  start(form.functionId, form.method,
        cartRequestBody(CartOperation::Sum, deviceCartId(), placeOf("", "", storeId, isReturnCart), {}, ipAddress),
        [completion = std::move(completion)](const sys::Result<Json>& outcome) {
          // With no completion the reply is not read at all.
          if (!completion) return;
          const CartSumReply reply = readCartSumReply(outcome);
          completion(reply.success, reply.message, reply.count);
        });
}

void ShopCarDataManager::getSkuIdCountByStoreId(const std::string& storeId, const std::string& venderId,
                                                const std::string& wareId, CountBlock cartBlock) {
  // Stored at once and replaced by each later call, while the reply below uses the callback
  // captured here.
  shopCartBlock = cartBlock;
  // The address manager's coordinates are read now, when the request is built.
  const auto& address = AddressManager::sharedAddressManager();
  auto weak = weak_from_this();
  start("cart/skuCount", "POST",
        skuCountRequestBody(deviceCartId(), address.longitude, address.latitude, storeId, venderId, wareId),
        [weak, cartBlock = std::move(cartBlock)](const sys::Result<Json>& outcome) {
          // A missing count or a gone manager stops both the field update and the callback.
          const auto count = readSkuCountReply(outcome);
          auto self = weak.lock();
          if (!count || !self) return;
          self->skuIdCount = *count;
          if (cartBlock) cartBlock(*count);
        });
}

void ShopCarDataManager::addGoesOut(const std::string& key, const CartItems& items) {
  std::vector<std::string> goods;
  for (const auto& sku : items.skus) {
    // Only products whose id reads as a text are listed; packs are not looked into, so an add of a
    // pack alone lists no goods yet still posts.
    if (const auto id = sku ? optionalTextOfValue(sku->skuId) : std::nullopt) goods.push_back(*id);
  }
  addsOnTheWire_[key] = std::move(goods);
  // Posted even when an identical add already held the entry.
  sys::NotificationCenter::defaultCenter().post(kAddsChangedNotification);
}

void ShopCarDataManager::addEnded(const std::string& key) {
  // Only a key an add put in posts, so other replies and a second end of the same add post
  // nothing.
  if (addsOnTheWire_.erase(key) == 0) return;
  sys::NotificationCenter::defaultCenter().post(kAddsChangedNotification);
}

bool ShopCarDataManager::isAdding(const std::string& skuId) const {
  return std::any_of(addsOnTheWire_.begin(), addsOnTheWire_.end(), [&skuId](const auto& add) {
    // Scans every add on the wire and its goods; ids must match as exact text.
    return std::find(add.second.begin(), add.second.end(), skuId) != add.second.end();
  });
}

std::string ShopCarDataManager::skuModelArrayToString(const SKUModelList& skus) {
  // A list that cannot be made a string gives "[]".
  return commonUtilityTable.jsonStringFromArray(skuItemsOf(skus)).value_or("[]");
}

std::string ShopCarDataManager::packModelArrayToString(const PackModelList& packs) {
  return commonUtilityTable.jsonStringFromArray(packItemsOf(packs)).value_or("[]");
}

// strtod reads an unreadable total as 0. Example: "30.00" and "25.50" pass 4.5 to moneyText.
std::string ShopCarDataManager::getTotalRePrice() const {
  const double difference =
      std::strtod(totalPromotionPrice.c_str(), nullptr) - std::strtod(totalRePrice.c_str(), nullptr);
  return moneyText(Json(difference));
}

}  // namespace mirevo
