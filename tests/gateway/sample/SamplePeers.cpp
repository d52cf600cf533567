#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

SamplePeers::SamplePeers() { installSampleServices(*this); }

Fields SamplePeers::settings() const {
  Fields all;
  for (const Fields& peer : {productGateway.settings(), mainGateway.settings(), login.settings(),
                             collector.settings(), push.settings()}) {
    all.insert(all.end(), peer.begin(), peer.end());
  }
  return all;
}

void installSampleServices(SamplePeers&) {}

}  // namespace mirevo::testing
