// libs: channel_coder
// The channel API's body coding: coding a login request as the client sends it (goal: at most
// 50 µs), and decoding a login reply (coded) and a sub-account list (gzip JSON) as the clients
// receive them; these three are absolute figures. Large bodies are measured against the
// libraries the coder is built on, Base64 and zlib called directly, with zlib's stream kept and
// reset as ours keeps its own: the base does all of the coder's heavy work and none of its
// bookkeeping, so the ratio is what the coder adds to them (below).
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

// Plain zlib with the same reuse as ours: one gzip stream at the default level, set up once and
// reset for each body (setting a stream up and giving its memory back costs more than coding a
// small body, so a base that paid for it on every call would flatter us).
class ZlibGzip {
 public:
  ZlibGzip() { deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY); }
  ~ZlibGzip() { deflateEnd(&stream_); }
  ZlibGzip(const ZlibGzip&) = delete;
  ZlibGzip& operator=(const ZlibGzip&) = delete;

  std::string operator()(const std::string& text) {
    deflateReset(&stream_);
    std::string out(deflateBound(&stream_, text.size()), '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream_.avail_in = static_cast<uInt>(text.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(stream_.total_out);
    return out;
  }

 private:
  z_stream stream_{};
};

// A body of about range(0) bytes of JSON, coded whole against its two library steps alone:
// Base64 of the JSON text and zlib on the keyed text it gives (keyed once, outside the
// timing), with zlib's stream kept and reset as ours keeps its own. Ours also writes the JSON
// and keys the text, which the base skips: the figure is what the whole coder costs next to
// the libraries it is built on. speed_vs_libraries is the libraries' time over ours (goal: at
// least 0.8), median_speed_vs_libraries the same from the median of the pairs' own ratios.
// Large bodies run a fixed number of interleaved pairs, so one slow pair cannot decide.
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
  ZlibGzip zlibGzip;
  benchsupport::interleaved(
      state, 1, [&] { benchmark::DoNotOptimize(DecodeGzipBase64::codingJSON(fields)); },
      [&] {
        benchmark::DoNotOptimize(foundation::base64Encode(json, true));
        benchmark::DoNotOptimize(zlibGzip(keyed));
      });
  const double ours = state.counters["ours_ns"], base = state.counters["base_ns"];
  const double medianRatio = state.counters["median_ratio"];
  state.counters["speed_vs_libraries"] = ours > 0 ? base / ours : 0;
  state.counters["median_speed_vs_libraries"] = medianRatio > 0 ? 1 / medianRatio : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CodeBodyVsZlibAndBase64)->Arg(1 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeBodyVsZlibAndBase64)->Arg(1 << 20)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeBodyVsZlibAndBase64)->Arg(10 << 20)->Iterations(4)->Unit(benchmark::kMillisecond);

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
