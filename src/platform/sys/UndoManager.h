#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mirevo::sys {

// A stack of actions to replay later, newest first. Each action belongs to a
// target that the stack does not keep alive: the action of a target that
// has gone is dropped when its turn comes.
class UndoManager {
 public:
  void registerUndoWithTarget(std::weak_ptr<const void> target, std::function<void()> action);
  bool canUndo() const;
  // Takes the newest action off the stack and runs it (outside the stack's
  // lock, so it may register another).
  void undo();
  void removeAllActions();

 private:
  struct Entry {
    std::weak_ptr<const void> target;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> stack_;
};

}  // namespace mirevo::sys
