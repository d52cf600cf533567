#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"

namespace mirevo {

class QZContentView;

// Supplies the sections of a content view; a section view comes sized, and
// the container only sets its top.
class QZContentViewDataSource {
 public:
  virtual ~QZContentViewDataSource() = default;
  virtual std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView& contentView, int64_t index) = 0;
  virtual int64_t numberOfSectionsInConentView(QZContentView& contentView) = 0;
  // Declared for data sources; the container never asks it.
  virtual double contentViewHeightOfSection(QZContentView&, int64_t) { return 0; }
  // The view under a section, or none.
  virtual std::shared_ptr<ui::View> separatorViewOfSection(int64_t) { return nullptr; }
};

// A vertical stack of sections in a scroll view: an optional header, the
// sections of the data source (each with an optional separator under it)
// and an optional footer; the content height is the stack's. Sections and
// separators are found again by their tags, so at most 111 sections.
class QZContentView : public ui::ScrollView {
 public:
  static constexpr int kSectionTag = 10222;
  static constexpr int kSeparatorTag = 10111;
  static constexpr int64_t kMaxSections = 111;

  explicit QZContentView(const ui::Rect& frame);

  std::weak_ptr<QZContentViewDataSource> dataSource;
  bool autoLayout = false;
  bool alwaysScrollable = false;

  void reloadData();
  void reloadSectionAtIndex(int64_t index, bool animated);
  std::shared_ptr<ui::View> sectionAtIndex(int64_t index);
  // The first direct subview carrying the identifier (a content item).
  std::shared_ptr<ui::View> sectionForIdentifier(const std::string& identifier) const;

  double headMargin() const { return headMargin_; }
  void setHeadMargin(double margin);
  double footMargin() const { return footMargin_; }
  void setFootMargin(double margin);
  const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
  void setHeaderView(std::shared_ptr<ui::View> view);
  const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
  void setFooterView(std::shared_ptr<ui::View> view);

  void layoutSubviews() override;

 private:
  // Places the footer and margin below `y` and sets the content height.
  void finishStack(double y);
  void swapEdgeView(std::shared_ptr<ui::View>& slot, std::shared_ptr<ui::View> view);

  std::shared_ptr<ui::View> headerView_;
  std::shared_ptr<ui::View> footerView_;
  double headMargin_ = 0;
  double footMargin_ = 0;
  int64_t numberOfSections_ = 0;
  int64_t lastViewNumbers_ = 0;
};

}  // namespace mirevo
