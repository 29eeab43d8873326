#include "publisher-sdk/SRequestCacheManager.h"

#include <algorithm>
#include <tuple>

#include "foundation/Coding.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Singleton.h"
#include "foundation/UserDefaults.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SHttpEntityBase.h"
#include "publisher-sdk/SHttpUtils.h"

namespace {

// Where earlier versions kept the whole persisted queue.
constexpr const char* kStoredQueueKey = "SRequestCache";
constexpr const char* kJournalName = "SRequestCache.journal";

foundation::Singleton<SRequestCacheManager>& holder() {
  static foundation::Singleton<SRequestCacheManager> h;
  return h;
}

bool isReachable(const std::shared_ptr<net::Reachability>& monitor) {
  return monitor->currentStatus() != net::Reachability::NotReachable;
}

}  // namespace

// The requests a pass of the temporary queue covers: those queued when it started.
struct SRequestCacheManager::TempPass {
  std::vector<std::shared_ptr<SRequest>> requests;
  std::size_t next = 0;
};

std::shared_ptr<SRequestCacheManager> SRequestCacheManager::getInstance() {
  return holder().get([] { return std::make_shared<SRequestCacheManager>(); });
}

void SRequestCacheManager::resetInstanceForTests() { holder().reset(); }

SRequestCacheManager::SRequestCacheManager() = default;

SRequestCacheManager::~SRequestCacheManager() {
  if (observer_) foundation::NotificationCenter::defaultCenter().removeObserver(observer_);
  if (hostReachability_) hostReachability_->stopNotifier();
  if (internetReachability_) internetReachability_->stopNotifier();
}

// Reports come on whatever thread posts them, and one may still be running when the manager
// goes: the observer holds the manager weakly, and strongly for the length of one report. It is
// added once there is a monitor to hear (a weak reference needs the manager fully made), which
// changes nothing: the reports of other monitors are ignored anyway.
void SRequestCacheManager::observeReachability() {
  std::weak_ptr<SRequestCacheManager> weak = weak_from_this();
  std::call_once(observing_, [&] {
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        net::Reachability::changedNotification, nullptr, [weak](const foundation::Notification& notification) {
          if (auto self = weak.lock()) self->reachabilityChanged(notification);
        });
  });
}

void SRequestCacheManager::setup() {
  observeReachability();
  reloadRequestCaches();
  std::shared_ptr<net::Reachability> newHost;
  std::shared_ptr<net::Reachability> newInternet;
  {
    std::lock_guard lock(mutex_);
    if (!hostReachability_) {
      hostReachability_ = net::Reachability::forHost(foundation::Settings::text("ReachabilityHost"));
      newHost = hostReachability_;
    }
    if (!internetReachability_) {
      internetReachability_ = net::Reachability::forInternetConnection();
      newInternet = internetReachability_;
    }
  }
  if (newHost) newHost->startNotifier();
  if (newInternet) newInternet->startNotifier();
}

// The host monitor reports once: it decides whether the network is up and stops. The internet
// monitor then keeps reporting. The first connection sends both queues; every later change from
// unreachable to reachable sends the temporary queue again, so statistics that failed after the
// first connection are not left behind. The persisted queue goes once per run, one record at a
// time, whatever the network does meanwhile. Reports of other monitors are ignored.
void SRequestCacheManager::reachabilityChanged(const foundation::Notification& notification) {
  auto host = hostReachability();
  auto internet = internetReachability();
  if (host && notification.object == host.get()) {
    bool connected = isReachable(host);
    networkIsConnected_ = connected;
    host->stopNotifier();
    if (connected) sendOnConnection();
  } else if (internet && notification.object == internet.get()) {
    bool connected = isReachable(internet);
    bool wasConnected = networkIsConnected_.exchange(connected);
    if (connected && !wasConnected) sendOnConnection();
  }
}

void SRequestCacheManager::sendOnConnection() {
  sendTempRequest();
  if (!cacheQueueSent_.exchange(true)) sendCacheRequest();
}

void SRequestCacheManager::sendBothQueues() {
  sendTempRequest();
  sendCacheRequest();
}

void SRequestCacheManager::addTempRequest(const std::shared_ptr<SRequest>& request) {
  if (!request) return;
  bool wasQueued;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find(tempRequestCaches_.begin(), tempRequestCaches_.end(), request);
    wasQueued = found != tempRequestCaches_.end();
    if (wasQueued) tempRequestCaches_.erase(found);
    tempRequestCaches_.push_back(request);
  }
  if (wasQueued) request->cancelAndCleanCallback();
}

void SRequestCacheManager::removeTempRequest(const std::shared_ptr<SRequest>& request) {
  if (!request) return;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find(tempRequestCaches_.begin(), tempRequestCaches_.end(), request);
    if (found == tempRequestCaches_.end()) return;
    tempRequestCaches_.erase(found);
  }
  request->cancelAndCleanCallback();
}

void SRequestCacheManager::takeOutTempRequest(const std::shared_ptr<SRequest>& request) {
  std::lock_guard lock(mutex_);
  auto found = std::find(tempRequestCaches_.begin(), tempRequestCaches_.end(), request);
  if (found != tempRequestCaches_.end()) tempRequestCaches_.erase(found);
}

// A record that the stored queue has no room for is not queued, and the record it was to
// replace stays: the queue in memory never holds what a restart would not find.
void SRequestCacheManager::addRequestCache(const std::shared_ptr<SRequestCache>& record) {
  if (!record) return;
  std::lock_guard store(storeMutex_);
  foundation::RecordJournal::Change change;
  bool inStep;
  bool requestedBefore;
  std::optional<TakenOut> replaced;
  {
    std::lock_guard lock(mutex_);
    requestedBefore = record->requested();
    record->setRequested(true);
    replaced = takeOutIdentifier(record->identifier(), change);
    enqueue(requestCaches_.end(), {record, std::nullopt});
    change.added.push_back(record->dictionaryValue());
    inStep = storedInStep_;
  }
  if (storeChange(change, inStep)) return;
  foundation::log("SRequestCacheManager: the record {} cannot be stored; it is not queued", record->identifier());
  // The queue changes only under storeMutex_: it is as this left it.
  std::lock_guard lock(mutex_);
  takeOutRecord(std::prev(requestCaches_.end()));
  record->setRequested(requestedBefore);
  if (!replaced) return;
  enqueue(replaced->next, {replaced->record, storedInStep_ ? replaced->slot : std::nullopt});
}

void SRequestCacheManager::removeRequestCache(const std::shared_ptr<SRequestCache>& record) {
  if (record) removeRequestCacheByIdentifier(record->identifier());
}

void SRequestCacheManager::removeRequestCacheByIdentifier(const std::optional<std::string>& identifier) {
  if (!identifier) return;
  std::lock_guard store(storeMutex_);
  foundation::RecordJournal::Change change;
  bool inStep;
  {
    std::lock_guard lock(mutex_);
    takeOutIdentifier(*identifier, change);
    inStep = storedInStep_;
  }
  storeChange(change, inStep);
}

void SRequestCacheManager::reloadRequestCaches() {
  std::lock_guard store(storeMutex_);
  auto journal = storedQueue();
  moveQueueFromDefaults(*journal);
  Queue records;
  foundation::RecordJournal::Change unusable;
  for (auto& entry : journal->entries()) {
    if (auto record = SRequestCache::requestWithDictionary(entry.record)) {
      records.push_back({std::move(record), entry.slot});
    } else {
      unusable.removed.push_back(entry.slot);
    }
  }
  if (!unusable.removed.empty()) journal->apply(unusable);
  std::lock_guard lock(mutex_);
  setQueue(std::move(records));
  storedInStep_ = true;
}

// The journal is opened once, on first use, beside the defaults file of this run.
std::shared_ptr<foundation::RecordJournal> SRequestCacheManager::storedQueue() {
  if (!journal_) {
    journal_ = foundation::RecordJournal::open(foundation::UserDefaults::standard()->file().parent_path() / kJournalName);
  }
  return journal_;
}

// A queue that an earlier version left in the defaults moves into the journal in one change,
// marked with the digest of what moved; then the key goes. When the app stops in between, the
// next load finds the same key with the same digest and only removes it: no record is lost or
// moved (and sent) twice. The key stays while the journal could not be written.
void SRequestCacheManager::moveQueueFromDefaults(foundation::RecordJournal& journal) {
  auto defaults = foundation::UserDefaults::standard();
  if (!defaults->hasKey(kStoredQueueKey)) return;
  foundation::Value stored = defaults->objectForKey(kStoredQueueKey);
  std::string mark = "defaults " + foundation::md5Hex(stored.dump(-1, ' ', false, foundation::Value::error_handler_t::replace));
  if (journal.mark() != mark) {
    foundation::RecordJournal::Change change;
    change.mark = mark;
    if (stored.is_array()) {
      // Records that could not be written back in their stored form stay behind.
      for (const auto& dictionary : stored) {
        if (auto record = SRequestCache::requestWithDictionary(dictionary)) change.added.push_back(record->dictionaryValue());
      }
    }
    if (journal.apply(change).refused) return;  // the defaults keep it
  }
  if (journal.saved()) removeQueueFromDefaults();
}

// What is stored now is the journal's queue, wherever an earlier version kept one.
void SRequestCacheManager::removeQueueFromDefaults() {
  auto defaults = foundation::UserDefaults::standard();
  if (!defaults->hasKey(kStoredQueueKey)) return;
  defaults->removeObjectForKey(kStoredQueueKey);
  defaults->synchronize();
}

// The queue changes only through these three, which keep the count of identifiers and where
// the next record to send and the record in flight are. Called under mutex_.
void SRequestCacheManager::setQueue(Queue queue) {
  requestCaches_ = std::move(queue);
  queuedIdentifiers_.clear();
  for (const auto& queued : requestCaches_) {
    if (queued.record) ++queuedIdentifiers_[queued.record->identifier()];
  }
  unsent_ = requestCaches_.begin();
  inFlight_ = requestCaches_.end();
}

void SRequestCacheManager::enqueue(Queue::iterator before, Queued entry) {
  ++queuedIdentifiers_[entry.record->identifier()];
  // A record not yet sent may go back where it was, before records known to be sent.
  const bool unsent = !entry.record->requested();
  requestCaches_.insert(before, std::move(entry));
  if (unsent) unsent_ = requestCaches_.begin();
}

std::pair<std::optional<SRequestCacheManager::Slot>, SRequestCacheManager::Queue::iterator>
SRequestCacheManager::takeOutRecord(Queue::iterator at) {
  std::optional<Slot> slot = storedInStep_ ? at->slot : std::nullopt;
  auto counted = queuedIdentifiers_.find(at->record->identifier());
  if (counted != queuedIdentifiers_.end() && --counted->second == 0) queuedIdentifiers_.erase(counted);
  if (inFlight_ == at) inFlight_ = requestCaches_.end();
  const bool nextToSend = unsent_ == at;
  auto next = requestCaches_.erase(at);
  if (nextToSend) unsent_ = next;
  return {slot, next};
}

// Takes the record with this identifier, if any, out of the queue, its slot into change.
// Called under mutex_.
std::optional<SRequestCacheManager::TakenOut> SRequestCacheManager::takeOutIdentifier(
    const std::string& identifier, foundation::RecordJournal::Change& change) {
  if (!queuedIdentifiers_.contains(identifier)) return std::nullopt;
  auto found = std::find_if(requestCaches_.begin(), requestCaches_.end(),
                            [&](const auto& stored) { return stored.record->identifier() == identifier; });
  if (found == requestCaches_.end()) return std::nullopt;
  TakenOut taken{{}, found->record, std::nullopt};
  std::tie(taken.slot, taken.next) = takeOutRecord(found);
  if (taken.slot) change.removed.push_back(*taken.slot);
  return taken;
}

// Stores one change of the persisted queue (the records it adds being the last ones of the
// queue); when the stored queue is not in step with the one in memory, the whole queue is
// stored instead. False when the journal refused it: the stored queue is as it was. Called
// under storeMutex_.
bool SRequestCacheManager::storeChange(const foundation::RecordJournal::Change& change, bool inStep) {
  if (!inStep) return storeWholeQueue();
  if (change.removed.empty() && change.replaced.empty() && change.added.empty()) return true;
  auto applied = storedQueue()->apply(change);
  if (applied.refused) return false;
  std::lock_guard lock(mutex_);
  if (applied.added.size() != change.added.size()) {
    storedInStep_ = false;
    return true;
  }
  // The records the change added are the last ones of the queue.
  auto queued = requestCaches_.end();
  for (auto slot = applied.added.rbegin(); slot != applied.added.rend(); ++slot) (--queued)->slot = *slot;
  return true;
}

// False when the journal refused the queue: it still holds the queue stored before, and the
// next change tries again. Called under storeMutex_.
bool SRequestCacheManager::storeWholeQueue() {
  std::vector<foundation::Value> stored;
  {
    std::lock_guard lock(mutex_);
    stored.reserve(requestCaches_.size());
    for (const auto& queued : requestCaches_) stored.push_back(queued.record->dictionaryValue());
  }
  if (stored.empty()) {
    clearStoredQueue();
    return true;
  }
  auto applied = storedQueue()->rewrite(stored);
  if (applied.refused) {
    std::lock_guard lock(mutex_);
    storedInStep_ = false;
    return false;
  }
  if (applied.stored) removeQueueFromDefaults();
  std::lock_guard lock(mutex_);
  auto slot = applied.added.begin();
  for (auto& queued : requestCaches_) queued.slot = slot != applied.added.end() ? std::optional(*slot++) : std::nullopt;
  storedInStep_ = true;
  return true;
}

// Called under storeMutex_.
void SRequestCacheManager::clearStoredQueue() {
  storedQueue()->rewrite({});
  removeQueueFromDefaults();
  std::lock_guard lock(mutex_);
  for (auto& queued : requestCaches_) queued.slot.reset();
  storedInStep_ = requestCaches_.empty();
}

void SRequestCacheManager::sendTempRequest() {
  auto pass = std::make_shared<TempPass>();
  {
    std::lock_guard lock(mutex_);
    if (tempRequestCaches_.empty()) return;
    // Two passes at once would send the same requests twice: the later one waits its turn.
    if (tempPassRunning_) {
      tempPassWanted_ = true;
      return;
    }
    tempPassRunning_ = true;
    pass->requests = tempRequestCaches_;
  }
  sendNextTempRequest(pass);
}

void SRequestCacheManager::sendNextTempRequest(const std::shared_ptr<TempPass>& pass) {
  std::shared_ptr<SRequest> queued;
  bool another = false;
  {
    std::lock_guard lock(mutex_);
    // Requests taken out of the queue since the pass began are skipped.
    while (!queued && pass->next < pass->requests.size()) {
      auto candidate = pass->requests[pass->next++];
      if (std::find(tempRequestCaches_.begin(), tempRequestCaches_.end(), candidate) != tempRequestCaches_.end()) {
        queued = candidate;
      }
    }
    if (!queued) {
      tempPassRunning_ = false;
      another = std::exchange(tempPassWanted_, false);
    }
  }
  if (!queued) {
    if (another) sendTempRequest();
    return;
  }

  // The queued request leaves the queue before its callback runs, so a callback that queues
  // it again leaves it waiting for the next pass.
  // The new request stands in for the queued one from its report on: it takes over the queued
  // request's own callbacks, not this pass's, so a callback that queues it again leaves nothing
  // of this pass in the queue (a later pass would otherwise end this one a second time, and the
  // callbacks would nest one level deeper with each failed resend).
  std::weak_ptr<SRequestCacheManager> weak = weak_from_this();
  auto standIn = [queued](const std::shared_ptr<SRequest>& request) {
    request->setSuccess(queued->success());
    request->setFailure(queued->failure());
  };
  auto onReply = [weak, queued, pass, standIn](const std::shared_ptr<SRequest>& request,
                                               const foundation::Value& reply) {
    auto self = weak.lock();
    if (self) self->takeOutTempRequest(queued);
    standIn(request);
    if (auto success = queued->success()) success(request, reply);
    if (self) self->sendNextTempRequest(pass);
  };
  auto onFailure = [weak, queued, pass, standIn](const std::shared_ptr<SRequest>& request,
                                                 const std::shared_ptr<SError>& error) {
    auto self = weak.lock();
    if (self) self->takeOutTempRequest(queued);
    standIn(request);
    if (auto failure = queued->failure()) failure(request, error);
    if (self) self->sendNextTempRequest(pass);
  };
  try {
    SHttpUtils::requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(queued->method(), queued->url(),
                                                                           queued->params(), onReply, onFailure, false);
  } catch (...) {
    std::lock_guard lock(mutex_);
    tempPassRunning_ = false;
    throw;
  }
}

void SRequestCacheManager::sendCacheRequest() {
  {
    // While a record waits for its reply the queue is busy: that reply sends the next one.
    std::lock_guard lock(mutex_);
    if (cacheRecordInFlight_) return;
  }
  sendNextCacheRequest();
}

void SRequestCacheManager::sendNextCacheRequest() {
  std::shared_ptr<SRequestCache> record;
  {
    std::lock_guard lock(mutex_);
    unsent_ = std::find_if(unsent_, requestCaches_.end(), [](const auto& stored) { return !stored.record->requested(); });
    cacheRecordInFlight_ = unsent_ != requestCaches_.end();
    if (!cacheRecordInFlight_) return;
    inFlight_ = unsent_++;
    record = inFlight_->record;
    record->setRequested(true);
  }
  std::weak_ptr<SRequestCacheManager> weak = weak_from_this();
  try {
    SHttpUtils::requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(
        record->method(), record->url(), record->params(),
        [weak, record](const std::shared_ptr<SRequest>&, const foundation::Value& reply) {
          bool accepted = SHttpEntityBase(reply).success();
          if (auto self = weak.lock()) self->finishCacheRequest(record, accepted ? Outcome::Accepted : Outcome::Refused);
        },
        [weak, record](const std::shared_ptr<SRequest>&, const std::shared_ptr<SError>&) {
          if (auto self = weak.lock()) self->finishCacheRequest(record, Outcome::Failed);
        },
        false);
  } catch (...) {
    std::lock_guard lock(mutex_);
    cacheRecordInFlight_ = false;
    throw;
  }
}

// Accepted records go; refused ones stay as they are; failed ones count the failure and go at
// the limit. Then the change is stored and the next record is sent.
void SRequestCacheManager::finishCacheRequest(const std::shared_ptr<SRequestCache>& record, Outcome outcome) {
  {
    std::lock_guard store(storeMutex_);
    foundation::RecordJournal::Change change;
    bool inStep;
    {
      std::lock_guard lock(mutex_);
      bool remove = outcome == Outcome::Accepted;
      if (outcome == Outcome::Failed) {
        record->setRetryTimes(record->retryTimes() + 1);
        remove = record->retryTimes() >= maxRetryTimes_.load();
      }
      // The record is where it was sent from, unless the queue was set or loaded anew since;
      // only a queue set whole can hold it twice (its identifier then counts twice too).
      std::vector<Queue::iterator> places;
      auto counted = queuedIdentifiers_.find(record->identifier());
      if (inFlight_ != requestCaches_.end() && inFlight_->record == record && counted != queuedIdentifiers_.end() &&
          counted->second == 1) {
        places.push_back(inFlight_);
      } else {
        for (auto at = requestCaches_.begin(); at != requestCaches_.end(); ++at) {
          if (at->record == record) places.push_back(at);
        }
      }
      // From the back, as the change lists them.
      for (auto at = places.rbegin(); at != places.rend(); ++at) {
        if (remove) {
          auto slot = takeOutRecord(*at).first;
          if (slot) change.removed.push_back(*slot);
        } else if (outcome == Outcome::Failed && storedInStep_ && (*at)->slot) {
          change.replaced.push_back({*(*at)->slot, record->dictionaryValue()});
        }
      }
      inFlight_ = requestCaches_.end();
      inStep = storedInStep_;
    }
    storeChange(change, inStep);
  }
  sendNextCacheRequest();
}

void SRequestCacheManager::updateRequestCaches() {
  std::lock_guard store(storeMutex_);
  storeWholeQueue();
}

void SRequestCacheManager::clear() {
  std::lock_guard store(storeMutex_);
  clearStoredQueue();
}

void SRequestCacheManager::resendAllRequest() {
  if (!networkIsConnected()) return;
  reloadRequestCaches();
  sendBothQueues();
}

void SRequestCacheManager::resendAllTempRequest() {
  if (networkIsConnected()) sendTempRequest();
}

void SRequestCacheManager::resendAllCacheRequest() {
  if (!networkIsConnected()) return;
  reloadRequestCaches();
  sendCacheRequest();
}

std::shared_ptr<net::Reachability> SRequestCacheManager::hostReachability() const {
  std::lock_guard lock(mutex_);
  return hostReachability_;
}

void SRequestCacheManager::setHostReachability(std::shared_ptr<net::Reachability> monitor) {
  observeReachability();
  std::lock_guard lock(mutex_);
  hostReachability_ = std::move(monitor);
}

std::shared_ptr<net::Reachability> SRequestCacheManager::internetReachability() const {
  std::lock_guard lock(mutex_);
  return internetReachability_;
}

void SRequestCacheManager::setInternetReachability(std::shared_ptr<net::Reachability> monitor) {
  observeReachability();
  std::lock_guard lock(mutex_);
  internetReachability_ = std::move(monitor);
}

std::vector<std::shared_ptr<SRequestCache>> SRequestCacheManager::requestCaches() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<SRequestCache>> records;
  records.reserve(requestCaches_.size());
  for (const auto& queued : requestCaches_) records.push_back(queued.record);
  return records;
}

void SRequestCacheManager::setRequestCaches(std::vector<std::shared_ptr<SRequestCache>> records) {
  std::lock_guard store(storeMutex_);
  Queue queue;
  for (auto& record : records) queue.push_back({std::move(record), std::nullopt});
  std::lock_guard lock(mutex_);
  setQueue(std::move(queue));
  // Stored as it is only by the next change, which then stores it whole.
  storedInStep_ = false;
}

std::vector<std::shared_ptr<SRequest>> SRequestCacheManager::tempRequestCaches() const {
  std::lock_guard lock(mutex_);
  return tempRequestCaches_;
}

void SRequestCacheManager::setTempRequestCaches(std::vector<std::shared_ptr<SRequest>> requests) {
  std::lock_guard lock(mutex_);
  tempRequestCaches_ = std::move(requests);
}
