#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerAnimation.h"

namespace mirevo::ui {

class View;
struct Drawing;

// The looks of a view (corner radius, border, shadow, contents, sublayers)
// and the animations running on it. A view's own layer takes its geometry,
// opacity, background and clipping from the view; a layer made on its own
// keeps them itself.
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer() = default;
  explicit Layer(View* owner) : owner_(owner) {}
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Every layer lives in a shared_ptr (this, or a view's own): a running
  // animation reaches its layer through a weak reference only.
  static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

  // The view whose layer this is; none for a layer made on its own.
  View* view() const { return owner_; }

  // --- geometry (of the view for a view's layer)
  Rect frame() const;
  void setFrame(const Rect& r);
  Rect bounds() const;
  void setBounds(const Rect& r);
  Point position() const;
  void setPosition(Point p);
  AffineTransform transform() const;
  void setTransform(const AffineTransform& t);
  double opacity() const;
  void setOpacity(double o);
  bool isHidden() const;
  void setHidden(bool hidden);
  std::optional<Color> backgroundColor() const;
  void setBackgroundColor(std::optional<Color> c);
  bool masksToBounds() const;
  void setMasksToBounds(bool masks);

  // --- looks
  double cornerRadius = 0;
  double borderWidth = 0;
  std::optional<Color> borderColor = Color::blackColor();
  std::optional<Color> shadowColor = Color::blackColor();
  Size shadowOffset{0, -3};
  double shadowOpacity = 0;
  double shadowRadius = 3;
  std::optional<Image> contents;
  std::string name;

  // --- sublayers (a view's subviews' layers are not listed here)
  void addSublayer(const std::shared_ptr<Layer>& layer);
  void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
  void removeFromSuperlayer();
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  Layer* superlayer() const { return superlayer_; }

  // --- animations
  // Adds a copy of `animation`; one already running under `key` is removed
  // first (reporting not finished). An empty key makes a key of its own.
  void addAnimation(const LayerAnimation& animation, std::string key);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  const LayerAnimation* animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;

  // The model value of a key path ("position", "bounds", "opacity",
  // "backgroundColor", "transform", "transform.rotation.z",
  // "transform.scale", "cornerRadius"); none for other paths.
  std::optional<AnimValue> modelValue(const std::string& keyPath) const;
  // What is on screen now: the last running animation of that key path at
  // the current clock time, else the model value.
  std::optional<AnimValue> presentationValue(const std::string& keyPath) const;

  // --- drawing (what the view drew last, through its drawRect)
  const std::shared_ptr<const Drawing>& drawing() const { return drawing_; }
  void setDrawing(std::shared_ptr<const Drawing> d) { drawing_ = std::move(d); }

 private:
  struct Running {
    std::string key;
    std::shared_ptr<LayerAnimation> animation;
    sys::Nanos addedAt{0};
    std::shared_ptr<sys::Timer> timer;
  };
  void finish(const std::shared_ptr<LayerAnimation>& animation);
  void stopEarly(Running entry);

  View* owner_ = nullptr;
  Layer* superlayer_ = nullptr;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::vector<Running> running_;
  uint64_t anonymousKeys_ = 0;
  std::shared_ptr<const Drawing> drawing_;

  // Geometry of a layer made on its own.
  Point position_;
  Rect bounds_;
  AffineTransform transform_;
  double opacity_ = 1;
  bool hidden_ = false;
  std::optional<Color> background_;
  bool masks_ = false;
};

}  // namespace mirevo::ui
