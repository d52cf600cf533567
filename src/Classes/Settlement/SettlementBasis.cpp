/*
 * Snapshots the current store id and cart change count per request; shownIsBehind compares the
 * taken snapshot with a fresh one.
 */
#include "Classes/Settlement/SettlementBasis.h"

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Store/StoreManager.h"

namespace mirevo {

SettlementBasis::Basis SettlementBasis::now() {
  return {StoreManager::shareInstance().storeId, ShopCarDataManager::sharedShopCarDataManager().cartChanges()};
}

void SettlementBasis::asked() { asked_ = now(); }

// Takes the last asked snapshot, not the current state.
void SettlementBasis::taken() { shown_ = asked_; }

bool SettlementBasis::shownIsBehind() const { return shown_ && !(*shown_ == now()); }

}  // namespace mirevo
