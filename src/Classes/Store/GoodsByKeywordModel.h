#pragma once

#include <memory>
#include <string>

#include "Classes/Cart/CartText.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One goods hit of a search reply.
struct GoodsByKeywordModel {
  Json imageurl;
  Json storeId;
  Json storeName;
  Json venderId;
  Json wareid;
  // As the reply gives it, tag and markup included.
  Json warename;
  Json wprice;
  // Two decimals; a missing value reads 0.
  std::string dredisprice = "0.00";
  Json aging;
  bool bIncart = false;

  static std::shared_ptr<GoodsByKeywordModel> initWithJsonDictionary(const Json& dic);

  // The texts of the values (none for a missing one).
  OptionalText wareIdText() const;
  OptionalText venderIdText() const;
  OptionalText storeIdText() const;
  std::string nameText() const;
  std::string imageText() const;
};

}  // namespace mirevo
