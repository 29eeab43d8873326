#include "net/ImageLoader.h"

namespace net {

std::shared_ptr<ImageLoader> ImageLoader::shared() {
  static const auto loader = std::make_shared<ImageLoader>(Session::shared());
  return loader;
}

ImageLoader::ImageLoader(std::shared_ptr<Session> session) : session_(std::move(session)) {}

ImageLoader::~ImageLoader() {
  for (auto& [key, load] : loads_) load.task->cancel();
}

void ImageLoader::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                           std::shared_ptr<const ui::Image> placeholder, Completion completion) {
  if (!view) return;
  if (placeholder) view->setImage(std::move(placeholder));
  start(view, url, [](ui::View& v, const std::shared_ptr<ui::Image>& image) {
    static_cast<ui::ImageView&>(v).setImage(image);
  }, std::move(completion));
}

void ImageLoader::setBackgroundImage(const std::shared_ptr<ui::Button>& button, unsigned state, const std::string& url,
                                     std::shared_ptr<const ui::Image> placeholder, Completion completion) {
  if (!button) return;
  if (placeholder) button->setBackgroundImage(std::move(placeholder), state);
  start(button, url, [state](ui::View& v, const std::shared_ptr<ui::Image>& image) {
    static_cast<ui::Button&>(v).setBackgroundImage(image, state);
  }, std::move(completion));
}

void ImageLoader::load(const std::shared_ptr<ui::View>& view, const std::string& url, Completion completion) {
  if (!view) return;
  start(view, url, nullptr, std::move(completion));
}

void ImageLoader::cancel(const ui::View& view) {
  auto it = loads_.find(&view);
  if (it == loads_.end()) return;
  it->second.task->cancel();
  loads_.erase(it);
}

void ImageLoader::start(const std::shared_ptr<ui::View>& view, const std::string& url, Apply apply,
                        Completion completion) {
  cancel(*view);
  const ui::View* key = view.get();
  const std::uint64_t ticket = nextTicket_++;
  std::weak_ptr<ui::View> weak = view;
  Request request;
  request.url = url;
  // The loader outlives its loads: it is the process's, or the test's that waits for them.
  auto task = session_->dataTask(
      std::move(request),
      [this, key, ticket, weak, apply = std::move(apply), completion = std::move(completion)](const Result& result) {
        finish(key, ticket, weak, result, apply, completion);
      },
      Delivery::Main);
  loads_[key] = Load{ticket, std::move(task)};
}

void ImageLoader::finish(const ui::View* key, std::uint64_t ticket, std::weak_ptr<ui::View> weak, const Result& result,
                         const Apply& apply, const Completion& completion) {
  auto it = loads_.find(key);
  // A newer load for the view (or a cancel) dropped this one.
  if (it == loads_.end() || it->second.ticket != ticket) return;
  loads_.erase(it);
  auto view = weak.lock();
  if (!view) return;
  std::error_code error = result.error;
  std::shared_ptr<ui::Image> image;
  if (!error && !result.response.isSuccessStatus()) error = make_error_code(ReplyError::BadStatus);
  if (!error) {
    image = ui::Image::fromData(result.body);
    if (!image) error = make_error_code(ReplyError::NotImage);
  }
  if (image && apply) apply(*view, image);
  if (completion) completion(image, error);
}

}  // namespace net
