#pragma once
// Waiting for the network in tests without assuming an order between exchanges.
#include <memory>

namespace net {
class Session;
}

namespace testsupport {

// Runs the main run loop until the session has no unfinished exchange (none queued, running,
// or with its last event still undelivered; see net::Session::unfinishedTaskCount) and the main
// run loop has nothing left to run, so every completion has run and so has every exchange a
// completion started, however the replies were ordered. Main thread only. False when
// timeoutSeconds of real time pass first. Work that a completion schedules on the Clock (a
// retry after a delay) is not waited for: advance the manual clock, then wait again.
bool waitForNetworkIdle(double timeoutSeconds = 10.0);
bool waitForNetworkIdle(net::Session& session, double timeoutSeconds = 10.0);

}  // namespace testsupport
