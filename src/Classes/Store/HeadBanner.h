#pragma once

#include <memory>
#include <vector>

#include "Common/ScrLoop.h"
#include "platform/sys/Json.h"
#include "platform/ui/CollectionViewCell.h"

namespace mirevo {

// The fresh-food home's grid header: the store's banner carousel.
class HeadBanner : public ui::CollectionReusableView {
 public:
  static constexpr const char* kReuseIdentifier = "Banner";

  using ui::CollectionReusableView::CollectionReusableView;

  // Replaces the carousel by a new one over `banners` ({"url", …} entries)
  // filling the header.
  void refresh(const std::vector<Json>& banners);

  std::shared_ptr<ScrLoop> scrLoop;
};

}  // namespace mirevo
