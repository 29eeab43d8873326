#pragma once
// How native objects are exported into a page. Each export is a small script that defines
// window[name] with one operation, call(text); a call posts one message to the bridge's handler,
// carrying a token that only the exporting script knows (it lives in the script's closure), the
// object's name, the text and the calling page's origin. Messages without the token (posted by
// hand, or from a frame the script was not injected into) are not calls.
#include <optional>
#include <string>

namespace web {

class PageBridge {
 public:
  // A fresh random token: one per page view, so one view's pages cannot speak for another's.
  PageBridge();

  // The message handler the exported objects post to.
  static const std::string& handlerName();

  // The script that defines window[name] in the page it runs in.
  std::string exportScript(const std::string& name) const;

  struct Call {
    std::string name;
    std::optional<std::string> text;  // empty when the page passed undefined or null
    std::string origin;               // "scheme://host[:port]" of the calling page
  };
  // The call a bridge message carries; nothing when the message is not one of this bridge's.
  std::optional<Call> readCall(const std::string& body) const;

 private:
  std::string token_;
};

}  // namespace web
