// libs: publisher_sdk sandbox_servers CURL::libcurl
// The publisher SDK's request layer: merging the common device and app parameters into a
// request and writing its form text, and one whole request to the API stand-in on loopback
// against a bare libcurl request with the same URL and body, interleaved in one run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>

#include "Interleaved.h"
#include "PublisherStandIn.h"
#include "ScratchDataDir.h"
#include "foundation/RunLoop.h"
#include "publisher-sdk/SHttpUtils.h"

namespace {

const foundation::Value kRoleParams = {{"roleid", "10001"}, {"rolename", "\xE5\x89\x91\xE5\xAE\xA2 blade"},
                                       {"psid", "3"},      {"psname", "\xE4\xB8\x89\xE5\x8C\xBA"},
                                       {"rolelevel", "42"}, {"level", "42"}, {"isnew", "0"}};

// Builds the request with the common parameters and its form text; nothing is sent.
void BM_BuildRequestWithCommonParameters(benchmark::State& state) {
  benchsupport::publisherStandIn();
  for (auto _ : state) {
    auto request = SHttpUtils::buildRequestWithPath(SRequest::MethodPost, "role", kRoleParams, nullptr, nullptr, true);
    benchmark::DoNotOptimize(SRequest::dic2HttpStr(request->params()));
  }
}
BENCHMARK(BM_BuildRequestWithCommonParameters)->Unit(benchmark::kMicrosecond);

void BM_FormTextOfACommonRequest(benchmark::State& state) {
  foundation::Value params = kRoleParams;
  for (const char* key : {"udid", "vname", "vcode", "vcc", "vhc", "os_platform", "app_identifier", "app_name", "idfa",
                          "mac", "device", "os_vname", "os_vcode", "resolution", "net_env", "cip", "os_brand", "idfv",
                          "lang", "timestamp", "chid", "appkey"}) {
    params[key] = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F / \xE6\xB8\xB8\xE6\x88\x8F";
  }
  for (auto _ : state) benchmark::DoNotOptimize(SRequest::dic2HttpStr(params));
}
BENCHMARK(BM_FormTextOfACommonRequest);

// One statistics request to the stand-in and its reply handled on this thread, against libcurl
// alone posting the same form text to the same URL (one handle kept, as a caller would). Both
// send the same head fields, so the stand-in does the same work for each: our session offers
// compressed replies, and a compressed reply costs the stand-in and the client far more than
// the rest of a loopback exchange. Neither keeps the connection (the stand-in closes it).
void BM_PublisherRequestVsBareLibcurl(benchmark::State& state) {
  benchsupport::publisherStandIn();
  auto loop = foundation::RunLoop::main();
  auto built = SHttpUtils::buildRequestWithPath(SRequest::MethodPost, "role", kRoleParams, nullptr, nullptr, true);
  const std::string url = built->url();
  const std::string body = SRequest::dic2HttpStr(built->params());
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Orvanta");
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  bool failed = false;
  benchsupport::interleaved(
      state, 1,
      [&] {
        bool done = false;
        SHttpUtils::requestWithPath(
            "role", kRoleParams, [&](const auto&, const auto&) { done = true; },
            [&](const auto&, const auto&) { done = failed = true; });
        loop->runUntil([&] { return done; }, 10.0);
      },
      [&] { failed = curl_easy_perform(curl) != CURLE_OK || failed; });
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (failed) state.SkipWithError("a request failed");
}
BENCHMARK(BM_PublisherRequestVsBareLibcurl)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  foundation::RunLoop::main();
  return benchsupport::runInScratchDataDir(argc, argv);
}
