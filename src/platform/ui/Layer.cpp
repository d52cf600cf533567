/*
 * A layer either keeps its own geometry and look or, when owner_ is set, forwards each of them to
 * its view. Sublayers are held by shared_ptr and point back through a raw superlayer_. Running
 * animations are kept by key with a start time and, unless endless, a one-shot timer that calls
 * finish; presentationValue asks them for their value now and falls back to the model. Removing an
 * animation or destroying the layer stops it early, reporting didStop with false on a later loop
 * turn.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace mirevo::ui {

Layer::~Layer() {
  // Children held elsewhere survive this layer; their back-pointers are cleared so they never
  // reach it.
  for (auto& child : sublayers_) child->superlayer_ = nullptr;
  // Animations of a layer that goes away stop unfinished.
  auto running = std::move(running_);
  running_.clear();
  for (auto& r : running) stopEarly(std::move(r));
}

// ---------------------------------------------------------------- geometry

Rect Layer::frame() const {
  if (owner_) return owner_->frame();
  // A 100×40 layer at position (60, 30) with the identity transform gets frame {10, 10, 100, 40}.
  const Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height};
  return transform_.apply(local).offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& r) {
  if (owner_) {
    owner_->setFrame(r);
    return;
  }
  // Only the bounds' size changes; its origin is kept.
  position_ = r.center();
  bounds_.size = r.size;
}

Rect Layer::bounds() const { return owner_ ? owner_->bounds() : bounds_; }
void Layer::setBounds(const Rect& r) {
  if (owner_) owner_->setBounds(r);
  else bounds_ = r;
}
Point Layer::position() const { return owner_ ? owner_->center() : position_; }
void Layer::setPosition(Point p) {
  if (owner_) owner_->setCenter(p);
  else position_ = p;
}
AffineTransform Layer::transform() const { return owner_ ? owner_->transform() : transform_; }
void Layer::setTransform(const AffineTransform& t) {
  if (owner_) owner_->setTransform(t);
  else transform_ = t;
}
double Layer::opacity() const { return owner_ ? owner_->alpha() : opacity_; }
void Layer::setOpacity(double o) {
  if (owner_) owner_->setAlpha(o);
  else opacity_ = o;
}
bool Layer::isHidden() const { return owner_ ? owner_->isHidden() : hidden_; }
void Layer::setHidden(bool h) {
  if (owner_) owner_->setHidden(h);
  else hidden_ = h;
}
std::optional<Color> Layer::backgroundColor() const { return owner_ ? owner_->backgroundColor() : background_; }
void Layer::setBackgroundColor(std::optional<Color> c) {
  if (owner_) owner_->setBackgroundColor(c);
  else background_ = c;
}
bool Layer::masksToBounds() const { return owner_ ? owner_->clipsToBounds : masks_; }
void Layer::setMasksToBounds(bool m) {
  if (owner_) owner_->clipsToBounds = m;
  else masks_ = m;
}

// ---------------------------------------------------------------- sublayers

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  if (!layer || layer.get() == this) return;
  // keep holds the layer while it leaves its old superlayer, in case the caller's pointer is the
  // entry there that the removal erases.
  auto keep = layer;
  layer->removeFromSuperlayer();
  // Indexes past the end append.
  sublayers_.insert(sublayers_.begin() + static_cast<long>(std::min(index, sublayers_.size())), layer);
  layer->superlayer_ = this;
}

void Layer::removeFromSuperlayer() {
  if (!superlayer_) return;
  auto& siblings = superlayer_->sublayers_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& l) { return l.get() == this; });
  superlayer_ = nullptr;
  if (it != siblings.end()) siblings.erase(it);  // may destroy this layer: nothing after
}

// ---------------------------------------------------------------- animations

void Layer::addAnimation(const LayerAnimation& animation, std::string key) {
  // Unnamed animations get keys such as "#1" and "#2", so they never replace each other; a named
  // one replaces any animation running under the same key.
  if (key.empty()) key = "#" + std::to_string(++anonymousKeys_);
  removeAnimation(key);
  auto anim = std::shared_ptr<LayerAnimation>(animation.clone());
  auto& loop = sys::RunLoop::main();
  Running entry{key, anim, loop.now(), nullptr};
  if (anim->didStart) {
    // Posted, so didStart runs on a later loop turn, after addAnimation returns.
    loop.post([anim] { anim->didStart(*anim); });
  }
  if (!anim->isEndless()) {
    // A negative beginTime counts as 0: beginTime 0.5 with an active duration of 2 calls finish
    // after 2.5 seconds.
    const double total = std::max(0.0, anim->beginTime) + anim->activeDuration();
    entry.timer = loop.scheduleTimer(
        sys::Seconds(total), false,
        [weak = weak_from_this(), anim](sys::Timer&) {
          if (auto self = weak.lock()) self->finish(anim);
        },
        sys::RunLoopMode::Common);
  }
  running_.push_back(std::move(entry));
}

void Layer::finish(const std::shared_ptr<LayerAnimation>& animation) {
  auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.animation == animation; });
  if (it == running_.end()) return;
  // A kept entry without a timer is how removeAnimation later knows it has already ended and been
  // reported.
  it->timer.reset();
  if (animation->removedOnCompletion) running_.erase(it);
  // Reported at once and with true, unlike an early stop.
  if (animation->didStop) animation->didStop(*animation, true);
}

void Layer::stopEarly(Running entry) {
  if (entry.timer) entry.timer->invalidate();
  if (!entry.animation->didStop) return;
  // Reported on the next turn of the loop, as the platform does.
  auto anim = entry.animation;
  sys::RunLoop::main().post([anim] { anim->didStop(*anim, false); });
}

void Layer::removeAnimation(const std::string& key) {
  auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.key == key; });
  if (it == running_.end()) return;
  Running entry = std::move(*it);
  running_.erase(it);
  // Endless animations never get a timer, so removing one always reports an early stop.
  const bool ended = !entry.timer && !entry.animation->isEndless();
  if (ended) return;  // kept after its end (removedOnCompletion off): already reported
  stopEarly(std::move(entry));
}

void Layer::removeAllAnimations() {
  // Keys are copied first because each removal edits running_.
  auto keys = animationKeys();
  for (const auto& k : keys) removeAnimation(k);
}

const LayerAnimation* Layer::animationForKey(const std::string& key) const {
  for (const auto& r : running_) {
    if (r.key == key) return r.animation.get();
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& r : running_) keys.push_back(r.key);
  return keys;
}

std::optional<AnimValue> Layer::modelValue(const std::string& keyPath) const {
  if (keyPath == "position") return position();
  if (keyPath == "bounds") return bounds();
  if (keyPath == "opacity") return opacity();
  if (keyPath == "transform") return transform();
  // Rotation and scale come from the transform; scale gives only its x component.
  if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation") return transform().rotationAngle();
  if (keyPath == "transform.scale") return transform().scaleX();
  if (keyPath == "cornerRadius") return cornerRadius;
  if (keyPath == "backgroundColor") {
    const auto c = backgroundColor();
    // No background colour reads as clear.
    return c ? *c : Color::clearColor();
  }
  return std::nullopt;
}

std::optional<AnimValue> Layer::presentationValue(const std::string& keyPath) const {
  const auto model = modelValue(keyPath);
  const auto now = sys::RunLoop::main().now();
  // Searched newest first, so the animation added last for a key path wins; one with no value now
  // gives way to older ones, then to the model value.
  for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
    if (it->animation->keyPath != keyPath) continue;
    const double elapsed = std::chrono::duration<double>(now - it->addedAt).count();
    if (auto v = it->animation->valueAt(elapsed, model)) return v;
  }
  return model;
}

}  // namespace mirevo::ui
