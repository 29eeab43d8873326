#pragma once
// The values that web views hand to their delegates: navigations, load errors, user scripts and
// script messages. Shared by both engines and both kinds of web view.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace web {

// Why a navigation starts; the kinds a page view's delegate is told.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct NavigationAction {
  std::string url;
  NavigationType type = NavigationType::Other;
  bool mainFrame = true;
};

// A load that did not finish. domain/code name the cause ("network", "policy", ...); a load
// stopped by stopLoading() or replaced by another has cancelled() true.
struct LoadError {
  std::string domain;
  int code = 0;
  std::string message;
  std::string url;
  bool cancelled() const { return domain == "cancelled"; }
  // The request's time-out passed before its page arrived.
  bool timedOut() const { return domain == "timeout"; }
};

// A page to load with more than its address: the method, header fields (a Referer a payment
// page insists on) and a time-out. The time-out runs on the foundation Clock from the start of
// the load until the page's response arrives; when it passes first, the load stops and fails
// with a LoadError whose timedOut() is true. Both engines take any header; WebKitGTK can load
// a page only by GET (other methods fail at once with the domain "unsupported"), the headless
// engine sends any method.
struct URLRequest {
  std::string url;
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  // Seconds; 0 means none.
  double timeoutInterval = 60;

  URLRequest() = default;
  explicit URLRequest(std::string address) : url(std::move(address)) {}
  // The first header of that name (case-insensitive), "" when absent.
  std::string header(const std::string& name) const;
};

enum class InjectionTime { AtDocumentStart, AtDocumentEnd };

struct UserScript {
  std::string source;
  InjectionTime time = InjectionTime::AtDocumentEnd;
  bool mainFrameOnly = true;
};

// One message a page posted to a named handler. body is the posted value when it was a text
// (texts arrive byte for byte, NULs included); other values leave it empty.
struct ScriptMessage {
  std::string name;
  std::optional<std::string> body;
  std::string pageURL;  // the address of the page that was shown when the message arrived
};

}  // namespace web
