/*
 * Drives one paged list. It posts a form for page 1 or for the next page, reads the total_page and
 * now_page counters, replaces or appends rows, and keeps the table's refresh header and footer in
 * step. Each loadNewData bumps a generation, and replies carrying an older generation drop
 * themselves. firstTask_ and moreTask_ each hold at most one request, and the footer is kept from
 * firing while a first page loads. weak_from_this requires the list to be owned by a shared_ptr.
 */
#include "channel-sdk/usercenter/lists/QZPagedList.h"

#include <charconv>
#include <cmath>

#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "foundation/ValueText.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"

namespace {

// Space left for the bottom bar, 83 points with a home indicator, 44 without; portrait takes
// another 44 below.
constexpr double kBottomBarWithHomeIndicator = 83;
constexpr double kBottomBar = 44;
constexpr double kPortraitBar = 44;

// A text that is a number as a whole ("3", " 2 ", "-1", "4.0").
std::optional<double> numericText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text ("3a"), a leading '+', and infinite or NaN values are rejected.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

QZPagedList::QZPagedList(PathSource path, FieldSource extraFields)
    : path_(std::move(path)), extraFields_(std::move(extraFields)) {}

QZPagedList::~QZPagedList() {
  // Requests still in flight are cancelled; their callbacks also check the weak pointer.
  if (firstTask_) firstTask_->cancel();
  if (moreTask_) moreTask_->cancel();
}

// Example: an 812 x 375 portrait screen with a home indicator and 147 reserved gives 812 - 147 -
// 83 - 44 = 538. The same screen in landscape gives 375 - 147 - 83 = 145.
double QZPagedList::listHeight(double reserved) {
  const ui::Rect screen = ui::Screen::main()->bounds();
  const double bar = ScreenShape::hasHomeIndicator() ? kBottomBarWithHomeIndicator : kBottomBar;
  double height = screen.height() - reserved - bar;
  if (screen.height() > screen.width()) height -= kPortraitBar;
  return height;
}

const std::shared_ptr<net::FormClient>& QZPagedList::manager() {
  if (!manager_) {
    net::FormClient::Options options;
    options.acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/html"};
    // Replies are delivered on the main thread, where the table is touched.
    options.delivery = net::Delivery::Main;
    manager_ = std::make_shared<net::FormClient>(options);
  }
  return manager_;
}

void QZPagedList::attachTo(const std::shared_ptr<ui::TableView>& tableView, const std::string& noMoreText) {
  tableView_ = tableView;
  if (!tableView) return;
  std::weak_ptr<QZPagedList> weak = weak_from_this();
  // The header and footer capture the list weakly, so they do not keep it alive.
  auto header = std::make_shared<ui::RefreshHeader>([weak] {
    if (auto self = weak.lock()) self->loadNewData();
  });
  header->setAutomaticallyChangesAlpha(true);
  tableView->setRefreshHeader(header);
  auto footer = std::make_shared<ui::RefreshFooter>([weak] {
    if (auto self = weak.lock()) self->loadMoreData();
  });
  footer->setTriggerAutomaticallyRefreshPercent(0);
  footer->setTitle(noMoreText, ui::RefreshState::NoMoreData);
  // The footer stays hidden until a first page arrives.
  footer->setHidden(true);
  tableView->setRefreshFooter(footer);
}

void QZPagedList::beginRefreshing() {
  auto table = tableView();
  // Going through the header shows its spinner; the header's block then calls loadNewData.
  if (table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
  else loadNewData();
}

foundation::Value QZPagedList::fieldsForPage(std::uint64_t page) const {
  foundation::Value fields = foundation::Value::object();
  const std::string game = ShareVale::sharedInstance()->gameID();
  if (!game.empty()) fields["gid"] = game;
  // pagecode is 1-based, since loadNewData asks for page 1.
  fields["pagecode"] = page;
  if (extraFields_) {
    const foundation::Value extra = extraFields_();
    // Extra fields that are not an object are ignored.
    if (extra.is_object()) {
      for (const auto& [key, value] : extra.items()) {
        // A value the page does not have (no signed-in player) is left out of the form.
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) continue;
        fields[key] = value;
      }
    }
  }
  return fields;
}

std::shared_ptr<net::Task> QZPagedList::request(std::uint64_t page, bool firstPage) {
  // The generation at send time; any later loadNewData makes this reply stale.
  const std::uint64_t generation = generation_;
  std::weak_ptr<QZPagedList> weak = weak_from_this();
  const std::string url = QZApiConstants::baseURL() + (path_ ? path_() : std::string());
  return manager()->post(
      url, fieldsForPage(page),
      [weak, generation, firstPage](const foundation::Value& reply, const net::Response&) {
        auto self = weak.lock();
        if (!self) return;
        if (firstPage) self->takeFirstPage(generation, reply);
        else self->takeNextPage(generation, reply);
      },
      [weak, generation, firstPage](const std::error_code&, const net::Response*) {
        auto self = weak.lock();
        if (!self) return;
        if (firstPage) self->firstPageFailed(generation);
        else self->nextPageFailed(generation);
      });
}

void QZPagedList::loadNewData() {
  // The bump comes before the cancels, so callbacks of cancelled tasks are dropped.
  ++generation_;
  if (firstTask_) firstTask_->cancel();
  firstTask_.reset();
  if (moreTask_) {
    moreTask_->cancel();
    moreTask_.reset();
    // Ends the footer's spinner; its fires setting is then overridden just below.
    checkFooterState();
  }
  setFooterFires(false);
  firstTask_ = request(1, true);
}

void QZPagedList::restartFromFirstPage() {
  // If this load fails, the rows are cleared instead of kept; a successful first page resets the
  // flag.
  emptyOnFailure_ = true;
  auto table = tableView();
  auto header = table ? table->refreshHeader() : nullptr;
  // A header already refreshing would start nothing: the load starts here in any case.
  if (header && !header->isRefreshing()) header->beginRefreshing();
  else loadNewData();
}

void QZPagedList::loadMoreData() {
  // The footer does not fire while a first page loads; should it be asked anyway, it goes
  // back to what the counters say.
  if (firstTask_) {
    checkFooterState();
    return;
  }
  // Only one next-page request runs at a time; extra triggers are dropped.
  if (moreTask_) return;
  // The next page follows the server's now_page, not a local count.
  moreTask_ = request(currentPage_ + 1, false);
}

std::optional<std::uint64_t> QZPagedList::counterValue(const foundation::Value& reply, const char* key) {
  const foundation::Value& value = foundation::member(reply, key);
  std::optional<double> number;
  // A null counter counts as 0; booleans, arrays and objects give nothing, and the reply is then
  // handled as failed.
  if (value.is_null()) number = 0;
  else if (value.is_number()) number = value.get<double>();
  else if (value.is_string()) number = numericText(value.get<std::string>());
  if (!number) return std::nullopt;
  // Negative values clamp to 0, fractions are truncated ("2.7" gives 2), and values are capped at
  // 1e15.
  if (*number <= 0) return 0;
  return static_cast<std::uint64_t>(std::trunc(std::min(*number, 1e15)));
}

bool QZPagedList::takeCounters(const foundation::Value& reply) {
  if (!reply.is_object()) return false;
  const auto total = counterValue(reply, "total_page");
  const auto now = counterValue(reply, "now_page");
  // Both counters are written only when both could be read.
  if (!total || !now) return false;
  totalPage_ = *total;
  currentPage_ = *now;
  return true;
}

void QZPagedList::takeFirstPage(std::uint64_t generation, const foundation::Value& reply) {
  if (generation != generation_) return;
  // An unreadable reply takes the failure path, including clearing rows when emptyOnFailure_ is
  // set.
  if (!takeCounters(reply)) {
    firstPageFailed(generation);
    return;
  }
  // Reset before checkFooterState so that the footer may fire again.
  firstTask_.reset();
  emptyOnFailure_ = false;
  replaceRows(ReplyFields::list(reply, "lists"));
  // The hook runs after the rows are replaced and before the reload.
  if (firstPageHook_) firstPageHook_(reply);
  auto table = tableView();
  // Without a table, the counters and rows still update.
  if (!table) return;
  if (table->refreshHeader()) table->refreshHeader()->endRefreshing();
  if (table->refreshFooter()) table->refreshFooter()->setHidden(false);
  table->reloadData();
  checkFooterState();
}

void QZPagedList::firstPageFailed(std::uint64_t generation) {
  if (generation != generation_) return;
  firstTask_.reset();
  auto table = tableView();
  if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
  if (emptyOnFailure_) {
    // No rows of the old source under the new one.
    clearRows();
    // Zero counters make checkFooterState report no more data.
    currentPage_ = totalPage_ = 0;
    if (table) {
      if (table->refreshFooter()) table->refreshFooter()->setHidden(true);
      table->reloadData();
    }
  }
  // The footer may fire after a failure; its next trigger asks for currentPage_ + 1.
  setFooterFires(true);
}

void QZPagedList::takeNextPage(std::uint64_t generation, const foundation::Value& reply) {
  if (generation != generation_) return;
  if (!takeCounters(reply)) {
    nextPageFailed(generation);
    return;
  }
  moreTask_.reset();
  appendRows(ReplyFields::list(reply, "lists"));
  if (auto table = tableView()) table->reloadData();
  checkFooterState();
}

void QZPagedList::nextPageFailed(std::uint64_t generation) {
  if (generation != generation_) return;
  moreTask_.reset();
  auto table = tableView();
  // currentPage_ is untouched, so the next trigger asks for the same page again.
  if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
}

void QZPagedList::checkFooterState() {
  auto table = tableView();
  auto footer = table ? table->refreshFooter() : nullptr;
  if (!footer) return;
  setFooterFires(!firstTask_);
  // now_page 3 of 3, or 0 of 0, shows no more data; 1 of 3 ends the spinner, and the next trigger
  // asks for page 2.
  if (currentPage_ >= totalPage_) footer->endRefreshingWithNoMoreData();
  else footer->endRefreshing();
}

void QZPagedList::setFooterFires(bool fires) {
  auto table = tableView();
  if (table && table->refreshFooter()) table->refreshFooter()->setAutomaticallyRefresh(fires);
}
