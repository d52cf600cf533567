#pragma once

#include <memory>

#include "Classes/Store/GoodsByKeywordModel.h"
#include "Common/STLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A row of the search results: the goods' picture with the one-hour tag,
// its name (the server's markup shown as styled text) and its price.
class ResultCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "resultCell";
  static constexpr double kHeight = 90;

  explicit ResultCell(std::string reuseIdentifier = kReuseIdentifier);

  void setResultCellData(const GoodsByKeywordModel& hit);

  const std::shared_ptr<ui::ImageView>& picture() const { return picture_; }
  const std::shared_ptr<ui::MarkupLabel>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<STLabel>& marketPriceLabel() const { return marketPriceLabel_; }

 private:
  std::shared_ptr<ui::ImageView> picture_;
  std::shared_ptr<ui::MarkupLabel> nameLabel_;
  std::shared_ptr<ui::Label> priceLabel_;
  std::shared_ptr<STLabel> marketPriceLabel_;
};

}  // namespace mirevo
