#pragma once
// The values of one HTTP exchange: what is sent, what came back, and how it failed.
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  // Seconds the whole exchange may take; 0 means no limit.
  double timeoutInterval = 60.0;
};

struct Response {
  long status = 0;
  // The address that answered (after redirects).
  std::string url;
  Headers headers;

  // The first header of that name (case-insensitive), "" when absent.
  std::string header(std::string_view name) const;
  // The media type of the Content-Type header, lower case, without parameters ("" when absent).
  std::string mimeType() const;
  bool isSuccessStatus() const { return status >= 200 && status < 300; }
};

// Where a request reports: on the run loop of the thread that started it, or on the main
// thread's run loop whatever thread started it.
enum class Delivery { StartingThread, Main };

// Failures are std::error_codes of the category "net". A transport failure carries libcurl's
// code (1-99: no connection, time-out, TLS, a connection closed early ...); a reply that arrived
// but cannot be used carries one of ReplyError.
enum class ReplyError {
  BadStatus = 1001,              // HTTP status outside 200-299 where a client asks for success
  UnacceptableContentType = 1002,
  NotJson = 1003,                // the body is not JSON (an empty body included)
  NotJsonObject = 1004,          // JSON whose top level is not an object where one is needed
  NotImage = 1005,               // the body is not an image that can be decoded
};

const std::error_category& errorCategory();
std::error_code make_error_code(ReplyError e);
std::error_code transportError(int curlCode);
bool isTimeout(const std::error_code& error);
bool isTransportError(const std::error_code& error);
// The transport failure of a reply too large to take (libcurl's "maximum file size exceeded").
std::error_code bodyTooLargeError();

}  // namespace net

template <>
struct std::is_error_code_enum<net::ReplyError> : std::true_type {};
