/*
 * Keeps a mutex-guarded stack of target and action pairs; undo pops the newest entry under the
 * lock, then runs its action only if the weak target still locks.
 */
#include "platform/sys/UndoManager.h"

namespace mirevo::sys {

void UndoManager::registerUndoWithTarget(std::weak_ptr<const void> target, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  stack_.push_back({std::move(target), std::move(action)});
}

bool UndoManager::canUndo() const {
  std::lock_guard lock(mutex_);
  return !stack_.empty();
}

void UndoManager::undo() {
  Entry top;
  {
    std::lock_guard lock(mutex_);
    if (stack_.empty()) return;
    top = std::move(stack_.back());
    stack_.pop_back();
  }
  // Holding `alive` keeps the target in existence while its action runs.
  if (const auto alive = top.target.lock(); alive && top.action) top.action();
}

void UndoManager::removeAllActions() {
  std::lock_guard lock(mutex_);
  stack_.clear();
}

}  // namespace mirevo::sys
