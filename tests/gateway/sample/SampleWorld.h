#pragma once

#include <functional>
#include <mutex>
#include <optional>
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
// The same person's application account (the pin the sign-ins answer), and
// the maker account bound to it: its name, the password typed, and the
// pin of the tickets the login server issues for it (whose address book the
// import lists).
inline constexpr const char* kAccountPin = "mrv_user01";
inline constexpr const char* kMakerAccount = "xiaoming";
inline constexpr const char* kMakerPassword = "korvo2014";
inline constexpr const char* kMakerPin = "korvo_xiaoming";

// The sample delivery place 国贸大厦 (GCJ-02).
inline constexpr double kGuomaoLatitude = 39.908823;
inline constexpr double kGuomaoLongitude = 116.460556;

// The stores serving the sample places around 国贸 (the store lookup's
// entries): one supermarket (industry 1) of its vender, and two flower shops
// (industry 6) of the flower vender. Each store is a vender's store.
inline constexpr const char* kSupermarketVenderId = "1001";
inline constexpr const char* kSupermarketStoreId = "2001";
inline constexpr const char* kFlowerVenderId = "6000";
inline constexpr const char* kFlowerStoreId = "6001";
inline constexpr const char* kSecondFlowerStoreId = "6002";

// The supermarket's store record: its vendor and the shop id its goods
// searches name; a second vendor sells in it too (the cart groups by vendor).
inline constexpr const char* kSupermarketName = "Ovra超市国贸店";
inline constexpr const char* kSupermarketShopId = "5001";
inline constexpr const char* kSecondVenderId = "8002";

// The product the prototype home opens by its fixed ids, sold by a
// convenience store of its own vender.
inline constexpr const char* kSampleProductId = "1236706964";
inline constexpr const char* kSampleProductVenderId = "70948";
inline constexpr const char* kSampleProductStoreId = "10002067";
inline constexpr const char* kSampleProductShopId = "5067";

// The coupon code the sample checkout accepts, and what it takes off.
inline constexpr const char* kCouponCode = "MRV10";
inline constexpr double kCouponDiscount = 10.00;

// The store whose recommendations the main gateway's popular-goods search
// lists: the supermarket.
inline constexpr const char* kRecommendingVenderId = kSupermarketVenderId;
inline constexpr const char* kRecommendingStoreId = kSupermarketStoreId;

// The device position `make run` and the roads start from: 国贸大厦.
inline constexpr const char* kSampleLocation = "39.908823,116.460556";

// The area the legacy "lbs" lookup gives for a place in Beijing.
inline constexpr const char* kLbsProvinceId = "1";
inline constexpr const char* kLbsCityId = "72";
inline constexpr const char* kLbsDistrictId = "2799";
// The marketing id "cps" gives for a verifying affiliate link.
inline constexpr const char* kCpsUsid = "mrv-cps-20140618";

}  // namespace sample

class SampleWorld {
 public:
  using ChangeListener = std::function<void(const Json& data)>;

  // Runs `use` with the world's data under its lock: the peers answer on
  // their own server threads.
  template <class F>
  decltype(auto) locked(F&& use) {
    std::lock_guard lock(mutex_);
    const ChangeWatch watch(*this);
    return std::forward<F>(use)(data_);
  }

  // Called, still under the lock, with the data after each `locked` use
  // that changed it (one listener; empty to stop).
  void setChangeListener(ChangeListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
  }

 private:
  // Tells the listener when the data differs after a use from before it;
  // copies the data only while someone listens.
  class ChangeWatch {
   public:
    explicit ChangeWatch(SampleWorld& world)
        : world_(world), before_(world.listener_ ? std::optional<Json>(world.data_) : std::nullopt) {}
    ~ChangeWatch() {
      if (before_ && *before_ != world_.data_) world_.listener_(world_.data_);
    }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

   private:
    SampleWorld& world_;
    std::optional<Json> before_;
  };

  std::mutex mutex_;
  Json data_ = Json::object();
  ChangeListener listener_;
};

}  // namespace mirevo::testing
