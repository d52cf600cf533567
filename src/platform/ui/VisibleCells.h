#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/IndexPath.h"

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
  std::map<IndexPath, std::shared_ptr<Cell>>& map() { return cells_; }
  const std::map<IndexPath, std::shared_ptr<Cell>>& map() const { return cells_; }

 private:
  std::map<IndexPath, std::shared_ptr<Cell>> cells_;
};

}  // namespace mirevo::ui
