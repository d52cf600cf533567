#pragma once

namespace mirevo::testing {

class SamplePeers;

// The home tab's operations of the product gateway over the sample world:
//   "default/getDefaultInfo"          default content without a place: two
//                                     banners ("type" "0" and 0), two rows
//                                     of "type" "1" and one without "type"
//   "banner/getBannerByPosition"      near 国贸: three banners (the last
//                                     without "activityUrl"); else none
//   "address/getMrvFloorInformation"  floor "1": five restaurants with
//                                     "freightPrice" "5.5", "delayTime" "30"
//                                     and the city and area of the first
//                                     takeaway area serving the place;
//                                     floor "2": the supermarket's goods of
//                                     the catalogue ("count" 52), paged by
//                                     "page" and "pagesize", each with the
//                                     "shopId" of its store's record; a
//                                     place no takeaway area serves gets no
//                                     restaurants, one beyond the stores no
//                                     goods
// Pictures and the banners' activity pages are addresses on the sample
// picture and page host.
void installHomeService(SamplePeers& peers);

}  // namespace mirevo::testing
