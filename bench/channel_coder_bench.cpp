// libs: channel_coder
// The channel API's body coding: coding a login request as the client sends it, and decoding a
// login reply (coded) and a sub-account list (gzip JSON) as the clients receive them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <zlib.h>

#include "Interleaved.h"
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

// Plain zlib, as a caller with no state to keep would use it: a gzip stream at the default level.
std::string zlibGzip(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A body of about range(0) bytes of JSON, coded whole against its two library steps alone:
// Base64 of the JSON text and zlib on the keyed text it gives (keyed once, outside the
// timing). speed_vs_libraries is the libraries' time over ours (goal: at least 0.8).
void BM_CodeBodyVsZlibAndBase64(benchmark::State& state) {
  ensureKey();
  std::string filler;
  std::uint32_t seed = 12345;
  const auto size = static_cast<std::size_t>(state.range(0));
  while (filler.size() < size) {
    seed = seed * 1103515245u + 12345u;
    filler += "abcdefghijklmnopqrstuvwxyz0123456789 "[(seed >> 16) % 37];
  }
  const Value fields = {{"z", "player2024"}, {"data", filler}};
  const std::string json = fields.dump();
  const std::string keyed = DecodeGzipBase64::keyedText(foundation::base64Encode(json, true)).value();
  benchsupport::interleaved(
      state, 1, [&] { benchmark::DoNotOptimize(DecodeGzipBase64::codingJSON(fields)); },
      [&] {
        benchmark::DoNotOptimize(foundation::base64Encode(json, true));
        benchmark::DoNotOptimize(zlibGzip(keyed));
      });
  const double ours = state.counters["ours_ns"], base = state.counters["base_ns"];
  state.counters["speed_vs_libraries"] = ours > 0 ? base / ours : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CodeBodyVsZlibAndBase64)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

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
