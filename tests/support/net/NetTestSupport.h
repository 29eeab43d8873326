#pragma once
// Waiting for the network in tests without assuming an order between exchanges.
#include <gtest/gtest.h>

#include <memory>

namespace net {
class Session;
}

namespace testsupport {

// Runs the main run loop until the session has no unfinished exchange (none queued, running,
// or with its last event still undelivered; see net::Session::unfinishedTaskCount) and the main
// run loop has nothing left to run, so every completion has run and so has every exchange a
// completion started, however the replies were ordered. Main thread only. Work that a
// completion schedules on the Clock (a retry after a delay) is not waited for: advance the
// manual clock, then wait again. Fails, saying how much was left unfinished, when
// timeoutSeconds of real time pass first:
//   ASSERT_TRUE(testsupport::waitForNetworkIdle());
testing::AssertionResult waitForNetworkIdle(double timeoutSeconds = 10.0);
testing::AssertionResult waitForNetworkIdle(net::Session& session, double timeoutSeconds = 10.0);

}  // namespace testsupport
