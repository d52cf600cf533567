// Any reply through the category panel's tree builder.
#include "Classes/Store/CategoryTree.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const auto outcome = mirevo::fuzzing::replyOf(data, size);
  // Text that is not JSON has nothing to build a tree from, so the run ends here.
  if (!outcome.ok()) return 0;
  if (const auto tree = buildCategoryTree(outcome.value())) {
    // The bound is inclusive, so childCount is also asked for the index one past the last
    // first-level name.
    for (size_t i = 0; i <= tree->firstNames.size(); ++i) static_cast<void>(tree->childCount(i));
  }
  return 0;
}
