#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace mirevo {

// The goods one search finds: a keyword over all stores, a keyword or a
// category inside one store, or all goods of a store. The opener sets the
// search before the view loads.
class SearchResultVC : public ui::ViewController {
 public:
  int32_t searchType = 0;
  std::optional<std::string> searchTitle;
  std::optional<std::string> venderId;
  std::optional<std::string> catId;
  // The store the product page and the cart count receive.
  std::optional<std::string> shopId;
};

}  // namespace mirevo
