#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Cart/CartRequests.h"
#include "Common/NetworkCommon/BrisaNetWork.h"

namespace mirevo {

// The one client of the server cart, which is keyed by the device: every
// request names the cart by the device identifier. It keeps the totals of
// the newest successful cart reply; screens read them after their own
// request has completed and keep no cart of their own. Main thread only.
class ShopCarDataManager : public std::enable_shared_from_this<ShopCarDataManager> {
 public:
  using Completion = std::function<void(bool success, const std::string& message,
                                        const std::optional<ShopCarLines>& lines)>;
  using SumCompletion = std::function<void(bool success, const std::optional<std::string>& message,
                                           const std::optional<std::string>& count)>;
  using CountBlock = std::function<void(int32_t count)>;
  using StoreId = std::optional<std::string>;

  // Posted when an add to the cart goes out and when it ends, however it
  // ends; no object.
  static constexpr const char* kAddsChangedNotification = "ShopCarAddsChanged";

  static ShopCarDataManager& sharedShopCarDataManager();
  ShopCarDataManager();

  // The device's address, taken once; "cart/query" sends it.
  std::string ipAddress;
  // Empty until the first successful cart reply.
  std::string totalPrice;
  std::string totalDiscount;
  std::string totalPromotionPrice;
  std::string totalRePrice;
  int64_t totalShopCarNumber = 0;
  int32_t skuIdCount = 0;
  // The callback of the latest product count asked for.
  CountBlock shopCartBlock;

  void getShopCarListLongitude(const std::string& longitude, const std::string& latitude, const StoreId& storeId,
                               bool isReturnCart, Completion completion);
  void addShopCarWithSkuModel(const std::shared_ptr<SKUModel>& sku, const std::shared_ptr<PackModel>& pack,
                              bool isPack, const std::string& longitude, const std::string& latitude,
                              const StoreId& storeId, bool isReturnCart, Completion completion);
  void deleteShopCarWithSkuModel(const std::shared_ptr<SKUModel>& sku, const std::shared_ptr<PackModel>& pack,
                                 bool isPack, const std::string& longitude, const std::string& latitude,
                                 const StoreId& storeId, bool isReturnCart, Completion completion);
  void selectOneShopCarSkuWithSkuModels(const SKUModelList& skus, const PackModelList& packs, bool isPack,
                                        const std::string& longitude, const std::string& latitude,
                                        const StoreId& storeId, bool isReturnCart, Completion completion);
  void deselectOneShopCarSkuWithSkuModels(const SKUModelList& skus, const PackModelList& packs, bool isPack,
                                          const std::string& longitude, const std::string& latitude,
                                          const StoreId& storeId, bool isReturnCart, Completion completion);
  void selectAllShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                    const StoreId& storeId, bool isReturnCart, Completion completion);
  void deselectAllShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                      const StoreId& storeId, bool isReturnCart, Completion completion);
  void deleteSelectShopCarSkuLongitude(const std::string& longitude, const std::string& latitude,
                                       const StoreId& storeId, bool isReturnCart, Completion completion);
  void changeNumShopCarSkuWithSkuModel(const std::shared_ptr<SKUModel>& sku, const std::shared_ptr<PackModel>& pack,
                                       bool isPack, const std::string& longitude, const std::string& latitude,
                                       const StoreId& storeId, bool isReturnCart, Completion completion);
  void getShopCarNumberStoreId(const StoreId& storeId, bool isReturnCart, SumCompletion completion);
  // Only a reply that says "code" 0 sets `skuIdCount` and calls back; the
  // callback is the one this call gave, whatever was asked meanwhile.
  void getSkuIdCountByStoreId(const std::string& storeId, const std::string& venderId, const std::string& wareId,
                              CountBlock cartBlock);

  // Whether an add of the goods `skuId` is on its way, from whichever
  // screen: an add of one goods runs once at a time wherever it shows.
  bool isAdding(const std::string& skuId) const;
  // How often a change of the cart has gone out or ended so far: what was
  // read of the cart before the latest may be behind it.
  uint64_t cartChanges() const { return cartChanges_; }

  static Json skuModelArrayToArray(const SKUModelList& skus) { return skuItemsOf(skus); }
  static std::string skuModelArrayToString(const SKUModelList& skus);
  static std::string packModelArrayToString(const PackModelList& packs);

  // Any operation that returns the cart, by its form.
  void send(CartOperation operation, const CartPlace& place, const CartItems& items, Completion completion);

  const std::string& getTotalProductPrice() const { return totalPromotionPrice; }
  const std::string& getRePrice() const { return totalRePrice; }
  std::string getTotalRePrice() const;

 private:
  void start(const char* functionId, const char* method, Json body,
             std::function<void(const sys::Result<Json>&)> finish);
  void applyTotals(const CartTotals& totals, uint64_t requestNumber);
  void addGoesOut(const std::string& key, const CartItems& items);
  void addEnded(const std::string& key);

  std::shared_ptr<BrisaNetWork> network_;
  // Who waits for each request on the wire, by its function and body. The
  // client lets an identical request replace one still on the wire, and the
  // replaced one never calls back: its askers hear the answer of the request
  // that replaced it, each once.
  std::map<std::string, std::vector<Completion>> waiting_;
  // The goods each add on the wire names, by the same key: an identical add
  // shares the entry and the one reply that ends both.
  std::map<std::string, std::vector<std::string>> addsOnTheWire_;
  // Cart requests are numbered; totals come only from a reply newer than
  // the one applied last, whatever order the replies arrive in.
  uint64_t nextRequestNumber_ = 0;
  uint64_t appliedRequestNumber_ = 0;
  uint64_t cartChanges_ = 0;
};

}  // namespace mirevo
