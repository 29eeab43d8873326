/*
 * Runs the gift list. The constructor sets up a paged list for the card list endpoint. viewDidLoad
 * calls tableView(), which builds the table on first use and starts the first refresh. Each row
 * becomes a copy row or a claim row depending on whether its pack has a code. Claiming posts to
 * the receive endpoint and reloads on success. Copying puts the code on the pasteboard and shows
 * an alert a moment later.
 */
#include "channel-sdk/usercenter/lists/QZWelfareBaseVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/usercenter/lists/QZCopyGiftCell.h"
#include "channel-sdk/usercenter/lists/QZGetGiftCell.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Format.h"
#include "foundation/Pasteboard.h"
#include "foundation/ValueText.h"
#include "ui/AlertController.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZWelfareBaseVC);

namespace {
// The panel's head around the list, less the tab bar this page does not show.
constexpr double kReservedHeight = 104 - 60;
using QZListPager::kOrange;
}  // namespace

QZWelfareBaseVC::QZWelfareBaseVC() {
  // The username is read from ShareVale inside the callable, not when the list is constructed.
  list_ = std::make_shared<QZPagedRows<QZSuGiftModel>>(
      [] { return std::string(QZApiConstants::kCardList); },
      [] { return foundation::Value{{"username", ShareVale::sharedInstance()->userName()}}; });
}

void QZWelfareBaseVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // This first call to tableView() is what builds the table and starts loading.
  view()->addSubview(tableView());
}

const std::shared_ptr<NetWorkManager>& QZWelfareBaseVC::netManager() {
  // Takes the shared manager on first use and keeps it for later claims.
  if (!netManager_) netManager_ = NetWorkManager::sharedInstance();
  return netManager_;
}

const std::shared_ptr<ui::TableView>& QZWelfareBaseVC::tableView() {
  if (tableView_) return tableView_;
  // tableView_ is assigned before any setup, so a call back into tableView() during attach or
  // refresh returns this same table instead of building another. The table is the full page width
  // and the list height left after kReservedHeight.
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, QZListPager::kPageWidth, QZPagedList::listHeight(kReservedHeight)));
  auto self = weakSelf<QZWelfareBaseVC>().lock();
  // Data source and delegate are handed over as weak pointers, so the table does not hold this
  // controller.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  for (const char* identifier : {QZCopyGiftCell::kIdentifier, QZGetGiftCell::kIdentifier}) {
    if (auto nib = ui::InterfaceFile::named(identifier, URLEncode::getBundlePath())) tableView_->registerNib(nib, identifier);
  }
  // The end text is empty here.
  list_->attachTo(tableView_, "");
  list_->beginRefreshing();
  return tableView_;
}

// The section is ignored: every section reports the list's row count.
int QZWelfareBaseVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return list_->rowCount(); }

std::shared_ptr<ui::TableViewCell> QZWelfareBaseVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
  auto model = list_->rowAt(indexPath.row);
  // A pack with a code gets a copy row; a pack without one, or a missing model, gets a claim row.
  if (model && !model->code().empty()) {
    auto cell = tableView.dequeueReusableCell(QZCopyGiftCell::kIdentifier);
    if (auto row = std::dynamic_pointer_cast<QZCopyGiftCell>(cell)) {
      row->setModel(model);
      // The copy callback holds the model weakly; if the model is gone by the time the alert
      // shows, the instructions are empty.
      std::weak_ptr<QZSuGiftModel> weakModel = model;
      // Both row callbacks hold this controller weakly, so a row's callback does not keep it
      // alive.
      row->setCopyBlock([weak = weakSelf<QZWelfareBaseVC>(), weakModel](const std::string& code) {
        if (auto self = weak.lock()) self->copyCode(code, weakModel);
      });
    }
    return cell;
  }
  auto cell = tableView.dequeueReusableCell(QZGetGiftCell::kIdentifier);
  if (auto row = std::dynamic_pointer_cast<QZGetGiftCell>(cell)) {
    row->setModel(model);
    row->setGetCodeBlock([weak = weakSelf<QZWelfareBaseVC>(), model](ui::Button& button) {
      if (auto self = weak.lock()) self->getGiftCodeWithBtn(button, model);
    });
  }
  return cell;
}

std::optional<double> QZWelfareBaseVC::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto model = list_->rowAt(indexPath.row);
  // A missing model gives height 0.
  if (!model) return 0;
  // A pack with no code takes the claim-row height; one with a code takes the copy-row height.
  return model->code().empty() ? model->getCodeH() : model->copyH();
}

void QZWelfareBaseVC::getGiftCodeWithBtn(ui::Button& /*button*/, const std::shared_ptr<QZSuGiftModel>& model) {
  // A missing model sends an empty cardid.
  foundation::Value fields{{"username", ShareVale::sharedInstance()->userName()}, {"cardid", model ? model->ID() : ""}};
  netManager()->POST(
      QZApiConstants::baseURL() + QZApiConstants::kCardReceive, fields,
      [weak = weakSelf<QZWelfareBaseVC>()](const std::optional<foundation::Value>& reply) {
        auto self = weak.lock();
        // Nothing happens once the controller is gone or when there is no reply.
        if (!self || !reply) return;
        // Reply key "b", when present, is shown as a message over this page's view.
        if (auto message = foundation::optionalMemberText(*reply, "b")) BVOMessage::showMessage(message, self->view());
        // Only a value of 1 under "a" reloads the list from its first page.
        if (foundation::integerValue(foundation::member(*reply, "a")) == 1) self->loadNewData();
      },
      nullptr);
}

void QZWelfareBaseVC::copyCode(const std::string& code, const std::weak_ptr<QZSuGiftModel>& model) {
  // The code goes on the pasteboard at once; only the alert waits kCopyAlertDelay.
  foundation::Pasteboard::general()->setString(code);
  foundation::DispatchQueue::main()->after(kCopyAlertDelay, [weak = weakSelf<QZWelfareBaseVC>(), model] {
    auto self = weak.lock();
    if (!self) return;
    auto gift = model.lock();
    const std::string instructions = gift ? gift->instructions() : std::string();
    auto alert = std::make_shared<ui::AlertController>(
        "礼包码已复制", foundation::formatObjects("使用说明：%@", foundation::Value::array({instructions})));
    auto done = ui::AlertAction::make("知道了", ui::AlertActionStyle::Default);
    done->setTitleTextColor(kOrange);
    alert->addAction(done);
    // Presented animated from this controller, with a single dismiss action coloured kOrange.
    self->presentViewController(alert, true);
  });
}
