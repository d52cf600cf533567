#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// A store's categories in two levels, as parallel lists: the top entries'
// ids and names, and for each the children's ids and names. The child lists
// hold one list more than there are top entries, the last one empty.
struct CategoryTree {
  std::vector<std::string> firstIds;
  std::vector<std::string> firstNames;
  std::vector<std::vector<std::string>> secondIds{{}};
  std::vector<std::vector<std::string>> secondNames{{}};

  size_t childCount(size_t parent) const { return parent < secondNames.size() ? secondNames[parent].size() : 0; }
};

// The tree of a category reply's flat "result" list, in reply order: an
// element with "parentId" 0 is a top entry; any other goes under the first
// top entry listed before it whose id equals its parentId, and is dropped
// when there is none. Elements without a title or an id are dropped too.
// None when the reply is no object, is empty or lists nothing.
std::optional<CategoryTree> buildCategoryTree(const Json& reply);

}  // namespace mirevo
