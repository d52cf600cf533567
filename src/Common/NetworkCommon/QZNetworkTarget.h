#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace mirevo {

class QZNetwork;

// Binds target-bound main-gateway requests to the life of their target. A
// screen or manager that starts requests through QZNetwork::startWithTarget
// keeps one of these as a member: its first start makes a client for it in
// the process-wide registry, later starts reuse that client, and when the
// target goes, this member goes with it and takes the registry entry along,
// which releases the client: pending retries cancelled, requests dropped,
// the dialog hidden, no callback. (The callbacks must hold the target
// weakly, or the target would keep itself alive.) Main thread only.
class QZNetworkTarget {
 public:
  QZNetworkTarget();
  ~QZNetworkTarget();
  QZNetworkTarget(const QZNetworkTarget&) = delete;
  QZNetworkTarget& operator=(const QZNetworkTarget&) = delete;

  // The target's text in the registry; unique in the process.
  const std::string& description() const { return description_; }

  // The target's client, made on first use.
  static std::shared_ptr<QZNetwork> clientFor(QZNetworkTarget& target);
  // The target's client when it has one.
  static std::shared_ptr<QZNetwork> existingClientFor(const QZNetworkTarget& target);
  // Whether the registry holds an entry under `description`.
  static bool isRegistered(const std::string& description);

 private:
  class Registry;

  std::string description_;
  // The registry this target's entry lives in; a registry dropped first (a
  // test starting clean) is not made again for the removal.
  std::weak_ptr<Registry> registry_;
};

}  // namespace mirevo
