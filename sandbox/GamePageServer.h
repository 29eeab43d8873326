#pragma once
// The game's web host on loopback: serves the sample game page at the game's fixed path and
// hears which autoplay steps the page reached (so a script can follow the scenario and take a
// picture of each step).
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/ScriptedServer.h"

namespace sandbox {

class GamePageServer final : public ScriptedServer {
 public:
  // Stops answering before this stand-in's own state goes (see ScriptedServer).
  ~GamePageServer() override { stop(); }

  // The path at which the host loads the game page.
  static const std::string& pagePath();
  // The sample game page (HTML).
  static const std::string& samplePage();

  // "http://127.0.0.1:<port>" and the page's full address on this server.
  std::string origin() const;
  std::string pageURL() const;

  // When on, the page asked for without a query is sent on to "?autoplay=1", so a host that
  // loads the plain address plays the scenario.
  void setAutoplay(bool on);
  bool autoplay() const;

  // Told of each step the page reports, on a server thread.
  void setStepHandler(std::function<void(const std::string& step)> handler);
  // The steps reported so far, in order.
  std::vector<std::string> steps() const;

 protected:
  // "page" for the game page, "autoplay" for the page's step reports, else the path.
  std::string routeOf(const RecordedRequest& request) const override;
  Reply cannedReply(const RecordedRequest& request) override;

 private:
  mutable std::mutex mutex_;
  bool autoplay_ = false;
  std::function<void(const std::string&)> stepHandler_;
  std::vector<std::string> steps_;
};

}  // namespace sandbox
