#include "Common/NetworkCommon/QZNetworkTarget.h"

#include <atomic>
#include <utility>

#include "Common/NetworkCommon/QZNetwork.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

// Target text to the client that runs that target's requests. It owns its
// clients, not the targets.
class QZNetworkTarget::Registry {
 public:
  std::shared_ptr<QZNetwork> find(const std::string& description) const {
    const auto it = clients_.find(description);
    return it == clients_.end() ? nullptr : it->second;
  }
  std::shared_ptr<QZNetwork> make(const std::string& description) {
    auto& slot = clients_[description];
    if (!slot) slot = QZNetwork::network();
    return slot;
  }
  void remove(const std::string& description) {
    std::shared_ptr<QZNetwork> released;
    if (const auto it = clients_.find(description); it != clients_.end()) {
      released = std::move(it->second);
      clients_.erase(it);
    }
    // `released` goes here, once the entry is out of the list: its
    // destruction stops everything it runs.
  }

 private:
  std::map<std::string, std::shared_ptr<QZNetwork>> clients_;
};

namespace {

std::string newDescription() {
  static std::atomic<uint64_t> next{1};
  return "<QZNetworkTarget #" + std::to_string(next++) + ">";
}

}  // namespace

QZNetworkTarget::QZNetworkTarget() : description_(newDescription()) {}

QZNetworkTarget::~QZNetworkTarget() {
  if (const auto registry = registry_.lock()) registry->remove(description_);
}

std::shared_ptr<QZNetwork> QZNetworkTarget::clientFor(QZNetworkTarget& target) {
  const auto registry = sys::Singleton<Registry>::pointer();
  target.registry_ = registry;
  return registry->make(target.description_);
}

std::shared_ptr<QZNetwork> QZNetworkTarget::existingClientFor(const QZNetworkTarget& target) {
  const auto registry = target.registry_.lock();
  return registry ? registry->find(target.description_) : nullptr;
}

bool QZNetworkTarget::isRegistered(const std::string& description) {
  return sys::Singleton<Registry>::get().find(description) != nullptr;
}

}  // namespace mirevo
