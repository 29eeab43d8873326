#pragma once
// Images from the network into views: the bytes come through a net::Session, are decoded on
// the main thread and set into the image view (or a button's image for a state) there. Each
// view has at most one load: asking again for a view drops its earlier load, whose image and
// completion then never arrive (a reused table cell shows its new row's picture, not a late
// one of the row before). The loader holds views weakly; a view that goes away gets nothing.
// A failed load leaves the view as it is (with its placeholder, when one was given).
// Call it on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "net/Session.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace net {

class ImageLoader {
 public:
  // The image, or nullptr and why (a transport failure, ReplyError::BadStatus or NotImage).
  using Completion = std::function<void(const std::shared_ptr<ui::Image>& image, const std::error_code& error)>;

  // The process's loader, on the shared session.
  static std::shared_ptr<ImageLoader> shared();
  explicit ImageLoader(std::shared_ptr<Session> session);
  ~ImageLoader();  // drops the loads still under way
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // Shows placeholder (when given) at once, then the image loaded from url; completion runs
  // after the image is set, or on failure.
  void setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                std::shared_ptr<const ui::Image> placeholder = nullptr, Completion completion = nullptr);
  // The same for a button's background image of a state.
  void setBackgroundImage(const std::shared_ptr<ui::Button>& button, unsigned state, const std::string& url,
                          std::shared_ptr<const ui::Image> placeholder = nullptr, Completion completion = nullptr);
  // Drops the view's load, if any.
  void cancel(const ui::View& view);
  // Loads for the view without setting anything: the completion alone hears the outcome.
  void load(const std::shared_ptr<ui::View>& view, const std::string& url, Completion completion);

  // Loads under way (tests wait for none).
  std::size_t pendingCount() const { return loads_.size(); }

 private:
  using Apply = std::function<void(ui::View&, const std::shared_ptr<ui::Image>&)>;
  void start(const std::shared_ptr<ui::View>& view, const std::string& url, Apply apply, Completion completion);
  void finish(const ui::View* key, std::uint64_t ticket, std::weak_ptr<ui::View> weak, const Result& result,
              const Apply& apply, const Completion& completion);

  struct Load {
    std::uint64_t ticket;
    std::shared_ptr<Task> task;
  };
  std::shared_ptr<Session> session_;
  std::map<const ui::View*, Load> loads_;  // main thread only
  std::uint64_t nextTicket_ = 1;
};

}  // namespace net
