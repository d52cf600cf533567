#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

// The cells a table or collection view shows now, by index path.
template <class Cell>
class VisibleCells {
 public:
  std::shared_ptr<Cell> at(IndexPath ip) const {
    auto it = cells_.find(ip);
    return it == cells_.end() ? nullptr : it->second;
  }
  std::vector<std::shared_ptr<Cell>> cells() const {
    std::vector<std::shared_ptr<Cell>> out;
    for (const auto& [ip, c] : cells_) out.push_back(c);
    return out;
  }
  std::vector<IndexPath> indexPaths() const {
    std::vector<IndexPath> out;
    for (const auto& [ip, c] : cells_) out.push_back(ip);
    return out;
  }
  std::optional<IndexPath> indexOf(const Cell& cell) const {
    for (const auto& [ip, c] : cells_) {
      if (c.get() == &cell) return ip;
    }
    return std::nullopt;
  }
  const std::map<IndexPath, std::shared_ptr<Cell>>& map() const { return cells_; }

  // Takes the cell at `ip` out of the set (none when not shown).
  std::shared_ptr<Cell> take(IndexPath ip) {
    auto it = cells_.find(ip);
    if (it == cells_.end()) return nullptr;
    auto cell = std::move(it->second);
    cells_.erase(it);
    return cell;
  }

  // Takes out the cells whose index paths `which` picks, in index order;
  // `drop(ip, cell)` hears of each once it is out, so it may ask the set.
  template <class Which, class Drop>
  void removeIf(Which which, Drop drop) {
    std::vector<IndexPath> gone;
    for (const auto& [ip, c] : cells_) {
      if (which(ip)) gone.push_back(ip);
    }
    for (const auto& ip : gone) {
      if (auto cell = take(ip)) drop(ip, cell);
    }
  }

  // One layout pass: shows exactly the index paths of `wanted`. Cells shown
  // already move to their new frames, the others go through `drop`, and
  // `make(ip, frame)` gives a configured cell for each one missing (or none),
  // which goes into `parent` at `index` (above a background view) and into
  // the set before `shown(ip, cell)` hears of it.
  template <class Drop, class Make, class Shown>
  void keepOnly(const std::map<IndexPath, Rect>& wanted, View& parent, size_t index, Drop drop, Make make,
                Shown shown) {
    removeIf([&](IndexPath ip) { return wanted.count(ip) == 0; }, drop);
    for (const auto& [ip, frame] : wanted) {
      if (auto it = cells_.find(ip); it != cells_.end()) {
        it->second->setFrame(frame);
        continue;
      }
      std::shared_ptr<Cell> cell = make(ip, frame);
      if (!cell) continue;
      parent.insertSubview(cell, index);
      cells_[ip] = cell;
      shown(ip, *cell);
    }
  }

 private:
  std::map<IndexPath, std::shared_ptr<Cell>> cells_;
};

}  // namespace mirevo::ui
