/*
 * Builds the goods-type row: a rounded panel with an icon, a bold title and a tag area, plus free
 * functions that pick the row's two colours, split a slogan into tag texts and flow tags into
 * lines. The constructor builds the views once. setSubcatalogue runs on each use: it clears the
 * tag area, then lays out fresh tags with catalogueTagOrigins at the area's fixed width. setFrame
 * widens each frame to the screen, while the panel keeps the width fixed at creation.
 */
#include "Classes/SuperMarket/HomePageCatalogueCell.h"

#include "Common/GroupTagView.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

// The platform's width of a new cell, which the panel keeps.
constexpr double kCellWidthAtCreation = 320;

}  // namespace

std::pair<std::string, std::string> catalogueColors(size_t row) {
  static const std::pair<const char*, const char*> kPairs[] = {
      {"#ffba56", "#fff4e3"}, {"#fe5857", "#ffc7c7"}, {"#56bec5", "#bcfaff"},
      {"#32aee7", "#d1f0ff"}, {"#fe6a97", "#ffd6e3"}, {"#85cd67", "#c5fcae"},
  };
  // The palette repeats every six rows, so row 7 takes the same pair as row 1.
  const auto& pair = kPairs[row % 6];
  return {pair.first, pair.second};
}

std::vector<ui::Point> catalogueTagOrigins(const std::vector<double>& widths, double height, double areaWidth) {
  std::vector<ui::Point> origins;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i == 0) {
      origins.push_back({0, 5});
      continue;
    }
    // Each tag starts 2 points after the previous one's right edge. For widths {40, 50, 30} in an
    // area 100 wide, the second sits at x 42; the third would start at 94 and end at 124, past
    // 100, so it wraps to x 0 and 2 points below. A tag wider than the area still goes at x 0 on
    // its own line.
    const ui::Point previous = origins.back();
    const double x = previous.x + widths[i - 1] + 2;
    if (x + widths[i] > areaWidth) {
      origins.push_back({0, previous.y + height + 2});
    } else {
      origins.push_back({x, previous.y});
    }
  }
  return origins;
}

std::vector<std::string> sloganTags(const std::optional<std::string>& slogan) {
  std::vector<std::string> tags;
  if (!slogan) return tags;
  // The separator is a multi-byte UTF-8 character, so the search resumes after its full byte
  // length. A slogan without it gives one tag, the whole text; an empty slogan gives one empty
  // tag.
  const std::string comma = "、";
  size_t start = 0;
  while (true) {
    const size_t at = slogan->find(comma, start);
    tags.push_back(slogan->substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + comma.size();
  }
  return tags;
}

HomePageCatalogueCell::HomePageCatalogueCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  // The panel is sized from the width a new cell has, not the screen's, with 10 points of margin
  // on each side.
  const double panelWidth = kCellWidthAtCreation - 20;
  catalogueBgView = std::make_shared<ui::View>(ui::Rect{10, 10, panelWidth, 110});
  catalogueBgView->layer().cornerRadius = 5;
  catalogueTypeView = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 80, 80});
  catalogueTypeView->setBackgroundColor(ui::Color::clearColor());
  catalogueTypeLable = std::make_shared<ui::Label>(ui::Rect{100, 18, panelWidth - 110, 40});
  catalogueTypeLable->setFont(ui::Font::boldSystemFont(20));
  catalogueTypeLable->setTextColor(ui::Color::whiteColor());
  catalogueTypeLable->setBackgroundColor(ui::Color::clearColor());
  tagArea_ = std::make_shared<ui::View>(ui::Rect{100, 58, panelWidth - 110, 60});
  catalogueBgView->addSubview(catalogueTypeView);
  catalogueBgView->addSubview(catalogueTypeLable);
  catalogueBgView->addSubview(tagArea_);
  contentView()->addSubview(catalogueBgView);
}

void HomePageCatalogueCell::setFrame(const ui::Rect& frame) {
  ui::TableViewCell::setFrame({frame.minX(), frame.minY(), ui::Screen::main().bounds().width(), frame.height()});
}

void HomePageCatalogueCell::setSubcatalogue(const std::vector<std::string>& texts) {
  // The subviews are copied first, so the loop never walks a list that the removals are changing.
  for (const auto& tag : std::vector<std::shared_ptr<ui::View>>(tagArea_->subviews())) tag->removeFromSuperview();
  std::vector<std::shared_ptr<GroupTagView>> tags;
  std::vector<double> widths;
  for (const auto& text : texts) {
    tags.push_back(GroupTagView::initWithText(text, subcatalogueLableColor));
    widths.push_back(tags.back()->width());
  }
  // Because old tags are cleared above, a reused cell shows only this row's sub-categories.
  const auto origins = catalogueTagOrigins(widths, GroupTagView::kHeight, tagArea_->width());
  for (size_t i = 0; i < tags.size(); ++i) {
    tags[i]->setFrame({origins[i].x, origins[i].y, widths[i], tags[i]->height()});
    tagArea_->addSubview(tags[i]);
  }
}

}  // namespace mirevo
