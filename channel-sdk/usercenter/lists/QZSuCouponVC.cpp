/*
 * Builds the voucher page in code: a 40-point strip of two tab buttons with an orange bar under
 * the chosen one, and a table view below it fed by a paged list. The list asks currentPath at
 * every load, so the chosen button decides the endpoint. btnClick switches the chosen button,
 * slides the bar and restarts the list from its first page. Creating the table view attaches the
 * list and starts the first load, which therefore happens when viewDidLoad first asks for the
 * table.
 */
#include "channel-sdk/usercenter/lists/QZSuCouponVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"
#include "channel-sdk/usercenter/lists/QZSuCouponCell.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuCouponVC);

namespace {
using QZListPager::kOrange;
constexpr double kStripHeight = 40;
constexpr double kLineHeight = 0.5;
constexpr double kLineAlpha = 0.5;
constexpr double kIndicatorHeight = 2;
constexpr double kTabTitleSize = 18;
constexpr double kRowHeight = 93;
// The panel's head above the page.
constexpr double kReservedHeight = 104;
}  // namespace

QZSuCouponVC::QZSuCouponVC() {
  // The path source captures `this` and is read at each load. The extra fields read the shared
  // user name each time the source is called.
  list_ = std::make_shared<QZPagedRows<QZSuCouponModel>>(
      [this] { return currentPath(); },
      [] { return foundation::Value{{"username", ShareVale::sharedInstance()->userName()}}; });
}

void QZSuCouponVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The strip is added first. tableView() also builds the strip if it is missing, because it needs
  // the strip's height for its own y.
  view()->addSubview(midView());
  view()->addSubview(tableView());
}

std::string QZSuCouponVC::currentPath() const {
  auto chosen = chooseBtn();
  // Tag 100 reads the usable list. Tag 101, or a chosen button that no longer exists, reads the
  // log.
  return chosen && chosen->tag() == kUsableTag ? QZApiConstants::kCoupons : QZApiConstants::kCouponsLog;
}

const std::shared_ptr<NetWorkManager>& QZSuCouponVC::netManager() {
  if (!netManager_) netManager_ = NetWorkManager::sharedInstance();
  return netManager_;
}

const std::shared_ptr<ui::View>& QZSuCouponVC::midView() {
  if (midView_) return midView_;
  // Geometry for a 40-point strip: the 0.5-point line sits at y 39.5, and the 2-point bar sits at
  // y 38 with a corner radius of 1.
  midView_ = std::make_shared<ui::View>(ui::Rect(0, 0, QZListPager::kPageWidth, kStripHeight));
  auto& strip = *midView_;

  auto line = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 0, 0));
  Extension::setY(*line, Extension::height(strip) - kLineHeight);
  Extension::setWidth(*line, Extension::width(strip));
  Extension::setHeight(*line, kLineHeight);
  line->setImage(BundleImage::named("QZ_line.png"));
  line->setAlpha(kLineAlpha);
  strip.addSubview(line);

  auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, 0, kIndicatorHeight));
  bar->setBackgroundColor(kOrange);
  bar->setCornerRadius(kIndicatorHeight / 2);
  bar->setClipsToBounds(true);
  Extension::setY(*bar, Extension::height(strip) - Extension::height(*bar));
  indicator_ = bar;

  // Button i takes tag 100 + i, half the strip's width, and x = i × half the width. The title is
  // sized to fit so that its width can size the bar. The disabled state is orange, so the chosen
  // tab shows orange and ignores taps.
  const char* titles[] = {"可用代金券", "全部记录"};
  for (int i = 0; i < 2; ++i) {
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, 0, 0));
    button->setTag(kUsableTag + i);
    Extension::setWidth(*button, Extension::width(strip) * 0.5);
    Extension::setHeight(*button, Extension::height(strip));
    Extension::setX(*button, Extension::width(*button) * i);
    Extension::setY(*button, 0);
    button->setTitle(std::string(titles[i]));
    button->titleLabel()->setFont(ui::Font::systemFont(kTabTitleSize, ui::FontWeight::Medium));
    button->titleLabel()->sizeToFit();
    button->setTitleColor(ui::Color::black());
    button->setTitleColor(kOrange, ui::ControlStateDisabled);
    // The action holds the controller weakly, so the buttons do not keep it alive.
    button->addAction(ui::ControlEventTouchUpInside, [weak = weakSelf<QZSuCouponVC>()](ui::Control& sender) {
      auto self = weak.lock();
      if (auto* tapped = dynamic_cast<ui::Button*>(&sender); self && tapped) self->btnClick(*tapped);
    });
    strip.addSubview(button);
    // The first tab starts out chosen, and the bar takes its title's width and is centred under
    // it.
    if (i == 0) {
      button->setEnabled(false);
      chooseBtn_ = button;
      Extension::setWidth(*bar, Extension::width(*button->titleLabel()));
      Extension::setCenterX(*bar, Extension::centerX(*button));
    }
  }
  // The bar is added last, so it draws over the line.
  strip.addSubview(bar);
  return midView_;
}

void QZSuCouponVC::moveIndicatorUnder(const ui::Button& button) {
  auto bar = indicator();
  if (!bar) return;
  // Width and centre are read before the animation starts, and the bar is held until it ends.
  ui::View::animate(kIndicatorDuration, [bar, width = Extension::width(*button.titleLabel()),
                                         centre = Extension::centerX(button)] {
    Extension::setWidth(*bar, width);
    Extension::setCenterX(*bar, centre);
  });
}

void QZSuCouponVC::btnClick(ui::Button& button) {
  auto chosen = chooseBtn();
  // Tapping the chosen tab does nothing.
  if (chosen.get() == &button) return;
  auto tapped = std::dynamic_pointer_cast<ui::Button>(button.shared_from_this());
  button.setEnabled(false);
  if (chosen) chosen->setEnabled(true);
  // The tab is stored before the restart, so the restarted load's currentPath already reads the
  // new tab's tag.
  chooseBtn_ = tapped;
  moveIndicatorUnder(button);
  // Always the new tab's first page: whatever the old tab still has on the way is dropped.
  list_->restartFromFirstPage();
}

const std::shared_ptr<ui::TableView>& QZSuCouponVC::tableView() {
  if (tableView_) return tableView_;
  const double strip = Extension::height(*midView());
  tableView_ = std::make_shared<ui::TableView>(
      ui::Rect(0, strip, QZListPager::kPageWidth, QZPagedList::listHeight(kReservedHeight + strip)));
  auto self = weakSelf<QZSuCouponVC>().lock();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setRowHeight(kRowHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  if (auto nib = ui::InterfaceFile::named(QZSuCouponCell::kIdentifier, URLEncode::getBundlePath()))
    tableView_->registerNib(nib, QZSuCouponCell::kIdentifier);
  // An empty no-more text. beginRefreshing runs only when the table is first made, because later
  // calls return the cached one.
  list_->attachTo(tableView_, "");
  list_->beginRefreshing();
  return tableView_;
}

int QZSuCouponVC::tableViewNumberOfRowsInSection(ui::TableView&, int) { return list_->rowCount(); }

std::shared_ptr<ui::TableViewCell> QZSuCouponVC::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(QZSuCouponCell::kIdentifier);
  // rowAt gives null for an index outside the rows, and setModel then leaves the cell unchanged.
  if (auto row = std::dynamic_pointer_cast<QZSuCouponCell>(cell)) row->setModel(list_->rowAt(indexPath.row));
  return cell;
}
