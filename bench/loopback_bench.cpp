// libs: net sandbox_servers
// One HTTP exchange with a loopback server through the network thread, reported on the
// calling thread's run loop: the floor under every request the system makes. An absolute
// figure, with no base: the publisher request benchmark sets a whole request beside bare libcurl.
#include <benchmark/benchmark.h>

#include "foundation/RunLoop.h"
#include "net/Session.h"
#include "sandbox/ScriptedServer.h"

namespace {

void BM_LoopbackRoundTrip(benchmark::State& state) {
  sandbox::ScriptedServer server;
  server.setDefaultReply("/ping", sandbox::Reply::json({{"errno", 0}, {"errmsg", "ok"}}));
  server.start();
  net::Session session;
  net::Request request;
  request.method = "POST";
  request.url = server.baseURL() + "ping";
  request.body = std::string(static_cast<std::size_t>(state.range(0)), 'x');
  auto loop = foundation::RunLoop::main();
  for (auto _ : state) {
    bool done = false;
    session.dataTask(request, [&](const net::Result&) { done = true; });
    loop->runUntil([&] { return done; }, 10.0);
  }
}
BENCHMARK(BM_LoopbackRoundTrip)->Arg(64)->Arg(16 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
