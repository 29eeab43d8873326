#pragma once
// One record of the persisted resend queue. It only carries a request's method, URL and
// parameters (it is never started itself), with its key and its count of failed sends.
#include <cstdint>
#include <memory>
#include <string>

#include "publisher-sdk/SRequest.h"

class SRequestCache : public SRequest {
 public:
  SRequestCache() = default;

  // A record of the request's method, URL and parameters, without callbacks.
  static std::shared_ptr<SRequestCache> requestWithIdentifier(const std::string& identifier,
                                                              const std::shared_ptr<SRequest>& request);
  // A record from its stored dictionary; null when "reqId", "url" or "params" is missing or of
  // the wrong kind (such a record could not be stored again).
  static std::shared_ptr<SRequestCache> requestWithDictionary(const foundation::Value& dictionary);

  // {"reqId", "url", "params", "httpMode", "retryCount"}.
  foundation::Value dictionaryValue() const;

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  std::uint64_t retryTimes() const { return retryTimes_; }
  void setRetryTimes(std::uint64_t times) { retryTimes_ = times; }
  // Sent in this run of the process; never stored.
  bool requested() const { return requested_; }
  void setRequested(bool requested) { requested_ = requested; }

 private:
  std::string identifier_;
  std::uint64_t retryTimes_ = 0;
  bool requested_ = false;
};
