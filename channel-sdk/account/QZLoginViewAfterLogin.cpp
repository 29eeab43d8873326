/*
 * Runs the steps after a successful login: a real-name prompt when the reply's rz is "1", then the
 * login notice, then the sub-account screen from the storyboard kStoryboard in the bundle path.
 * The notice replies carry the login attempt number and are dropped once another login has started
 * or the user went back. loginData_, set when the notice is fetched, travels with the chosen
 * sub-account to the delegate once the form has slid away. goToGameWithResponse ends the login
 * with the account itself instead.
 */
#include "channel-sdk/account/QZLoginView.h"

#include "channel-sdk/account/BVORealNameView.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "ui/AlertController.h"
#include "ui/InterfaceFile.h"

namespace {

constexpr const char* kStoryboard = "QZUserShow";
constexpr double kSlideDistance = 600;
constexpr double kSlideDuration = 0.6;

// Looked up anew on each call; callers check the result, so a missing file skips the screen it
// would have made.
std::shared_ptr<const ui::InterfaceFile> storyboard() {
  return ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
}

}  // namespace

// --- after the login

void QZLoginView::initGameView(const std::shared_ptr<LoginResult>& response) {
  // A null response, or any rz other than "1" (for example "0"), skips the real-name prompt and
  // goes straight to the notice.
  if (response && response->rz() == "1") setUpRealNameViewWithResponse(response);
  else goNoticeViewWithResponse(response);
}

void QZLoginView::setUpRealNameViewWithResponse(const std::shared_ptr<LoginResult>& response) {
  auto alert = std::make_shared<ui::AlertController>("提示", "根据国家相关规定，需要用户进行实名认证");
  alert->setTitleStyle({ui::Font::systemFont(18), ui::Color::black()});
  alert->setMessageStyle({ui::Font::systemFont(15), ui::Color::darkGray()});
  // The action holds the form weakly, so a tap after the form is gone adds no real-name view.
  auto weak = weakSelf<QZLoginView>();
  auto ok = ui::AlertAction::make("确定", ui::AlertActionStyle::Default, [weak, response](ui::AlertAction&) {
    auto self = weak.lock();
    if (!self) return;
    auto form = ::BVORealNameView::realNameView();
    if (!form) return;
    // The tag lets initSubNameVC find and remove this view once the sub-account screen is up.
    form->setTag(kRealNameTag);
    form->setReponse(response);
    // The real-name view reports back through BVORealNameView below, which moves on to the notice.
    form->setDelegate(std::static_pointer_cast<BVORealNameDelegate>(self));
    self->addSubview(form);
  });
  ok->setTitleTextColor(ui::Color::orange());
  alert->addAction(ok);
  // With no screen found above the form, no alert is presented and no later step starts from here.
  if (auto presenter = viewController()) presenter->presentViewController(alert, true);
}

void QZLoginView::BVORealNameView(::BVORealNameView& /*view*/, const std::shared_ptr<LoginResult>& response) {
  goNoticeViewWithResponse(response);
}

std::shared_ptr<ui::ViewController> QZLoginView::viewController() const {
  // Starts at the superview, not the form, and asks each view's next responder; the first
  // controller found is returned as a shared pointer.
  for (auto v = superview(); v; v = v->superview()) {
    if (auto* controller = dynamic_cast<ui::ViewController*>(v->nextResponder())) return controller->shared_from_this();
  }
  return nullptr;
}

void QZLoginView::goNoticeViewWithResponse(const std::shared_ptr<LoginResult>& response) {
  // Kept before the request so the sub-account choice later hands this reply to the delegate.
  loginData_ = response;
  hud_.showOver(shared_from_this(), kNoticeDim);
  // Captured so a notice reply for a login the user left, or one replaced by a newer login,
  // changes nothing.
  const std::uint64_t attempt = loginAttempt_;
  auto weak = weakSelf<QZLoginView>();
  QZLoginAPI::GetNoticeWithSuccess(
      [weak, attempt](const std::shared_ptr<GetNotice>& notice) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->hud_.hide();
        auto vale = ShareVale::sharedInstance();
        // A notice seen before is shown again only when it asks to be; one with nothing to say never.
        // Ids compare by value, an empty one too; before any notice was shown none is seen.
        const auto shownId = vale->textIfSet(ShareVale::Text::NoticeId);
        // With no stored id the notice counts as new. Example: stored id "7", notice id "7",
        // status "0": skipped; status "1": shown again.
        const bool seen = notice && shownId && notice->noticeId() == *shownId;
        if (!notice || notice->contentIsNull() || (notice->status() != "1" && seen)) {
          self->initSubNameVC();
          return;
        }
        auto screen = std::dynamic_pointer_cast<QZNoticeVC>(
            storyboard() ? storyboard()->instantiateViewController("QZNoticeVC") : nullptr);
        auto parent = self->superview();
        auto presenter = self->viewController();
        // If any of the screen, parent or presenter is missing, the login moves on without
        // recording the notice id, so it still counts as unseen next time.
        if (!screen || !parent || !presenter) {
          self->initSubNameVC();
          return;
        }
        // Recorded only once the notice is really going to be shown.
        vale->setNoticeId(notice->noticeId());
        // Hidden rather than removed, so BVOSubNameVCLoginOut or accountNotKept can show the form
        // again.
        self->setHidden(true);
        parent->addSubview(screen->view());
        if (auto text = screen->textView()) text->setText(notice->content());
        presenter->addChildViewController(screen);
        // Takes the notice off both the view tree and the controller tree before the sub-account
        // step; the form is held weakly.
        screen->setNoticeHiddenBlock([weak](const std::shared_ptr<QZNoticeVC>& shown) {
          shown->view()->removeFromSuperview();
          shown->removeFromParentViewController();
          if (auto form = weak.lock()) form->initSubNameVC();
        });
      },
      [weak, attempt](const std::string& /*message*/, const std::string& /*code*/) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->hud_.hide();
        self->initSubNameVC();
      });
}

void QZLoginView::initSubNameVC() {
  auto file = storyboard();
  // A missing file or a scene of another class gives null; then nothing is presented, but
  // real-name views are still removed below.
  auto screen = std::dynamic_pointer_cast<BVOSubNameVC>(file ? file->instantiateViewController("BVOSubNameVC") : nullptr);
  if (screen) {
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    screen->setDelegate(std::static_pointer_cast<BVOSubNameVCDelegate>(weakSelf<QZLoginView>().lock()));
    if (auto presenter = viewController()) presenter->presentViewController(screen, true);
  }
  // Iterates over a copy because removeFromSuperview changes the subview list.
  for (const auto& sub : std::vector(subviews())) {
    if (sub->tag() == kRealNameTag) sub->removeFromSuperview();
  }
}

// Springs the form down by kSlideDistance over kSlideDuration; done runs when the animation ends,
// whatever its finished flag, provided the form still exists.
void QZLoginView::slideAwayThen(std::function<void()> done) {
  auto weak = weakSelf<QZLoginView>();
  ui::View::animateWithSpring(
      kSlideDuration, 0, 0.75, 0, ui::AnimationCurveEaseIn,
      [weak] {
        if (auto self = weak.lock()) self->setTransform(ui::Transform::translation(0, kSlideDistance));
      },
      [weak, done = std::move(done)](bool) {
        if (weak.lock()) done();
      });
}

void QZLoginView::didSelectedBVOSubNameVCTableViewWithResponse(const std::shared_ptr<BVOSubNameModel>& response) {
  if (!response) return;
  // The sub-account name must be stored before the game hears of the login; if the defaults refuse
  // it, the login ends as a failure instead.
  if (!ShareVale::sharedInstance()->setSubUserName(response->username())) return accountNotKept();
  auto weak = weakSelf<QZLoginView>();
  // The delegate gets the sub-account's time, name and sign together with the account's reply kept
  // in loginData_.
  slideAwayThen([weak, response] {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate())
      d->qzLoginViewLoginSuccessLogintime(response->login_time(), response->username(), response->sign(), self->loginData_);
    if (auto indicator = self->dp()) indicator->dismiss();
  });
}

void QZLoginView::goToGameWithResponse(const std::shared_ptr<LoginResult>& response) {
  if (!response) return;
  auto weak = weakSelf<QZLoginView>();
  slideAwayThen([weak, response] {
    auto self = weak.lock();
    if (!self) return;
    self->hud_.hide();
    if (auto d = self->delegate())
      d->qzLoginViewLoginSuccessLogintime(response->sinceTime(), response->userName(), response->sign(), response);
    if (auto indicator = self->dp()) indicator->dismiss();
  });
}

// The sub-account screen's logout shows the hidden form again in the login style and resets
// ShareVale's login style to 0, which postLogin had set to 1.
void QZLoginView::BVOSubNameVCLoginOut() {
  setHidden(false);
  setUsingStyle(Login);
  ShareVale::sharedInstance()->setLoginStyle(0);
}
