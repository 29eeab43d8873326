#pragma once
// The values that web views hand to their delegates: navigations, load errors, user scripts and
// script messages. Shared by both engines and both kinds of web view.
#include <optional>
#include <string>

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
