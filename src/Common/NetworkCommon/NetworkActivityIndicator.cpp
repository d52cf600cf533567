/*
 * Keeps one shared set of busy owners and shows the status-bar network indicator exactly while
 * that set holds any owner, so a repeated busy call from one owner counts once.
 */
#include "Common/NetworkCommon/NetworkActivityIndicator.h"

#include <set>

#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"

namespace mirevo {
namespace {

struct BusyOwners {
  std::set<const void*> owners;
};

}  // namespace

void NetworkActivityIndicator::setBusy(const void* owner, bool busy) {
  auto& owners = sys::Singleton<BusyOwners>::get().owners;
  if (busy) {
    owners.insert(owner);
  } else {
    owners.erase(owner);
  }
  ui::Application::sharedApplication().networkActivityIndicatorVisible = !owners.empty();
}

}  // namespace mirevo
