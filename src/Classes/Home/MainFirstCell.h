#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/ScrLoop.h"
#include "platform/sys/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// The home's owner of a banner row.
class FirstSectionDelegate {
 public:
  virtual ~FirstSectionDelegate() = default;
  // The banner at `index` of the row's list was tapped.
  virtual void firstSectionDown(int32_t index, ui::Button& btn) = 0;
};

// A banner row of the home: one carousel across the full width, rebuilt at
// every refresh (the one it replaces stops turning).
class MainFirstCell : public ui::TableViewCell, public ScrLoopDelegate {
 public:
  explicit MainFirstCell(const std::string& reuseIdentifier);

  std::shared_ptr<ScrLoop> scrollView;
  std::weak_ptr<FirstSectionDelegate> delegate;

  void refreshWithArr(const std::vector<Json>& banners);
  void btnDown(int32_t index, ui::Button& btn) override;
};

}  // namespace mirevo
