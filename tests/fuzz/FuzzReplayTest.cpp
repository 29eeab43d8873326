// Each fuzz target on its seed corpus (fuzz/corpus/<target>/) and on every input that ever
// crashed it (fuzz/crashes/<target>/): none may crash, hang or trip a sanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "crashes"}) {
    fs::path dir = fs::path(ORVANTA_FUZZ_DIR) / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  return files;
}

class FuzzReplayTest : public testing::TestWithParam<std::string> {};

TEST_P(FuzzReplayTest, EveryKnownInputRunsThrough) {
  auto target = fuzz::targets().find(GetParam());
  ASSERT_NE(target, fuzz::targets().end());
  auto inputs = inputsOf(GetParam());
  EXPECT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam();
  foundation::LogCapture quiet;  // the targets' refusals are logged by the code under test
  for (const auto& file : inputs) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.string());
    target->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

std::vector<std::string> targetNames() {
  std::vector<std::string> names;
  for (const auto& [name, target] : fuzz::targets()) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, testing::ValuesIn(targetNames()),
                         testsupport::CaseName());

}  // namespace
