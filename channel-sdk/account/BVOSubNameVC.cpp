#include "channel-sdk/account/BVOSubNameVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/account/BVOSubNameCell.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/BoxApp.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "foundation/Text.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, BVOSubNameVC);

namespace {
const ui::Color kBackgroundGrey(0.9607843137254902, 0.9607843137254902, 0.9607843137254902, 1);
constexpr double kNotchedMidLeft = 20;
constexpr double kRowHeight = 50;
constexpr double kCoverDim = 0.2;
}  // namespace

BVOSubNameVC::BVOSubNameVC() {
  onAction("addSubName", [this] { addSubName(); });
  onAction("loginOut", [this] { loginOut(); });
  onAction("goToBoxActivity", [this] { goToBoxActivity(); });
  onAction("goToFanli", [this] { goToFanli(); });
}

void BVOSubNameVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  const auto& found = outlets();
  if (!nameL()) setNameL(found.view<ui::Label>("nameL"));
  if (!tableView()) setTableView(found.view<ui::TableView>("tableView"));
  if (!addBtn()) setAddBtn(found.view<ui::Button>("addBtn"));
  if (!viewTop()) setViewTop(found.view("viewTop"));
  if (!viewMid()) setViewMid(found.view("viewMid"));
  if (!midLeft_) midLeft_ = found.constraint("midLeft");

  // The middle panel keeps clear of the rounded corner of a notched screen held sideways.
  if (midLeft_ && ScreenShape::isNotchedLandscape()) midLeft_->setConstant(kNotchedMidLeft);
  for (const auto& panel : {view(), viewTop(), viewMid()}) {
    if (panel) panel->setBackgroundColor(kBackgroundGrey);
  }
  if (auto button = addBtn()) {
    button->setCornerRadius(3);
    button->setClipsToBounds(true);
  }
  if (auto label = nameL()) label->setText(ShareVale::sharedInstance()->userName());
  if (auto table = tableView()) {
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setCornerRadius(5);
    table->setClipsToBounds(true);
    table->setTableFooterView(std::make_shared<ui::View>());
    table->setRowHeight(kRowHeight);
    if (auto nib = ui::InterfaceFile::named(kCellIdentifier, URLEncode::getBundlePath())) table->registerNib(nib, kCellIdentifier);
    auto self = std::dynamic_pointer_cast<BVOSubNameVC>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  }

  QZLoginAPI::getSubNameListWithUserName(
      ShareVale::sharedInstance()->userName(),
      [weak = weakSelf<BVOSubNameVC>()](const std::vector<std::shared_ptr<BVOSubNameModel>>& list) {
        if (auto self = weak.lock()) self->showList(list);
      },
      nullptr);
}

void BVOSubNameVC::showList(std::vector<std::shared_ptr<BVOSubNameModel>> list) {
  dataSource_ = std::move(list);
  if (dataSource_.size() == kMaxSubAccounts) {
    if (auto button = addBtn()) button->setHidden(true);
  }
  if (auto table = tableView()) table->reloadData();
}

int BVOSubNameVC::tableViewNumberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> BVOSubNameVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  auto row = std::dynamic_pointer_cast<BVOSubNameCell>(cell);
  if (!row) {
    // Without the bundle's row the list still shows its sub-accounts.
    row = std::make_shared<BVOSubNameCell>();
    row->setReuseIdentifier(kCellIdentifier);
    cell = row;
  }
  if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < dataSource_.size())
    row->setModel(dataSource_[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

void BVOSubNameVC::tableViewDidSelectRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath& indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
  auto delegate = this->delegate();
  if (!delegate) return;
  auto model = dataSource_[static_cast<std::size_t>(indexPath.row)];
  std::weak_ptr<BVOSubNameVCDelegate> weakDelegate = delegate;
  dismissViewController(true, [weakDelegate, model] {
    if (auto d = weakDelegate.lock()) d->didSelectedBVOSubNameVCTableViewWithResponse(model);
  });
}

void BVOSubNameVC::addSubName() {
  auto alert = std::make_shared<ui::AlertController>("添加新小号", "");
  alert->addTextFieldWithConfigurationHandler([](ui::TextField& field) { field.setPlaceholder("名称不能超过8个字符"); });
  alert->addAction(ui::AlertAction::make("取消", ui::AlertActionStyle::Destructive));
  std::weak_ptr<ui::AlertController> weakAlert = alert;
  alert->addAction(ui::AlertAction::make("确认", ui::AlertActionStyle::Default,
                                         [weak = weakSelf<BVOSubNameVC>(), weakAlert](ui::AlertAction&) {
    auto self = weak.lock();
    auto shown = weakAlert.lock();
    if (!self) return;
    self->view()->endEditing(true);
    const std::string name = shown && !shown->textFields().empty() ? shown->textFields()[0]->text() : std::string();
    const std::size_t length = foundation::utf16Length(name);
    if (length >= 1 && length <= kMaxNickNameLength) self->addSubNameWithNickName(name);
    else BVOMessage::showMessage(std::string("请输入有效字符"));
  }));
  presentViewController(alert, true);
}

void BVOSubNameVC::addSubNameWithNickName(const std::string& nickName) {
  hud_.showOver(view(), kCoverDim);
  auto weak = weakSelf<BVOSubNameVC>();
  QZLoginAPI::addSubNameWithNickName(
      nickName,
      [weak](const std::vector<std::shared_ptr<BVOSubNameModel>>& list) {
        if (auto self = weak.lock()) {
          self->hideHud();
          self->showList(list);
        }
      },
      [weak](const std::optional<std::string>& refusal) {
        auto self = weak.lock();
        if (!self) return;
        self->hideHud();
        if (refusal) BVOMessage::showMessage("小号" + *refusal);
      });
}

void BVOSubNameVC::hideHud() { hud_.hide(); }

void BVOSubNameVC::loginOut() {
  std::weak_ptr<BVOSubNameVCDelegate> weakDelegate = delegate_;
  dismissViewController(true, [weakDelegate] {
    if (auto d = weakDelegate.lock()) d->BVOSubNameVCLoginOut();
  });
}

void BVOSubNameVC::goToBoxActivity() { openBox(QZApiConstants::kBoxActivity); }

void BVOSubNameVC::goToFanli() { openBox(QZApiConstants::kBoxFanli); }

void BVOSubNameVC::openBox(const std::string& linkName) { BoxApp::open(linkName); }
