#include "support/net/NetTestSupport.h"

#include "foundation/RunLoop.h"
#include "net/Session.h"

namespace testsupport {

bool waitForNetworkIdle(double timeoutSeconds) { return waitForNetworkIdle(*net::Session::shared(), timeoutSeconds); }

bool waitForNetworkIdle(net::Session& session, double timeoutSeconds) {
  auto loop = foundation::RunLoop::main();
  return loop->runUntil([&] { return session.unfinishedTaskCount() == 0 && !loop->hasPendingWork(); },
                        timeoutSeconds);
}

}  // namespace testsupport
