#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace mirevo::ui {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Lays items out in lines (rows when scrolling vertically). Items go on a
// line while they fit with the minimum spacing; a line of several items is
// then spread to both edges of the section insets, a line of one item
// stands at the start edge. Items are centred across their line. A
// section is: header, top inset, lines separated by the line spacing,
// bottom inset, footer. Sizes come from the delegate when it answers.
class CollectionViewFlowLayout {
 public:
  Size itemSize{50, 50};
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;
  EdgeInsets sectionInset;
  Size headerReferenceSize;
  Size footerReferenceSize;
  CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;

  struct Attributes {
    enum class Kind { Cell, Header, Footer };
    Kind kind = Kind::Cell;
    IndexPath indexPath;
    Rect frame;
  };

  void prepare(CollectionView& collection);
  const std::vector<Attributes>& attributes() const { return attributes_; }
  Size contentSize() const { return contentSize_; }
  std::optional<Rect> frameForItem(IndexPath indexPath) const;

 private:
  std::vector<Attributes> attributes_;
  Size contentSize_;
};

}  // namespace mirevo::ui
