#include "net/Http.h"

#include <curl/curl.h>

#include "foundation/Text.h"

namespace net {

std::string Response::header(std::string_view name) const {
  std::string wanted = foundation::lowercased(name);
  for (const auto& [key, value] : headers) {
    if (foundation::lowercased(key) == wanted) return value;
  }
  return "";
}

std::string Response::mimeType() const {
  std::string type = header("Content-Type");
  if (auto semicolon = type.find(';'); semicolon != std::string::npos) type.resize(semicolon);
  return foundation::lowercased(foundation::trimmed(type));
}

namespace {

class NetCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "net"; }
  std::string message(int code) const override {
    switch (static_cast<ReplyError>(code)) {
      case ReplyError::BadStatus: return "The server answered with an unsuccessful HTTP status";
      case ReplyError::UnacceptableContentType: return "The server answered with an unacceptable content type";
      case ReplyError::NotJson: return "The server's reply is not valid JSON";
      case ReplyError::NotJsonObject: return "The server's reply is not a JSON object";
      case ReplyError::NotImage: return "The server's reply is not an image";
    }
    if (code > 0 && code < CURL_LAST) return curl_easy_strerror(static_cast<CURLcode>(code));
    return "Unknown network error " + std::to_string(code);
  }
};

}  // namespace

const std::error_category& errorCategory() {
  static const NetCategory category;
  return category;
}

std::error_code make_error_code(ReplyError e) { return {static_cast<int>(e), errorCategory()}; }

std::error_code transportError(int curlCode) { return {curlCode, errorCategory()}; }

bool isTimeout(const std::error_code& error) {
  return error.category() == errorCategory() && error.value() == CURLE_OPERATION_TIMEDOUT;
}

std::error_code bodyTooLargeError() { return transportError(CURLE_FILESIZE_EXCEEDED); }

bool isTransportError(const std::error_code& error) {
  return error.category() == errorCategory() && error.value() > 0 && error.value() < CURL_LAST;
}

}  // namespace net
