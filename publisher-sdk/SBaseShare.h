#pragma once
// Base of the share networks' classes. A network class registers itself by name with base
// SBaseShare:
//   ORVANTA_REGISTER_CLASS(SBaseShare, SShareQQ);
// It answers initWithSocial (calling this base first) with false when its network cannot be set
// up, takes doShareWithContentsToSocial (calling this base first, which keeps the contents) and
// reports through doShareSuccess or doShareFailure (with SShareError values).
//
// The contents of a share are a map of texts, except "image_data" and "thumb_image_data", which
// are bytes (a binary Value). A network may report from a thread of its own, so the fields are
// guarded.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace ui {
class Application;
}
class SError;

class SBaseShare {
 public:
  // Bytes of an image; nullopt when there are none.
  using Data = std::optional<std::string>;

  SBaseShare();
  virtual ~SBaseShare();

  // The network id.
  std::uint64_t social() const;
  // The target of the running share.
  std::uint64_t toSocial() const;
  // The network's configuration entry (null when it was set up without one).
  foundation::Value params() const;
  std::optional<std::string> shareTitle() const;
  std::optional<std::string> shareText() const;
  std::optional<std::string> shareDescription() const;
  Data shareImageData() const;
  std::optional<std::string> shareImageURL() const;
  std::optional<std::string> shareImageLocalPath() const;
  Data shareThumbImageData() const;
  std::optional<std::string> shareThumbImageURL() const;
  std::optional<std::string> shareThumbImageLocalPath() const;
  std::optional<std::string> shareLinkURL() const;
  std::optional<std::string> shareExtend() const;
  bool hasText() const;
  bool hasImage() const;
  bool hasThumbImage() const;
  bool hasLinkURL() const;

  // Keeps the network id and its configuration entry; answers true.
  virtual bool initWithSocial(std::uint64_t social, const foundation::Value& params);
  // Keeps the contents and the target.
  virtual void doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t toSocial);
  // True when there is a text, an image or a link to share.
  bool isValidContents() const;
  // Reports success (action 0) with the network's result map, then clean.
  void doShareSuccess(const foundation::Value& result);
  // Reports failure (action 1) with the error's dictionary form (an empty map without one),
  // then clean.
  void doShareFailure(const std::shared_ptr<SError>& error);
  // Hands the share result (params with the network, target, extension and debug keys set over
  // it) to the share module.
  void callbackWithCode(std::int64_t code, const foundation::Value& params);
  // Forgets the contents; the network id, target and entry stay.
  void clean();
  // The image: its bytes, else the file at its local path, else a synchronous load of its
  // address on the calling thread; nullopt without an image.
  Data getShareImageData() const;
  // The image shrunk to at most maxSizeOfKb kilobytes.
  Data getShareImageData(std::int64_t maxSizeOfKb) const;
  // The thumbnail in the same order; without one, the image shrunk to 32 kilobytes.
  Data getShareThumbImageData() const;
  Data getShareThumbImageData(std::int64_t maxSizeOfKb) const;
  // data when it has at most maxSizeOfKb kilobytes; else the first PNG of the image drawn at
  // 90 %, 81 %, 72.9 % ... of its own size that has at most that many; nullopt when none fits.
  Data compressImageData(const Data& data, std::int64_t maxSizeOfKb) const;
  // A network's app returning to this one; the base ignores it.
  virtual void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                             const std::string& sourceApplication,
                                                             const foundation::Value& annotation);
  virtual void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                         const foundation::Value& options);

 private:
  struct Contents {
    std::optional<std::string> title;
    std::optional<std::string> text;
    std::optional<std::string> description;
    Data imageData;
    std::optional<std::string> imageURL;
    std::optional<std::string> imageLocalPath;
    Data thumbImageData;
    std::optional<std::string> thumbImageURL;
    std::optional<std::string> thumbImageLocalPath;
    std::optional<std::string> linkURL;
    std::optional<std::string> extend;
    bool hasText = false;
    bool hasImage = false;
    bool hasThumbImage = false;
    bool hasLinkURL = false;
  };

  Contents contents() const;

  mutable std::mutex mutex_;
  std::uint64_t social_ = 0;
  std::uint64_t toSocial_ = 0;
  foundation::Value params_;
  Contents contents_;
};
