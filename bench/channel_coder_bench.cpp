// libs: channel_coder
// The channel API's body coding: coding a login request as the client sends it, and decoding a
// login reply (coded) and a sub-account list (gzip JSON) as the clients receive them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "channel-sdk/coder/DecodeGzipBase64.h"
#include "foundation/Coding.h"
#include "foundation/Settings.h"

namespace {

using foundation::Value;

// Without the bundle's settings a key of the right length stands in: the cost does not depend
// on which characters the key holds.
void ensureKey() {
  if (!foundation::Settings::get("ChannelBodyCoderKey")) {
    setenv("ORVANTA_CHANNEL_BODY_CODER_KEY", std::string(64, '#').c_str(), 1);
  }
}

Value loginRequest() {
  return {{"z", "player2024"}, {"b", "s3cret-pass"}, {"c", "x86_64"}, {"d", "1024"},
          {"e", "8F1C2D3E-4B5A-6978-8A9B-0C1D2E3F4A5B"}, {"f", "20001"}, {"x", "3"}};
}

Value loginReply() {
  return {{"z", "1"},          {"b", "player2024"}, {"c", "s3cret-pass"}, {"d", "0123456789abcdef0123456789abcdef"},
          {"e", "1734170000"}, {"x", "登录成功"},    {"sid", "5521"},      {"rz", 0},
          {"isck", 1},         {"frz", 0},          {"nrz", 1},           {"lmit", "1734220800000"}};
}

void BM_CodeLoginRequest(benchmark::State& state) {
  ensureKey();
  const Value fields = loginRequest();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGzipBase64::codingJSON(fields));
}
BENCHMARK(BM_CodeLoginRequest)->Unit(benchmark::kMicrosecond);

void BM_DecodeLoginReply(benchmark::State& state) {
  ensureKey();
  const std::string body =
      bvoRNQGzipUtillity::gzipData(*DecodeGzipBase64::keyedText(foundation::base64Encode(loginReply().dump())))
          .value();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGzipBase64::decodingJSON(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodeLoginReply)->Unit(benchmark::kMicrosecond);

void BM_DecodeSubAccountList(benchmark::State& state) {
  Value list = Value::array();
  for (int i = 0; i < 20; ++i) {
    list.push_back({{"nickname", "小号" + std::to_string(i)}, {"username", "player2024_" + std::to_string(i)},
                    {"sign", "0123456789abcdef0123456789abcdef"}, {"login_time", "1734170000"}});
  }
  const std::string body = foundation::gzipCompress(Value{{"code", 1}, {"data", list}}.dump()).value();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGzipBase64::bvo_decodingJSON(body));
}
BENCHMARK(BM_DecodeSubAccountList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
