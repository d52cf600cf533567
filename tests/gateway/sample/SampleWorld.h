#pragma once

#include <mutex>
#include <utility>

#include "platform/sys/Json.h"

namespace mirevo::testing {

// The one sample world every loopback peer serves: the same people, places,
// stores, goods, carts and orders, whether a road test or `make run` asks.
// Each service keeps its part of the world under one key of `data`
// ("addressBooks", "carts", "orders", …) and reads the others' parts, so an
// order placed at checkout is the one the order list shows.
namespace sample {

// The signed-in person of the roads: phone sign-in with the SMS code.
inline constexpr const char* kPhone = "13912345678";
inline constexpr const char* kSmsCode = "246810";

// The sample delivery place 国贸大厦 (GCJ-02).
inline constexpr double kGuomaoLatitude = 39.908823;
inline constexpr double kGuomaoLongitude = 116.460556;

}  // namespace sample

class SampleWorld {
 public:
  // Runs `use` with the world's data under its lock: the peers answer on
  // their own server threads.
  template <class F>
  decltype(auto) locked(F&& use) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(use)(data_);
  }

 private:
  std::mutex mutex_;
  Json data_ = Json::object();
};

}  // namespace mirevo::testing
