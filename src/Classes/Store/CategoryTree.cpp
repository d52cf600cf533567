/*
 * Turns a category reply's flat list into the two-level CategoryTree, in reply order, so that a
 * category screen can show it as parent and child rows.
 */
#include "Classes/Store/CategoryTree.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::optional<CategoryTree> buildCategoryTree(const Json& reply) {
  if (!reply.is_object() || reply.empty()) return std::nullopt;
  const Json& result = valueForKey(reply, "result");
  if (!result.is_array() || result.empty()) return std::nullopt;
  CategoryTree tree;
  for (const Json& element : result) {
    const Json& title = valueForKey(element, "title");
    const Json& id = valueForKey(element, "id");
    // Elements whose id is an object or an array are skipped, like those with no title or no id.
    if (title.is_null() || id.is_null() || id.is_object() || id.is_array()) continue;
    const long long parentId = integerOfValue(valueForKey(element, "parentId"));
    const std::string idText = textOfValue(id);
    if (parentId == 0) {
      tree.firstIds.push_back(idText);
      tree.firstNames.push_back(textOfValue(title));
      // Each top entry gets its child lists at its own index, so index i pairs up across all four
      // lists.
      tree.secondIds.emplace_back();
      tree.secondNames.emplace_back();
      continue;
    }
    for (size_t i = 0; i < tree.firstIds.size(); ++i) {
      // Ids are stored as text, so each is turned back into a number with the same helper before
      // it is compared with parentId.
      if (integerOfValue(Json(tree.firstIds[i])) != parentId) continue;
      tree.secondIds[i].push_back(idText);
      tree.secondNames[i].push_back(textOfValue(title));
      break;
    }
  }
  return tree;
}

}  // namespace mirevo
