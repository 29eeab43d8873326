#include "publisher-sdk/SBaseShare.h"

#include <cmath>
#include <future>

#include "foundation/Files.h"
#include "foundation/RunLoop.h"
#include "foundation/ValueText.h"
#include "net/Session.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SModuleManager.h"
#include "ui/Image.h"

namespace {

using foundation::Value;

// The share module's tag: the module the share results go to.
constexpr std::int64_t kShareModuleTag = 1;

// Each shrinking step takes this much off both sides; it is the single-precision value of a
// tenth, so the sides come out exactly as on the systems the networks' SDKs run on.
constexpr double kShrinkStep = static_cast<double>(0.1f);

std::optional<std::string> textOf(const Value& contents, std::string_view key) {
  return foundation::optionalMemberText(contents, key);
}

// Image bytes come as a binary value; anything else is no image.
SBaseShare::Data dataOf(const Value& contents, std::string_view key) {
  const Value& value = foundation::member(contents, key);
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  return std::string(bytes.begin(), bytes.end());
}

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Waits on the calling thread for the whole body, as a blocking read does. The exchange reports
// on a thread of its own, so the caller's run loop does not run (and no other work of the
// caller's thread slips in) while it waits.
SBaseShare::Data loadSynchronously(const std::string& url) {
  std::promise<net::Result> reply;
  auto result = reply.get_future();
  {
    foundation::RunLoopThread loader("share image load");
    loader.sync([&] {
      net::Request request;
      request.url = url;
      net::Session::shared()->dataTask(std::move(request),
                                       [&reply](const net::Result& done) { reply.set_value(done); });
    });
    result.wait();
  }
  const net::Result done = result.get();
  // An error page is not the image.
  if (!done.ok() || !done.response.isSuccessStatus()) return std::nullopt;
  return done.body;
}

// The image's bytes, else the file at its local path, else what its address serves.
SBaseShare::Data imageData(const SBaseShare::Data& data, const std::optional<std::string>& localPath,
                           const std::optional<std::string>& url) {
  if (nonEmpty(data)) return data;
  if (nonEmpty(localPath)) return foundation::readFile(*localPath);
  if (nonEmpty(url)) return loadSynchronously(*url);
  return std::nullopt;
}

}  // namespace

SBaseShare::SBaseShare() = default;

SBaseShare::~SBaseShare() = default;

std::uint64_t SBaseShare::social() const {
  std::lock_guard lock(mutex_);
  return social_;
}

std::uint64_t SBaseShare::toSocial() const {
  std::lock_guard lock(mutex_);
  return toSocial_;
}

Value SBaseShare::params() const {
  std::lock_guard lock(mutex_);
  return params_;
}

SBaseShare::Contents SBaseShare::contents() const {
  std::lock_guard lock(mutex_);
  return contents_;
}

std::optional<std::string> SBaseShare::shareTitle() const { return contents().title; }
std::optional<std::string> SBaseShare::shareText() const { return contents().text; }
std::optional<std::string> SBaseShare::shareDescription() const { return contents().description; }
SBaseShare::Data SBaseShare::shareImageData() const { return contents().imageData; }
std::optional<std::string> SBaseShare::shareImageURL() const { return contents().imageURL; }
std::optional<std::string> SBaseShare::shareImageLocalPath() const { return contents().imageLocalPath; }
SBaseShare::Data SBaseShare::shareThumbImageData() const { return contents().thumbImageData; }
std::optional<std::string> SBaseShare::shareThumbImageURL() const { return contents().thumbImageURL; }
std::optional<std::string> SBaseShare::shareThumbImageLocalPath() const { return contents().thumbImageLocalPath; }
std::optional<std::string> SBaseShare::shareLinkURL() const { return contents().linkURL; }
std::optional<std::string> SBaseShare::shareExtend() const { return contents().extend; }
bool SBaseShare::hasText() const { return contents().hasText; }
bool SBaseShare::hasImage() const { return contents().hasImage; }
bool SBaseShare::hasThumbImage() const { return contents().hasThumbImage; }
bool SBaseShare::hasLinkURL() const { return contents().hasLinkURL; }

bool SBaseShare::initWithSocial(std::uint64_t social, const Value& params) {
  std::lock_guard lock(mutex_);
  social_ = social;
  params_ = params;
  return true;
}

void SBaseShare::doShareWithContentsToSocial(const Value& contents, std::uint64_t toSocial) {
  Contents fields;
  fields.title = textOf(contents, "title");
  fields.text = textOf(contents, "text");
  fields.description = textOf(contents, "description");
  fields.imageData = dataOf(contents, "image_data");
  fields.imageURL = textOf(contents, "image_url");
  fields.imageLocalPath = textOf(contents, "image_local_path");
  fields.thumbImageData = dataOf(contents, "thumb_image_data");
  fields.thumbImageURL = textOf(contents, "thumb_image_url");
  fields.thumbImageLocalPath = textOf(contents, "thumb_image_local_path");
  fields.linkURL = textOf(contents, "link_url");
  fields.extend = textOf(contents, "extend");
  fields.hasText = nonEmpty(fields.text);
  fields.hasImage = nonEmpty(fields.imageData) || nonEmpty(fields.imageLocalPath) || nonEmpty(fields.imageURL);
  fields.hasThumbImage =
      nonEmpty(fields.thumbImageData) || nonEmpty(fields.thumbImageLocalPath) || nonEmpty(fields.thumbImageURL);
  fields.hasLinkURL = nonEmpty(fields.linkURL);

  std::lock_guard lock(mutex_);
  contents_ = std::move(fields);
  toSocial_ = toSocial;
}

bool SBaseShare::isValidContents() const {
  auto fields = contents();
  return fields.hasText || fields.hasImage || fields.hasLinkURL;
}

void SBaseShare::doShareSuccess(const Value& result) {
  callbackWithCode(0, result);
  clean();
}

void SBaseShare::doShareFailure(const std::shared_ptr<SError>& error) {
  callbackWithCode(1, error ? error->getPropertys() : Value::object());
  clean();
}

void SBaseShare::callbackWithCode(std::int64_t code, const Value& params) {
  Value result = params.is_object() ? params : Value::object();
  {
    std::lock_guard lock(mutex_);
    result["social_id"] = social_;
    result["socialId"] = social_;
    result["toSocialId"] = toSocial_;
    if (contents_.extend) result["extend"] = *contents_.extend;
  }
  if (SDataCenter::getInstance()->debugEnabled()) result["debug"] = "1";
  if (auto module = SModuleManager::getInstance()->getModule(kShareModuleTag)) module->callbackWithAction(code, result);
}

void SBaseShare::clean() {
  std::lock_guard lock(mutex_);
  contents_ = Contents{};
}

SBaseShare::Data SBaseShare::getShareImageData() const {
  auto fields = contents();
  if (!fields.hasImage) return std::nullopt;
  return imageData(fields.imageData, fields.imageLocalPath, fields.imageURL);
}

SBaseShare::Data SBaseShare::getShareImageData(std::int64_t maxSizeOfKb) const {
  return compressImageData(getShareImageData(), maxSizeOfKb);
}

SBaseShare::Data SBaseShare::getShareThumbImageData() const {
  auto fields = contents();
  if (fields.hasThumbImage) return imageData(fields.thumbImageData, fields.thumbImageLocalPath, fields.thumbImageURL);
  if (fields.hasImage) return getShareImageData(32);
  return std::nullopt;
}

SBaseShare::Data SBaseShare::getShareThumbImageData(std::int64_t maxSizeOfKb) const {
  return compressImageData(getShareThumbImageData(), maxSizeOfKb);
}

SBaseShare::Data SBaseShare::compressImageData(const Data& data, std::int64_t maxSizeOfKb) const {
  const std::int64_t limit = maxSizeOfKb * 1024;
  auto fits = [limit](const Data& bytes) { return static_cast<std::int64_t>(bytes ? bytes->size() : 0) <= limit; };
  if (fits(data)) return data;

  auto image = data ? ui::Image::fromData(*data) : nullptr;
  double width = image ? image->size().width : 0;
  double height = image ? image->size().height : 0;
  Data png;
  while (width != 0 || height != 0) {
    width -= width * kShrinkStep;
    height -= height * kShrinkStep;
    if (width <= 0 || height <= 0) width = height = 0;
    png.reset();
    if (width > 0) {
      // Every step draws the decoded image afresh, so no step blurs the last one's result.
      auto drawn = image->drawnAtSize({width, height});
      std::string bytes = drawn->pngData();
      if (!bytes.empty()) png = std::move(bytes);
      // A bitmap of one pixel is the smallest there is: when even its PNG is too long (a limit
      // of no bytes), the sides would shrink toward zero for ever without drawing anything
      // smaller.
      if (!fits(png) && drawn->pixelWidth() == 1 && drawn->pixelHeight() == 1) return std::nullopt;
    }
    if (fits(png)) break;
  }
  return png;
}

void SBaseShare::applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string&,
                                                               const std::string&, const Value&) {}

void SBaseShare::applicationOpenURLOptions(ui::Application&, const std::string&, const Value&) {}
