#pragma once
// The publisher API on loopback. Requests go to "<base><shortName>/<path>/<platformKey>" with
// form fields; every answer is the envelope {"errno", "errmsg", "data"}. The route of a request
// is its <path> ("login", "order", "idcardadd", or a statistics label).
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/ScriptedServer.h"

namespace sandbox {

class PublisherApiServer final : public ScriptedServer {
 public:
  // Stops answering before this stand-in's own state goes (see ScriptedServer).
  ~PublisherApiServer() override { stop(); }

  struct ApiPath {
    std::string shortName;
    std::string path;
    std::string platformKey;
  };
  // The parts of a request path; nullopt when it is not of the API's form.
  static std::optional<ApiPath> splitPath(const std::string& urlPath);

  // The statistics labels the game's SDK sends.
  static const std::vector<std::string>& statisticsLabels();

  static foundation::Value envelope(long errnoValue, const std::string& errmsg,
                                    const foundation::Value& data = foundation::Value());

 protected:
  std::string routeOf(const RecordedRequest& request) const override;
  Reply cannedReply(const RecordedRequest& request) override;

 private:
  Reply loginReply(const RecordedRequest& request);
  Reply orderReply(const RecordedRequest& request);

  std::mutex counterMutex_;
  long nextOrder_ = 1;
};

}  // namespace sandbox
