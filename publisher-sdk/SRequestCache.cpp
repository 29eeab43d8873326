/*
 * Converts between live requests and records of the resend queue, and between records and their
 * stored dictionaries. dictionaryValue writes the keys that requestWithDictionary reads back. The
 * requested flag is never written, so every loaded record starts out as unsent.
 */
#include "publisher-sdk/SRequestCache.h"

#include <algorithm>

#include "foundation/ValueText.h"

std::shared_ptr<SRequestCache> SRequestCache::requestWithIdentifier(const std::string& identifier,
                                                                    const std::shared_ptr<SRequest>& request) {
  auto record = std::make_shared<SRequestCache>();
  // For a null request the record carries only the identifier, with the default GET method and
  // empty URL and parameters.
  if (request) {
    record->setMethod(request->method());
    record->setUrl(request->url());
    record->setParams(request->params());
  }
  record->setIdentifier(identifier);
  return record;
}

std::shared_ptr<SRequestCache> SRequestCache::requestWithDictionary(const foundation::Value& dictionary) {
  const foundation::Value& identifier = foundation::member(dictionary, "reqId");
  const foundation::Value& url = foundation::member(dictionary, "url");
  const foundation::Value& params = foundation::member(dictionary, "params");
  // Only "reqId", "url" and "params" are checked; "httpMode" and "retryCount" go through
  // integerValue unchecked.
  if (!identifier.is_string() || !url.is_string() || !params.is_object()) return nullptr;
  auto record = std::make_shared<SRequestCache>();
  record->setIdentifier(identifier.get<std::string>());
  record->setUrl(url.get<std::string>());
  record->setParams(params);
  record->setMethod(static_cast<std::uint64_t>(foundation::integerValue(foundation::member(dictionary, "httpMode"))));
  std::int64_t retries = foundation::integerValue(foundation::member(dictionary, "retryCount"));
  // A negative stored count becomes 0; for example, -3 loads as 0.
  record->setRetryTimes(static_cast<std::uint64_t>(std::max<std::int64_t>(retries, 0)));
  return record;
}

foundation::Value SRequestCache::dictionaryValue() const {
  // "retryCount" is stored, so the failure count carries over between runs.
  return {{"reqId", identifier_}, {"url", url()}, {"params", params()}, {"httpMode", method()},
          {"retryCount", retryTimes_}};
}
