/*
 * Reads HTML with plain text searches, not a parser: a lower-cased copy of the text is searched,
 * and the positions found there cut the title and each script out of the original. fetch picks a
 * reader by scheme, and every reader hands its result to the main run loop, even a file read at
 * once on the calling thread. fetchPage reads the page and parses it. A ScriptFetch job then reads
 * the src scripts one after another, each read started from the answer to the one before, and
 * finally hands the page and its document to done.
 */
#include "web/PageDocument.h"

#include <glib.h>

#include <fstream>
#include <sstream>

#include "foundation/DispatchQueue.h"
#include "foundation/Text.h"
#include "net/Session.h"

namespace web {
namespace {

// Callers cut the original text at positions found in this copy, so lowering must leave every byte
// where it was.
std::string lower(std::string_view text) { return foundation::lowercased(text); }

// Case-insensitive search for an ASCII tag text from pos.
std::size_t findTag(const std::string& lowered, std::string_view tag, std::size_t pos) {
  return lowered.find(tag, pos);
}

// Decodes the table's named references and numeric ones in one pass, never reading decoded text
// again, so "&amp;lt;" gives "&lt;", not "<". A lone '&', an unknown name, or a ';' more than ten
// bytes on keeps the '&', and the bytes after it are copied as they are.
std::string decodeEntities(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    std::size_t end = text.find(';', i);
    if (end == std::string_view::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    std::string name(text.substr(i + 1, end - i - 1));
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    bool done = false;
    for (const auto& [key, value] : named) {
      if (name == key) {
        out += value;
        done = true;
      }
    }
    // "&#65;" and "&#x41;" both give "A"; zero or a value that is no Unicode character leaves the
    // text as it was.
    if (!done && name.size() > 1 && name[0] == '#') {
      gunichar c = name[1] == 'x' || name[1] == 'X' ? std::strtoul(name.c_str() + 2, nullptr, 16)
                                                    : std::strtoul(name.c_str() + 1, nullptr, 10);
      if (c && g_unichar_validate(c)) {
        char buf[8];
        out.append(buf, g_unichar_to_utf8(c, buf));
        done = true;
      }
    }
    if (!done) {
      out += text[i];
      continue;
    }
    i = end;
  }
  return out;
}

// The value of attribute name in a tag's attribute text, if present.
std::optional<std::string> attribute(const std::string& attrs, std::string_view name) {
  std::string lowered = lower(attrs);
  std::size_t pos = 0;
  while ((pos = lowered.find(name, pos)) != std::string::npos) {
    bool startsWord = pos == 0 || std::isspace(static_cast<unsigned char>(lowered[pos - 1]));
    std::size_t after = pos + name.size();
    while (after < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[after]))) ++after;
    if (!startsWord || (after < attrs.size() && attrs[after] != '=' && !std::isspace(static_cast<unsigned char>(attrs[after])))) {
      pos += name.size();
      continue;
    }
    if (after >= attrs.size() || attrs[after] != '=') return std::string();
    ++after;
    while (after < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[after]))) ++after;
    if (after < attrs.size() && (attrs[after] == '"' || attrs[after] == '\'')) {
      std::size_t close = attrs.find(attrs[after], after + 1);
      return decodeEntities(attrs.substr(after + 1, close == std::string::npos ? std::string::npos : close - after - 1));
    }
    std::size_t end = after;
    while (end < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[end]))) ++end;
    return decodeEntities(attrs.substr(after, end - after));
  }
  return std::nullopt;
}

// No type, or an empty one, means a classic script; any other type counts only as one of the
// listed JavaScript types, trimmed and lower-cased.
bool isScriptType(const std::optional<std::string>& type) {
  if (!type || type->empty()) return true;
  std::string t = lower(foundation::trimmed(*type));
  return t == "text/javascript" || t == "application/javascript" || t == "module" ||
         t == "text/ecmascript" || t == "application/ecmascript";
}

// Reads the whole local file of a file: address; an address GLib cannot turn into a path gives
// GLib's message, or a fixed one when there is none.
FetchResult fetchFile(const std::string& url) {
  GError* error = nullptr;
  gchar* path = g_filename_from_uri(url.c_str(), nullptr, &error);
  if (!path) {
    FetchResult result{url, {}, error ? error->message : "not a file address"};
    g_clear_error(&error);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  g_free(path);
  if (!in) return {url, {}, "the file cannot be read"};
  std::ostringstream body;
  body << in.rdbuf();
  return {url, body.str(), {}};
}

}  // namespace

PageDocument parseDocument(const std::string& html, const std::string& baseURL) {
  PageDocument doc;
  doc.url = baseURL;
  std::string lowered = lower(html);
  // The title lies between the first "<title" tag and the next "</title"; without a closing tag it
  // stays empty.
  std::size_t titleOpen = findTag(lowered, "<title", 0);
  if (titleOpen != std::string::npos) {
    std::size_t start = html.find('>', titleOpen);
    std::size_t end = start == std::string::npos ? start : findTag(lowered, "</title", start);
    if (end != std::string::npos)
      doc.title = foundation::trimmed(decodeEntities(std::string_view(html).substr(start + 1, end - start - 1)));
  }
  std::size_t pos = 0;
  while (pos < html.size()) {
    // A comment that comes before the next script is jumped over whole, so a script inside it is
    // not taken; an unclosed comment ends the reading.
    std::size_t comment = findTag(lowered, "<!--", pos);
    std::size_t open = findTag(lowered, "<script", pos);
    if (open == std::string::npos) break;
    if (comment != std::string::npos && comment < open) {
      std::size_t close = lowered.find("-->", comment + 4);
      if (close == std::string::npos) break;
      pos = close + 3;
      continue;
    }
    std::size_t tagEnd = html.find('>', open);
    if (tagEnd == std::string::npos) break;
    std::string attrs = html.substr(open + 7, tagEnd - open - 7);
    std::size_t close = findTag(lowered, "</script", tagEnd + 1);
    std::size_t bodyEnd = close == std::string::npos ? html.size() : close;
    // Without a closing tag the script runs to the end. With "</script" but no '>' after it, find
    // gives npos, and adding one wraps to 0, which the next line turns into the end.
    pos = close == std::string::npos ? html.size() : html.find('>', close) + 1;
    if (pos == 0) pos = html.size();
    // pos has already moved past this element, so a skipped type is never met again.
    if (!isScriptType(attribute(attrs, "type"))) continue;
    PageScript script;
    // An empty src counts as none, and the text between the tags is taken instead.
    if (auto src = attribute(attrs, "src"); src && !src->empty()) {
      script.src = resolveURL(baseURL, *src);
      script.fetched = false;
    } else {
      script.source = html.substr(tagEnd + 1, bodyEnd - tagEnd - 1);
    }
    doc.scripts.push_back(std::move(script));
  }
  return doc;
}

std::string resolveURL(const std::string& base, const std::string& relative) {
  if (base.empty()) return relative;
  GError* error = nullptr;
  gchar* resolved = g_uri_resolve_relative(base.c_str(), relative.c_str(), G_URI_FLAGS_NONE, &error);
  if (!resolved) {
    g_clear_error(&error);
    return relative;
  }
  std::string out = resolved;
  g_free(resolved);
  return out;
}

std::string originOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return "null";
  std::string origin = "null";
  const char* host = g_uri_get_host(uri);
  if (host && *host) {
    const std::string scheme = lower(g_uri_get_scheme(uri));
    std::string name = lower(host);
    if (name.find(':') != std::string::npos) name = "[" + name + "]";  // an IPv6 address
    origin = scheme + "://" + name;
    // A scheme's own port is left out, as a page reports its origin, so "https://a:443" and
    // "https://a" are one origin wherever they are compared.
    const int port = g_uri_get_port(uri);
    const int defaultPort = scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
    if (port > 0 && port != defaultPort) origin += ":" + std::to_string(port);
  }
  g_uri_unref(uri);
  return origin;
}

namespace {

bool isHTTP(const std::string& url) {
  std::string scheme = lower(url.substr(0, url.find(':')));
  return scheme == "http" || scheme == "https";
}

void fetchHTTP(net::Request request, std::function<void(FetchResult)> done) {
  std::string url = request.url;
  net::Session::shared()->dataTask(
      std::move(request),
      [url, done](const net::Result& result) {
        // The address the session reports wins, falling back to the one asked for when it is
        // empty; the body is passed on even when the exchange failed.
        done({result.response.url.empty() ? url : result.response.url, result.body,
              result.ok() ? std::string() : result.error.message()});
      },
      net::Delivery::Main);
}

}  // namespace

void fetch(const std::string& url, std::function<void(FetchResult)> done) {
  if (isHTTP(url)) {
    net::Request request;
    request.url = url;
    fetchHTTP(std::move(request), std::move(done));
    return;
  }
  // Non-HTTP addresses are read at once on the calling thread, yet done still runs later on the
  // main run loop, as it does for HTTP.
  std::string scheme = lower(url.substr(0, url.find(':')));
  FetchResult result = url == "about:blank" ? FetchResult{url, {}, {}}
                       : scheme == "file"   ? fetchFile(url)
                                            : FetchResult{url, {}, "unsupported address: " + url};
  foundation::DispatchQueue::main()->async([done, result = std::move(result)] { done(result); });
}

void fetch(const URLRequest& request, std::function<void(FetchResult)> done) {
  // Only http(s) uses the method and header fields; other addresses are read by address alone.
  if (!isHTTP(request.url)) return fetch(request.url, std::move(done));
  net::Request http;
  http.url = request.url;
  http.method = request.method;
  http.headers = request.headers;
  http.timeoutInterval = 0;
  fetchHTTP(std::move(http), std::move(done));
}

namespace {

// Fetches the document's src scripts one after another, then hands the document on.
struct ScriptFetch : std::enable_shared_from_this<ScriptFetch> {
  FetchResult page;
  PageDocument doc;
  std::size_t next = 0;
  std::function<void(FetchResult, PageDocument)> done;

  // Inline scripts are passed over; once none is left, done gets the page and the document moved
  // out, and no further step follows.
  void step() {
    while (next < doc.scripts.size() && doc.scripts[next].src.empty()) ++next;
    if (next == doc.scripts.size()) {
      done(std::move(page), std::move(doc));
      return;
    }
    // Each pending read holds the job through self, keeping it alive until the last answer.
    auto self = shared_from_this();
    fetch(doc.scripts[next].src, [self](FetchResult script) {
      // next moves on only when the answer arrives; a failed read marks the script as not fetched
      // and keeps whatever body came with the error.
      PageScript& target = self->doc.scripts[self->next++];
      target.fetched = script.error.empty();
      target.source = std::move(script.body);
      self->step();
    });
  }
};

}  // namespace

void fetchPage(const URLRequest& request, std::optional<std::string> html,
               std::function<void(FetchResult, PageDocument)> done) {
  auto withPage = [done = std::move(done)](FetchResult page) {
    auto job = std::make_shared<ScriptFetch>();
    // A page that failed to read is not parsed, so done gets its error with an empty document.
    if (page.error.empty()) job->doc = parseDocument(page.body, page.url);
    job->page = std::move(page);
    job->done = done;
    job->step();
  };
  // Given html stands for the body read from the request's address. It goes through the main run
  // loop, so done never runs before fetchPage returns, just as with a real read.
  if (html) {
    FetchResult page{request.url, std::move(*html), {}};
    foundation::DispatchQueue::main()->async([withPage, page = std::move(page)] { withPage(page); });
    return;
  }
  fetch(request, withPage);
}

}  // namespace web
