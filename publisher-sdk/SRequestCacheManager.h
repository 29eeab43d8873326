#pragma once
// The two resend queues of publisher API requests whose sending failed: a temporary queue in
// memory (statistics requests, filled from the main and the page's script thread) and a queue of
// persisted records, each with its count of failed sends. Two reachability monitors, one for a
// public host and one for the internet connection, say when to send them again.
//
// The persisted queue lives in a journal beside the user defaults ("SRequestCache.journal"), in
// the records' dictionary form: each change of the queue appends what changed, so its cost does
// not grow with the queue. Earlier versions kept the whole queue under the defaults key
// "SRequestCache"; a queue found there is moved into the journal when the queue is loaded.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/RecordJournal.h"
#include "net/Reachability.h"
#include "publisher-sdk/SRequest.h"
#include "publisher-sdk/SRequestCache.h"

class SRequestCacheManager : public std::enable_shared_from_this<SRequestCacheManager> {
 public:
  static std::shared_ptr<SRequestCacheManager> getInstance();
  // Tests only: drop the manager so the next getInstance makes a new one.
  static void resetInstanceForTests();

  // init: five tries per record, empty queues. It listens to every monitor's reports from the
  // moment it has a monitor (setup or a setter).
  SRequestCacheManager();
  // Stops listening and stops both monitors.
  ~SRequestCacheManager();

  // Loads the persisted queue and creates and starts the monitors that are missing.
  void setup();
  // A monitor's report (see the rules in the .cpp).
  void reachabilityChanged(const foundation::Notification& notification);

  // Queues a failed request (after taking it out, when already queued); null is ignored.
  void addTempRequest(const std::shared_ptr<SRequest>& request);
  // When queued: cancels it, drops its callbacks and takes it out.
  void removeTempRequest(const std::shared_ptr<SRequest>& request);
  // Stores a record in place of one with the same identifier; it is not sent in this run.
  void addRequestCache(const std::shared_ptr<SRequestCache>& record);
  void removeRequestCache(const std::shared_ptr<SRequestCache>& record);
  void removeRequestCacheByIdentifier(const std::optional<std::string>& identifier);
  // Rebuilds the persisted queue from its stored form.
  void reloadRequestCaches();
  // One pass over the temporary queue: each request then in it, oldest first, one at a time.
  void sendTempRequest();
  // Sends the persisted records not yet sent in this run, one at a time: while one waits for its
  // reply, this does nothing (that reply sends the next).
  void sendCacheRequest();
  // Stores the whole persisted queue again (an empty one as nothing stored).
  void updateRequestCaches();
  // Removes the stored queue; the queue in memory stays.
  void clear();
  // When connected: reload and send both queues / the temporary one / the persisted one.
  void resendAllRequest();
  void resendAllTempRequest();
  void resendAllCacheRequest();

  bool networkIsConnected() const { return networkIsConnected_.load(); }
  void setNetworkIsConnected(bool connected) { networkIsConnected_.store(connected); }
  std::uint64_t maxRetryTimes() const { return maxRetryTimes_.load(); }
  void setMaxRetryTimes(std::uint64_t times) { maxRetryTimes_.store(times); }
  std::shared_ptr<net::Reachability> hostReachability() const;
  void setHostReachability(std::shared_ptr<net::Reachability> monitor);
  std::shared_ptr<net::Reachability> internetReachability() const;
  void setInternetReachability(std::shared_ptr<net::Reachability> monitor);
  std::vector<std::shared_ptr<SRequestCache>> requestCaches() const;
  void setRequestCaches(std::vector<std::shared_ptr<SRequestCache>> records);
  std::vector<std::shared_ptr<SRequest>> tempRequestCaches() const;
  void setTempRequestCaches(std::vector<std::shared_ptr<SRequest>> requests);

 private:
  struct TempPass;
  void sendNextTempRequest(const std::shared_ptr<TempPass>& pass);
  void takeOutTempRequest(const std::shared_ptr<SRequest>& request);
  enum class Outcome { Accepted, Refused, Failed };
  void finishCacheRequest(const std::shared_ptr<SRequestCache>& record, Outcome outcome);
  void sendNextCacheRequest();
  void sendBothQueues();
  void sendOnConnection();
  void observeReachability();
  using Slot = foundation::RecordJournal::Slot;
  // A persisted record and, while the journal holds the queue in step, its slot there.
  struct Queued {
    std::shared_ptr<SRequestCache> record;
    std::optional<Slot> slot;
  };
  using Queue = std::list<Queued>;
  std::shared_ptr<foundation::RecordJournal> storedQueue();
  void moveQueueFromDefaults(foundation::RecordJournal& journal);
  void removeQueueFromDefaults();
  void setQueue(Queue queue);
  void enqueue(Queue::iterator before, Queued entry);
  // Takes the record at the iterator out of the queue: its slot, when the journal holds the
  // queue in step, and where the next record is.
  std::pair<std::optional<Slot>, Queue::iterator> takeOutRecord(Queue::iterator at);
  struct TakenOut {
    Queue::iterator next;
    std::shared_ptr<SRequestCache> record;
    std::optional<Slot> slot;
  };
  std::optional<TakenOut> takeOutIdentifier(const std::string& identifier, foundation::RecordJournal::Change& change);
  bool storeChange(const foundation::RecordJournal::Change& change, bool inStep);
  bool storeWholeQueue();
  void clearStoredQueue();

  std::atomic<bool> networkIsConnected_ = false;
  std::atomic<std::uint64_t> maxRetryTimes_ = 5;
  std::once_flag observing_;
  foundation::NotificationCenter::Token observer_ = 0;

  // The queues and monitors are reached from the main and the page's script thread.
  mutable std::mutex mutex_;
  std::shared_ptr<net::Reachability> hostReachability_;
  std::shared_ptr<net::Reachability> internetReachability_;
  // The persisted queue. Draining takes records from anywhere in it (those kept stay in front),
  // so it is a list: taking one out never moves the rest.
  Queue requestCaches_;
  // How many records of requestCaches_ carry each identifier, so a record added under an
  // identifier the queue does not hold (the usual case) is not searched for through the whole
  // queue. A record's identifier is given when it is made and not changed while it is queued.
  std::unordered_map<std::string, std::size_t> queuedIdentifiers_;
  // Every record before this one has been sent in this run or was added in it (a record is
  // marked sent only here, and never unmarked while queued), so the next one to send is
  // looked for from here on: a drain looks at each record once, however many stay in front.
  Queue::iterator unsent_ = requestCaches_.end();
  // The record sent last, while it waits for its reply and is queued (else the end).
  Queue::iterator inFlight_ = requestCaches_.end();
  std::vector<std::shared_ptr<SRequest>> tempRequestCaches_;
  // Changes of the persisted queue are stored in the order they are made: each holds this from
  // the change in memory until it is written (before mutex_, and the temporary queue's users
  // never wait for a write).
  std::mutex storeMutex_;
  std::shared_ptr<foundation::RecordJournal> journal_;
  // While the stored queue is the one in memory (loaded, or written whole since): each queued
  // record knows its slot in the journal, so a change writes only what changed. Otherwise the
  // next change stores the whole queue.
  bool storedInStep_ = false;
  // A pass of the temporary queue is running; another one asked for meanwhile follows it.
  bool tempPassRunning_ = false;
  bool tempPassWanted_ = false;
  // A persisted record has been sent and its reply has not come yet.
  bool cacheRecordInFlight_ = false;
  // The first connection of the run has sent the persisted queue.
  std::atomic<bool> cacheQueueSent_ = false;
};
