// Any reply through the store picker's suggestion reader and the place
// records it makes.
#include "Classes/Store/StoreDistrictView.h"
#include "fuzz/store/ParseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  size_t weight = 0;
  for (const auto& place : placesOfSuggestionReply(fuzzing::replyOf(data, size))) {
    weight += place->storeId.size() + place->title.size() + place->district.size() + place->lat.size() +
              place->lng.size();
  }
  static_cast<void>(weight);
  return 0;
}
