#pragma once
// An ordered list of JSON records kept in a file that grows by appending: each change is one
// frame at the end (its length and a checksum, then the change), so a change costs what it
// writes, not what the list holds. When the frames of records that are gone or were replaced
// outweigh the live ones, the file is written again whole (an atomic replace), which keeps its
// size, and loading it, proportional to the list.
//
// Every change is on disk (data flushed) when it returns. After a crash the file stays
// readable: a frame cut short at the end is dropped, and every complete frame before it counts.
// A change is one frame, so it survives whole or not at all.
//
// The file never grows past what loading reads (maxFileSize): a change that the end of the file
// has no room for is stored by writing the list whole, and a change after which even the whole
// list would not fit is refused (Applied::refused), in memory as on disk.
//
// One object per file in a process (open()); safe from any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Value.h"

namespace foundation {

class RecordJournal {
 public:
  // Where a record sits. Each added record gets a slot above every earlier one, so slots also
  // give the order of the list; a record replaced in place keeps its slot.
  using Slot = std::uint64_t;
  struct Entry {
    Slot slot = 0;
    Value record;
  };
  // Written as one frame. Removals first, then replacements (of slots still there), then the
  // additions at the end of the list. A mark is one text kept with the list (for its owner's
  // bookkeeping); it survives rewrites.
  struct Change {
    std::vector<Slot> removed;
    std::vector<Entry> replaced;
    std::vector<Value> added;
    std::optional<std::string> mark;
  };
  struct Applied {
    std::vector<Slot> added;  // the slots of Change::added, in order
    bool stored = false;      // false: the change stands in memory only (the next one stores all)
    bool refused = false;     // the change could never be stored: it was not made at all
  };

  // The largest file loading reads: a file this large is plainly not one we wrote.
  static constexpr std::uintmax_t maxFileSize = 64u << 20;

  // The journal of file, read from disk when no object of this process has it open.
  static std::shared_ptr<RecordJournal> open(const std::filesystem::path& file);
  // The records of the file as it is on disk (a frame cut short ignored), without opening it.
  static std::vector<Value> readRecords(const std::filesystem::path& file);

  ~RecordJournal();
  RecordJournal(const RecordJournal&) = delete;
  RecordJournal& operator=(const RecordJournal&) = delete;

  std::vector<Entry> entries() const;
  std::string mark() const;
  // The list in memory is the one on disk (no change waits for a write that failed).
  bool saved() const;
  Applied apply(const Change& change);
  // Replaces the whole list (the mark stays): the slots of records, in order.
  Applied rewrite(const std::vector<Value>& records);

  const std::filesystem::path& file() const { return file_; }

 private:
  struct Contents;
  explicit RecordJournal(std::filesystem::path file);
  void load();
  bool append(const std::string& frame);
  bool writeWhole();
  void countWholeSizes();
  bool tooLargeToStore(std::uintmax_t wholeSize, std::string_view what);
  void closeFile();

  mutable std::mutex mutex_;
  const std::filesystem::path file_;
  std::map<Slot, Value> records_;
  std::string mark_;
  Slot next_ = 0;
  std::size_t fileEntries_ = 0;  // records set and removed by the file's frames
  // The bytes each record takes in the file written whole, and their sum: whether a change
  // leaves a list that can still be stored is known without writing it.
  std::map<Slot, std::size_t> wholeSizes_;
  std::uintmax_t wholeRecordsSize_ = 0;
  std::uintmax_t size_ = 0;  // bytes of complete frames in the file
  int fd_ = -1;              // open for appending while the file is current
  bool wholeWriteNeeded_ = true;
  bool refused_ = false;  // the file on disk is not ours and could not be moved aside
};

}  // namespace foundation
