#include "support/net/NetTestSupport.h"

#include "foundation/RunLoop.h"
#include "net/Session.h"

namespace testsupport {

testing::AssertionResult waitForNetworkIdle(double timeoutSeconds) {
  return waitForNetworkIdle(*net::Session::shared(), timeoutSeconds);
}

testing::AssertionResult waitForNetworkIdle(net::Session& session, double timeoutSeconds) {
  auto loop = foundation::RunLoop::main();
  if (loop->runUntil([&] { return session.unfinishedTaskCount() == 0 && !loop->hasPendingWork(); }, timeoutSeconds))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the network did not go idle within " << timeoutSeconds << " s: "
                                     << session.unfinishedTaskCount() << " exchanges unfinished"
                                     << (loop->hasPendingWork() ? ", work waiting on the main run loop" : "");
}

}  // namespace testsupport
