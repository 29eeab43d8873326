#pragma once
// Reading and fetching pages for the headless engine: the document's title and its scripts in
// document order, and documents and scripts fetched from file: and http(s): addresses.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "web/WebTypes.h"

namespace web {

struct PageScript {
  std::string source;     // inline text, or the fetched text of src
  std::string src;        // absolute address when the script came from src=
  bool fetched = true;    // false when src could not be fetched (the script is skipped)
};

struct PageDocument {
  std::string url;
  std::string title;
  std::vector<PageScript> scripts;
};

// The title and the scripts of an HTML text; src addresses are resolved against baseURL but
// not fetched. Scripts of a non-script type (templates, JSON) are left out.
PageDocument parseDocument(const std::string& html, const std::string& baseURL);

// relative read against base, as a browser resolves a link; relative itself when base is empty
// or the result is not a valid address.
std::string resolveURL(const std::string& base, const std::string& relative);
// "scheme://host[:port]" of an address as a page reports it: scheme and host in lower case, the
// scheme's default port (80, 443) left out; "null" for addresses without a host. The one form
// in which origins are compared (the bridge's trusted origin among them).
std::string originOf(const std::string& url);

struct FetchResult {
  std::string url;  // the address finally read (after redirects)
  std::string body;
  std::string error;  // empty on success
};

// Reads a file:, http: or https: address (HTTP through the process's network session), or
// about:blank; done runs on the main run loop.
void fetch(const std::string& url, std::function<void(FetchResult)> done);
// The same with the request's method and header fields for an http(s) address. The exchange
// itself has no time limit: the engine keeps the request's time-out on the Clock.
void fetch(const URLRequest& request, std::function<void(FetchResult)> done);

// The document of the request (or html, when given, shown as if read from its address) with
// its src scripts fetched in order; done runs on the main run loop.
void fetchPage(const URLRequest& request, std::optional<std::string> html,
               std::function<void(FetchResult, PageDocument)> done);

}  // namespace web
