#pragma once
// The app's description given to the SDK at initialisation.
#include <atomic>
#include <cstdint>
#include <string>

#include "publisher-sdk/SEntityBase.h"

class SAppInfo : public SEntityBase {
 public:
  SAppInfo() = default;
  explicit SAppInfo(const foundation::Value& params);

  // Built again from origin: a language set later is not carried over.
  std::shared_ptr<SEntityBase> copyWithZone() const override;
  void initWithParams(const foundation::Value& params) override;

  const std::string& name() const { return name_; }
  // The game's short name, a path segment of every publisher API URL.
  const std::string& shortName() const { return shortName_; }
  // 1 portrait, 0 landscape.
  std::uint64_t direction() const { return direction_; }
  // -1 the app's own localisation, 0 simplified Chinese, 1 traditional Chinese, 2 English,
  // 3 Thai, 4 Korean. Read from both the main and the page's script thread.
  std::int64_t language() const { return language_.load(); }
  void setLanguage(std::int64_t language) { language_.store(language); }
  std::uint64_t marketingArea() const { return marketingArea_; }

 private:
  std::string name_;
  std::string shortName_;
  std::uint64_t direction_ = 0;
  std::atomic<std::int64_t> language_ = -1;
  std::uint64_t marketingArea_ = 0;
};
