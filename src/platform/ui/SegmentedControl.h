#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace mirevo::ui {

// Segments of equal width side by side, one of them selected. A tap on
// another enabled segment selects it and sends value-changed; selecting in
// code sends nothing. A momentary control selects nothing lasting.
class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;

  explicit SegmentedControl(std::vector<std::string> titles = {});

  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  void insertSegmentWithTitle(const std::string& title, int index, bool animated = false);
  void insertSegmentWithImage(const Image& image, int index, bool animated = false);
  void removeSegmentAtIndex(int index, bool animated = false);
  void removeAllSegments();
  void setTitle(const std::string& title, int segment);
  std::string titleForSegmentAtIndex(int segment) const;
  void setImage(const Image& image, int segment);
  void setEnabledForSegment(bool enabled, int segment);
  bool isEnabledForSegment(int segment) const;
  int selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(int index);
  bool momentary = false;
  void setTitleTextAttributes(const TextAttributes& attrs, unsigned state);

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void trackingEnded(Point p, bool inside) override;

 private:
  struct Segment {
    std::string title;
    std::optional<Image> image;
    bool enabled = true;
  };
  std::vector<Segment> segments_;
  int selected_ = kNoSegment;
  std::vector<std::shared_ptr<View>> views_;
  std::map<unsigned, TextAttributes> attributes_;
};

}  // namespace mirevo::ui
