/*
 * Fills the panel's home page from two posts made with one lazily built form client. The home
 * index reply, kept in data_, drives the labels, avatar, rebate fold and real-name button. Only
 * after that reply arrives with "a" equal to 1 are the three newest messages fetched into msgData_
 * for the built-in table. The buttons lead to web pages, the messages list and the box app through
 * small forwarding methods. The real-name form is laid over the top window on a dimmed cover until
 * its delegate callback removes both.
 */
#include "channel-sdk/usercenter/panel/QZSuHomeVC.h"

#include "channel-sdk/account/BVORealNameView.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/BoxApp.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/LabelHeight.h"
#include "channel-sdk/ui-kit/QZImageTitleSpacing.h"
#include "channel-sdk/usercenter/panel/QZSuHomeCell.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "net/ImageLoader.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/Screen.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuHomeVC);

namespace {

constexpr const char* kAvatarPlaceholder = "QZ_Helper_UserIcon.png";
// The home page asks for only three messages; the full list is paged in QZSuHomeMsgVC.
constexpr const char* kNewestMessages = "3";
constexpr const char* kMessageTitle = "消息详情";
constexpr const char* kActivityTitle = "专属活动";
// The table sits 37 points down in the bottom view, and its 120-point height holds three rows of
// 40, so scrolling is switched off.
const ui::Rect kMessageTableFrame(0, 37, 300, 120);
constexpr double kMessageRowHeight = 40;

}  // namespace

QZSuHomeVC::QZSuHomeVC() {
  // The sender arrives as a control; a sender that is not a button casts to null, and checkFanli
  // then does nothing.
  onAction("checkFanli:", [this](ui::Control& sender) {
    checkFanli(std::dynamic_pointer_cast<ui::Button>(sender.shared_from_this()));
  });
  onAction("doRzBtnClick", [this] { doRzBtnClick(); });
  onAction("goToGoldStore", [this] { goToGoldStore(); });
  onAction("goToFanli", [this] { goToFanli(); });
  onAction("getGoldCoin", [this] { getGoldCoin(); });
  onAction("goToActivityVC", [this] { goToActivityVC(); });
  onAction("goToUserVC", [this] { goToUserVC(); });
  onAction("doMore", [this] { doMore(); });
  onAction("changeUser", [this] { changeUser(); });
}

QZSuHomeVC::~QZSuHomeVC() {
  // A zero token means viewDidLoad never registered the observer, so there is nothing to remove.
  if (rzObserver_) foundation::NotificationCenter::defaultCenter().removeObserver(rzObserver_);
}

const std::shared_ptr<net::FormClient>& QZSuHomeVC::manager() {
  // Built on first use and kept, so the home index and the messages requests share one client; it
  // also accepts JSON sent as text/html or javascript.
  if (!manager_) {
    net::FormClient::Options options;
    options.acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/html"};
    manager_ = std::make_shared<net::FormClient>(options);
  }
  return manager_;
}

void QZSuHomeVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Registered before loadData so an identity check finished in a panel web page updates this
  // page; the weak capture lets the page go away before the observer is removed.
  rzObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
      QZSuWebVC::kRzNotification, nullptr, [weak = weakSelf<QZSuHomeVC>()](const foundation::Notification&) {
        if (auto self = weak.lock()) self->RzUpdated();
      });
  loadData();
  // Either button may be missing from the storyboard; each one present gets its picture to the
  // right of the title, five points apart.
  for (auto button : {checkBtn(), moreBtn()}) {
    if (button) QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(*button, QZImageTitleSpacing::ImageRight, 5);
  }
  // The round buttons of the middle row carry their picture above the title.
  for (const char* name : {"gridGoToGoldStore", "gridGoToFanli", "gridGetGoldCoin", "gridGoToUserVC"}) {
    if (auto button = outlets().view<ui::Button>(name)) {
      QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(*button, QZImageTitleSpacing::ImageTop, 6);
    }
  }
  // Calling tableView() builds the message table here; if the bottom view is missing, the table is
  // first built later, when the messages reply calls tableView().
  if (auto bottom = bottomView()) bottom->addSubview(tableView());
}

const std::shared_ptr<ui::TableView>& QZSuHomeVC::tableView() {
  if (!tableView_) {
    tableView_ = std::make_shared<ui::TableView>(kMessageTableFrame, ui::TableViewStyle::Plain);
    tableView_->setRowHeight(kMessageRowHeight);
    tableView_->setScrollEnabled(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The page is its own data source and delegate, so this must run only while the page is owned
    // by a shared pointer.
    auto self = std::dynamic_pointer_cast<QZSuHomeVC>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    if (auto nib = ui::InterfaceFile::named(QZSuHomeCell::kIdentifier, URLEncode::getBundlePath())) {
      tableView_->registerNib(nib, QZSuHomeCell::kIdentifier);
    }
  }
  return tableView_;
}

void QZSuHomeVC::loadData() {
  auto share = ShareVale::sharedInstance();
  foundation::Value fields = {{"username", share->userName()}, {"gid", share->gameID()}};
  manager()->post(
      QZApiConstants::baseURL() + QZApiConstants::kHomeIndex, fields,
      [weak = weakSelf<QZSuHomeVC>()](const foundation::Value& reply, const net::Response&) {
        auto self = weak.lock();
        // A page that is gone, or any reply whose "a" is not 1, drops the reply: data_ keeps its
        // previous value and no messages are fetched.
        if (!self || foundation::integerValue(foundation::member(reply, "a")) != 1) return;
        // data_ is kept because goToActivityVC later reads the activity address from its "post"
        // object.
        self->data_ = ReplyFields::object(reply, "c");
        self->initUIWithData(self->data_);
        self->loadMsgData();
      },
      [](const std::error_code& error, const net::Response*) {
        foundation::log("error = {}", error.message());
      });
}

void QZSuHomeVC::initUIWithData(const foundation::Value& d) {
  using foundation::Value;
  const auto& u = ReplyFields::object(d, "uinfo");
  if (auto label = nameL()) label->setText(foundation::formatObjects("玩家:%@", Value::array({foundation::member(u, "nicename")})));
  const std::string avatar = ReplyFields::text(u, "avatar");
  // The avatar is fetched only when the reply holds a non-empty string; otherwise the button keeps
  // its current image.
  if (auto button = userBtn(); button && foundation::member(u, "avatar").is_string() && !avatar.empty()) {
    auto& app = ui::Application::shared();
    // The network indicator is switched on here and switched off in the completion, whether or not
    // the load worked.
    app.setNetworkActivityIndicatorVisible(true);
    net::ImageLoader::shared()->setBackgroundImage(
        button, ui::ControlStateNormal, avatar, BundleImage::named(URLEncode::getImagePath(kAvatarPlaceholder)),
        [weak = weakSelf<QZSuHomeVC>()](const std::shared_ptr<ui::Image>&, const std::error_code& error) {
          ui::Application::shared().setNetworkActivityIndicatorVisible(false);
          auto self = weak.lock();
          // Only a failure sets the bundled placeholder again explicitly; on success the button is
          // left as the loader left it.
          if (!self || !error) return;
          if (auto button = self->userBtn()) {
            button->setBackgroundImage(BundleImage::named(URLEncode::getImagePath(kAvatarPlaceholder)),
                                       ui::ControlStateNormal);
          }
        });
  }
  if (auto label = ptbL()) label->setText(foundation::formatObjects("平台币:%@个", Value::array({foundation::member(u, "money")})));
  if (auto label = djqL()) label->setText(foundation::formatObjects("代金券:%@元", Value::array({foundation::member(u, "djq")})));
  // The real-name button is enabled only while the shared state does not read as verified.
  if (auto button = rzBtn()) button->setEnabled(!foundation::boolValue(ShareVale::sharedInstance()->isRz()));
  if (auto label = activityL()) label->setText(ReplyFields::text(ReplyFields::object(d, "post"), "t_desc"));
  const std::string fanli = ReplyFields::text(ReplyFields::object(d, "ginfo"), "fanli");
  if (auto label = fanliL()) label->setText(fanli);
  // The rebate text is measured at 270 points wide in a 13-point system font, and that height
  // decides whether the text folds.
  realHeight_ = static_cast<float>(
      LabelHeight::getLabelHeightByWidth(kRebateTextWidth, fanli, ui::Font::systemFont(kRebateFontSize)));
  // Folding starts at the folded height itself: a 47-point text gets the unfold button, a 46-point
  // text does not.
  const bool folds = realHeight_ >= kFoldedRebateHeight;
  if (auto button = checkBtn()) button->setHidden(!folds);
  // Short text shrinks every height by the unused space. For example, a 30-point text leaves 17
  // points, so the rebate row becomes 30, the middle section 143 and the content 580.
  if (!folds) {
    const float spare = kFoldedRebateHeight - realHeight_;
    if (auto c = fanH()) c->setConstant(realHeight_);
    if (auto c = midViewH()) c->setConstant(kMiddleHeight - spare);
    setContentHeight(kContentHeight - spare);
  } else {
    // Long text starts folded at 47 points with the full middle and content heights; checkFanli
    // unfolds it.
    if (auto c = fanH()) c->setConstant(kFoldedRebateHeight);
    if (auto c = midViewH()) c->setConstant(kMiddleHeight);
    setContentHeight(kContentHeight);
  }
}

void QZSuHomeVC::setContentHeight(double height) {
  if (auto scroll = scrollView()) scroll->setContentSize({0, height});
}

void QZSuHomeVC::checkFanli(const std::shared_ptr<ui::Button>& button) {
  if (!button) return;
  // Selected means unfolded, so this branch folds the text back to the heights initUIWithData set
  // for long text.
  if (button->isSelected()) {
    if (auto c = fanH()) c->setConstant(kFoldedRebateHeight);
    if (auto c = midViewH()) c->setConstant(kMiddleHeight);
    setContentHeight(kContentHeight);
  } else {
    // Unfolding adds the text's overflow to every height. For example, a realHeight_ of 80 adds
    // 33, giving 80, 193 and 630.
    const double extra = realHeight_ - kFoldedRebateHeight;
    if (auto c = fanH()) c->setConstant(realHeight_);
    if (auto c = midViewH()) c->setConstant(extra + kMiddleHeight);
    setContentHeight(extra + kContentHeight);
  }
  // The toggle comes last so the branch above reads the state from before the tap.
  button->setSelected(!button->isSelected());
}

void QZSuHomeVC::loadMsgData() {
  // Unlike loadData, this request does not send the player's name.
  foundation::Value fields = {{"gid", ShareVale::sharedInstance()->gameID()}, {"num", kNewestMessages}};
  manager()->post(
      QZApiConstants::baseURL() + QZApiConstants::kNewsList, fields,
      [weak = weakSelf<QZSuHomeVC>()](const foundation::Value& reply, const net::Response&) {
        auto self = weak.lock();
        if (!self) return;
        // Entries that are not objects are skipped, and the new rows replace msgData_ whole even
        // when none were read; a failed request leaves the last messages on screen.
        std::vector<std::shared_ptr<QZSuHomeMsgModel>> rows;
        for (const auto& item : ReplyFields::list(reply, "lists")) {
          if (item.is_object()) rows.push_back(QZSuHomeMsgModel::modelWithDictionary(item));
        }
        self->msgData_ = std::move(rows);
        self->tableView()->reloadData();
      },
      [](const std::error_code&, const net::Response*) {});
}

int QZSuHomeVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(msgData_.size()); }

std::shared_ptr<ui::TableViewCell> QZSuHomeVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(QZSuHomeCell::kIdentifier);
  auto row = std::dynamic_pointer_cast<QZSuHomeCell>(cell);
  // A row outside msgData_ gets the cell without a model.
  if (row && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < msgData_.size()) {
    row->setModel(msgData_[static_cast<std::size_t>(indexPath.row)]);
  }
  return cell;
}

void QZSuHomeVC::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  // Out-of-range taps are ignored; a tapped message opens in the panel's web page under the fixed
  // message title.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= msgData_.size()) return;
  loadWebVcWithUrl(msgData_[static_cast<std::size_t>(indexPath.row)]->url(), kMessageTitle);
}

void QZSuHomeVC::goToActivityVC() {
  // Reads the activity address from the last accepted home index reply; until one arrives, data_
  // is an empty object.
  loadWebVcWithUrl(ReplyFields::text(ReplyFields::object(data_, "post"), "url"), kActivityTitle);
}

void QZSuHomeVC::goToUserVC() {
  // The user center address gets the URLEncode web-view arguments appended, like the other channel
  // pages.
  loadWebVcWithUrl(QZApiConstants::userCenterURL() + URLEncode::getWebViewURLArgument(), "");
}

void QZSuHomeVC::doMore() { loadMsgVC(); }
void QZSuHomeVC::goToGoldStore() { goToBoxWithKey(QZApiConstants::kBoxGoldStore); }
void QZSuHomeVC::goToFanli() { goToBoxWithKey(QZApiConstants::kBoxFanli); }
void QZSuHomeVC::getGoldCoin() { goToBoxWithKey(QZApiConstants::kBoxScoreMission); }

void QZSuHomeVC::changeUser() {
  // Logout is left to whoever set loginOutBlock_; without one, the button does nothing.
  if (loginOutBlock_) loginOutBlock_();
}

void QZSuHomeVC::goToBoxWithKey(const std::string& key) { BoxApp::open(key); }

void QZSuHomeVC::loadWebVcWithUrl(const std::string& url, const std::string& name) {
  QZSubPage::openWebPage(*this, url, name);
}

void QZSuHomeVC::loadMsgVC() {
  auto board = storyboard();
  // A page not loaded from a storyboard falls back to the bundle's QZSuspendVC file to find the
  // list scene.
  if (!board) board = ui::InterfaceFile::named("QZSuspendVC", URLEncode::getBundlePath());
  auto page = board ? std::dynamic_pointer_cast<QZSuHomeMsgVC>(board->instantiateViewController("QZSuHomeMsgVC")) : nullptr;
  if (!page) {
    foundation::log("QZSuHomeVC: the storyboard has no messages list");
    return;
  }
  // The slide-out block lets the list close itself from its own back button.
  page->setRemoveBlock(QZSubPage::slideOutBlock());
  QZSubPage::presentOverPanel(*this, page);
}

const std::shared_ptr<ui::View>& QZSuHomeVC::coverView() {
  if (!coverView_) {
    // The cover spans the main screen with a 0.2 black tint; it is built once and reused each time
    // the form opens.
    coverView_ = std::make_shared<ui::View>(ui::Screen::main()->bounds());
    coverView_->setBackgroundColor(ui::Color::black(0.2));
  }
  return coverView_;
}

const std::shared_ptr<::BVORealNameView>& QZSuHomeVC::rzView() {
  if (!rzView_) rzView_ = ::BVORealNameView::realNameView();
  return rzView_;
}

void QZSuHomeVC::doRzBtnClick() {
  auto form = rzView();
  auto cover = coverView();
  auto top = BVOWindowManager::topWindow();
  // Without a form or a top window, nothing is shown.
  if (!form || !top) return;
  const ui::Rect screen = ui::Screen::main()->bounds();
  // The frame is reset on each opening so the cover fits the screen as it is at that moment.
  cover->setFrame(screen);
  form->setCenter({screen.width() / 2, screen.height() / 2});
  form->setReponse(nullptr);
  // This page receives the form's result in BVORealNameView below.
  form->setDelegate(std::dynamic_pointer_cast<QZSuHomeVC>(shared_from_this()));
  cover->addSubview(form);
  top->addSubview(cover);
}

void QZSuHomeVC::BVORealNameView(::BVORealNameView&, const std::shared_ptr<LoginResult>&) {
  // The button is hidden whenever the shared state reads as a non-zero integer; the form and cover
  // are then taken off the window so the next opening can add them again.
  if (auto button = rzBtn()) button->setHidden(foundation::integerValue(ShareVale::sharedInstance()->isRz()) != 0);
  if (rzView_) rzView_->removeFromSuperview();
  if (coverView_) coverView_->removeFromSuperview();
}

void QZSuHomeVC::RzUpdated() {
  // Reached through the notification QZSuWebVC posts when the channel's own page reports a
  // finished identity check; the state is stored as "1" and the button is disabled at once,
  // without a new home index request.
  ShareVale::sharedInstance()->setIsRz("1");
  if (auto button = rzBtn()) button->setEnabled(false);
}
