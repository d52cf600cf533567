/*
 * Keeps a stack of open animation blocks. Before a view changes an animatable property,
 * recordChange stores that property's layer model value in the innermost block. commit pops that
 * block, compares each stored value with the view's current model value, and adds one
 * BasicAnimation per real change; a shared Group counts those animations down to a single
 * didStop/completion call. When nothing changed, or a transition has no container, the handlers
 * are posted to the main run loop instead of running inside the call. Transitions first change the
 * hierarchy or run the block without animation, then add one TransitionAnimation to the
 * container's layer.
 */
#include "platform/ui/ViewAnimation.h"

#include <vector>

#include "platform/sys/RunLoop.h"
#include "platform/ui/BasicAnimation.h"

namespace mirevo::ui {
namespace {

// The value before the change. The view is held weakly, so a view released before commit is
// skipped rather than kept alive by the block.
struct Change {
  std::weak_ptr<View> view;
  std::string key;
  AnimValue from;
};

struct Context {
  ViewAnimation::Params params;
  std::vector<Change> changes;
};

// Main thread only; nested blocks each collect their own changes.
std::vector<Context>& contexts() {
  // begin pushes a block and commit pops only the innermost one, so changes go to the block opened
  // last.
  static std::vector<Context> c;
  return c;
}

bool& animationsEnabled() {
  static bool on = true;
  return on;
}

// Counts the animations of one block down to its completion.
struct Group {
  // Set at commit to the number of animations added; each stop lowers it, and the handlers fire
  // when it reaches zero.
  int pending = 0;
  bool finished = true;
  ViewAnimation::Params params;

  void done(bool ok) {
    // Once any animation stops early, finished stays false for the whole group.
    finished = finished && ok;
    if (--pending > 0) return;
    if (params.didStop) params.didStop(params.name, finished);
    if (params.completion) params.completion(finished);
  }
};

// With neither handler set there is nothing to post. Otherwise the handlers run on a later turn of
// the main run loop, never inside the caller's call.
void completeLater(ViewAnimation::Params params, bool finished) {
  if (!params.completion && !params.didStop) return;
  sys::RunLoop::main().post([params = std::move(params), finished] {
    if (params.didStop) params.didStop(params.name, finished);
    if (params.completion) params.completion(finished);
  });
}

std::string transitionType(AnimationOptions options) {
  // Bits 20 to 22 hold the transition kind. For example, kTransitionCurlUp is 3 << 20, which gives
  // 3 and "curlUp"; no transition bits give 0 and "none".
  switch ((options >> 20) & 7u) {
    case 1: return "flipFromLeft";
    case 2: return "flipFromRight";
    case 3: return "curlUp";
    case 4: return "curlDown";
    case 5: return "crossDissolve";
    case 6: return "flipFromTop";
    case 7: return "flipFromBottom";
    default: return "none";
  }
}

void addTransition(View& container, double duration, AnimationOptions options, AnimationCompletion completion) {
  TransitionAnimation t;
  t.keyPath = "transition";
  t.type = transitionType(options);
  t.duration = duration;
  // The completion is moved into a shared_ptr so copies of the didStop lambda, made along with the
  // animation, share one completion.
  auto done = std::make_shared<AnimationCompletion>(std::move(completion));
  t.didStop = [done](const LayerAnimation&, bool finished) {
    if (*done) (*done)(finished);
  };
  container.layer().addAnimation(t, "transition");
}

}  // namespace

void ViewAnimation::begin(Params params) { contexts().push_back({std::move(params), {}}); }

// Points into the vector, so a later begin that makes it grow can invalidate the pointer.
ViewAnimation::Params* ViewAnimation::top() { return contexts().empty() ? nullptr : &contexts().back().params; }

void ViewAnimation::recordChange(View& view, const char* key) {
  if (contexts().empty() || !animationsEnabled()) return;
  auto weak = view.weak_from_this();
  // weak_from_this is empty while no shared_ptr owns the view yet.
  if (weak.expired()) return;  // a view still being made is not animated
  auto& changes = contexts().back().changes;
  // owner_before being false both ways means both weak pointers share one owner. Only the first
  // value per view and key is kept, so several changes in one block animate from the original
  // value to the last.
  for (const auto& c : changes) {
    if (c.key == key && !c.view.owner_before(weak) && !weak.owner_before(c.view)) return;
  }
  // A key the layer has no model value for is not recorded.
  if (auto from = view.layer().modelValue(key)) changes.push_back({weak, key, *from});
}

void ViewAnimation::commit() {
  if (contexts().empty()) return;
  // The block is popped before its animations are built, so the outer block, if any, becomes the
  // top again.
  Context ctx = std::move(contexts().back());
  contexts().pop_back();
  auto group = std::make_shared<Group>();
  group->params = ctx.params;
  struct Pending {
    std::shared_ptr<View> view;
    BasicAnimation animation;
  };
  std::vector<Pending> pending;
  for (auto& change : ctx.changes) {
    auto view = change.view.lock();
    if (!view) continue;
    auto to = view->layer().modelValue(change.key);
    // A property that was set back to its old value adds no animation.
    if (!to || *to == change.from) continue;
    BasicAnimation a = BasicAnimation::withKeyPath(change.key);
    a.fromValue = change.from;
    a.toValue = *to;
    a.duration = ctx.params.duration;
    a.beginTime = ctx.params.delay;
    a.autoreverses = (ctx.params.options & kAnimationAutoreverse) != 0;
    // kAnimationRepeat wins over repeatCount. A repeatCount of 0 leaves the animation's own
    // default.
    if (ctx.params.options & kAnimationRepeat) {
      a.repeatCount = LayerAnimation::kRepeatForever;
    } else if (ctx.params.repeatCount > 0) {
      a.repeatCount = ctx.params.repeatCount;
    }
    // Each animation holds the group, so the group lives until the last of them stops.
    a.didStop = [group](const LayerAnimation&, bool finished) { group->done(finished); };
    pending.push_back({view, std::move(a)});
  }
  if (pending.empty()) {
    completeLater(std::move(ctx.params), true);
    return;
  }
  // The count is set before any animation is added, so a stop reported during addAnimation counts
  // against the full total.
  group->pending = static_cast<int>(pending.size());
  for (auto& p : pending) p.view->layer().addAnimation(p.animation, p.animation.keyPath);
}

void ViewAnimation::setEnabled(bool enabled) { animationsEnabled() = enabled; }
bool ViewAnimation::enabled() { return animationsEnabled(); }

void ViewAnimation::transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                               AnimationOptions options, AnimationCompletion completion) {
  // Without from, or with from outside any superview, there is no container and nothing is
  // animated.
  std::shared_ptr<View> container = from ? from->superview() : nullptr;
  if (options & kAnimationShowHideTransitionViews) {
    if (from) from->setHidden(true);
    if (to) to->setHidden(false);
  } else if (container) {
    // to is placed directly above from, and from is then removed, so to takes its place in the
    // stacking order. With no to, from is only removed.
    if (to) container->insertSubviewAbove(to, from.get());
    from->removeFromSuperview();
  }
  // This also covers the show/hide case when from has no superview. The visibility change still
  // happens, without animation.
  if (!container) {
    Params p;
    p.completion = std::move(completion);
    completeLater(std::move(p), true);
    return;
  }
  addTransition(*container, duration, options, std::move(completion));
}

void ViewAnimation::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                               const std::function<void()>& animations, AnimationCompletion completion) {
  // The block runs without animation; the change shows only through the transition on the view's
  // layer.
  View::performWithoutAnimation(animations);
  if (!view) {
    Params p;
    p.completion = std::move(completion);
    completeLater(std::move(p), true);
    return;
  }
  addTransition(*view, duration, options, std::move(completion));
}

}  // namespace mirevo::ui
