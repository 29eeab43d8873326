#pragma once
// A plain channel API client: form-encoded fields, JSON reply. A transport failure, an HTTP
// status outside 200-299, a content type other than JSON, "text/javascript" or "text/html", or a
// body that is not JSON goes to failure. Callbacks run on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "foundation/Value.h"
#include "net/FormClient.h"

class BVONktNetTool {
 public:
  using Success = std::function<void(const foundation::Value& reply)>;
  using Failure = std::function<void(const std::error_code& error)>;

  // Values of requestWithURLString's method.
  static constexpr int kPost = 0;
  static constexpr int kGet = 1;

  static std::shared_ptr<BVONktNetTool> sharedTool();

  // POST (kPost) or GET (kGet) of the fields to a full URL; any other method sends nothing and
  // calls neither callback.
  void requestWithURLString(const std::string& url, const foundation::Value& parameters, int method,
                            Success success, Failure failure);
  // POST to the channel API base followed by path.
  void PostWithURLString(const std::string& path, const foundation::Value& parameters, Success success,
                         Failure failure);

  BVONktNetTool();

 private:
  net::FormClient client_;
};
