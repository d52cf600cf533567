#pragma once

namespace mirevo::testing {

class SamplePeers;

// The feedback operations of the product gateway (the sample world's
// "feedback": what was received):
//   "user/showfeedbackbanner"  {"bannerType"}: "10" (the Mine tab's row)
//                              "吐槽有奖", "11" (the feedback screen) a
//                              greeting; code "1" for another type
//   "/user/addfeedback"        POST {"contact" (the account's pin),
//                              "content"}: code "0" and the text kept;
//                              code "-1" for a text of punctuation only
//                              (nothing kept); code "1" with what was
//                              wrong for a missing contact or content
// Faults (other codes, broken replies, silence) are scripted by the tests
// on the gateway.
void installFeedbackService(SamplePeers& peers);

}  // namespace mirevo::testing
