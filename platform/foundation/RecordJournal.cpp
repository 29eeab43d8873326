#include "foundation/RecordJournal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Log.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = RecordJournal::maxFileSize;
// A frame wraps a record three levels deep ({"set": [[slot, record]]}).
constexpr std::size_t kFrameDepth = kMaxJsonDepth + 3;
// Garbage a small list may carry before it is rewritten, so that a list of a few records is
// not written whole on every other change.
constexpr std::size_t kStaleSlack = 64;
constexpr int kVersion = 1;

// A frame is one line: "<payload length> <CRC-32 of the payload, 8 hex digits> <payload>\n",
// the payload being compact JSON (which never holds a raw line break).
std::string compact(const Value& payload) { return payload.dump(-1, ' ', false, Value::error_handler_t::replace); }

std::string frame(const std::string& text) {
  auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  return fmt::format("{} {:08x} {}\n", text.size(), crc, text);
}

// The length of frame(text) for a text of this length.
std::size_t frameSize(std::size_t textSize) { return fmt::formatted_size("{}", textSize) + textSize + 11; }

// The payload of the frame at the start of bytes and the frame's length; nullopt when it is cut
// short, damaged or not a frame.
std::optional<std::pair<std::string_view, std::size_t>> nextFrame(std::string_view bytes) {
  std::size_t length = 0;
  auto [lengthEnd, lengthError] = std::from_chars(bytes.data(), bytes.data() + std::min<std::size_t>(bytes.size(), 12), length);
  if (lengthError != std::errc() || lengthEnd == bytes.data()) return std::nullopt;
  std::size_t at = static_cast<std::size_t>(lengthEnd - bytes.data());
  if (bytes.size() < at + 10 || bytes[at] != ' ' || bytes[at + 9] != ' ') return std::nullopt;
  std::uint32_t crc = 0;
  auto [crcEnd, crcError] = std::from_chars(bytes.data() + at + 1, bytes.data() + at + 9, crc, 16);
  if (crcError != std::errc() || crcEnd != bytes.data() + at + 9) return std::nullopt;
  at += 10;
  if (length > bytes.size() - at || bytes.size() - at - length < 1 || bytes[at + length] != '\n') return std::nullopt;
  std::string_view payload = bytes.substr(at, length);
  if (::crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())) != crc)
    return std::nullopt;
  return std::pair{payload, at + length + 1};
}

// The first frame of a file written whole, and the frame of each of its records.
std::string headerFrame(RecordJournal::Slot next, const std::string& mark) {
  Value header = {{"journal", kVersion}, {"next", next}};
  if (!mark.empty()) header["mark"] = mark;
  return frame(compact(header));
}

std::string recordPayload(RecordJournal::Slot slot, const Value& record) {
  return compact({{"set", Value::array({Value::array({slot, record})})}});
}

std::size_t wholeFrameSize(RecordJournal::Slot slot, const Value& record) {
  return frameSize(compact(Value::array({slot, record})).size() + 10);  // {"set":[...]}
}

// The text of a change frame's payload, put together so that each record is written out once:
// its text also gives the size of its frame in a file written whole ({"set":[<entry>]}), which
// goes to wholeSizes by slot.
std::string changeText(const Value& payload, std::vector<std::pair<RecordJournal::Slot, std::size_t>>& wholeSizes) {
  std::string text = "{";
  for (const auto& [name, value] : payload.items()) {
    text += fmt::format("{}\"{}\":", text.size() > 1 ? "," : "", name);
    if (name != "set") {
      text += compact(value);
      continue;
    }
    text += '[';
    for (const auto& entry : value) {
      std::string entryText = compact(entry);
      wholeSizes.emplace_back(entry[0].get<RecordJournal::Slot>(), frameSize(entryText.size() + 10));
      if (text.back() != '[') text += ',';
      text += entryText;
    }
    text += ']';
  }
  return text + '}';
}

std::optional<RecordJournal::Slot> slotOf(const Value& value) {
  if (!value.is_number_unsigned()) return std::nullopt;
  return value.get<RecordJournal::Slot>();
}

}  // namespace

// What a file holds: the list after its frames, and where its last complete frame ends.
struct RecordJournal::Contents {
  std::map<Slot, Value> records;
  std::string mark;
  Slot next = 0;
  std::size_t entries = 0;  // records set and removed by the frames
  std::size_t end = 0;
  bool ours = false;  // it starts with our header

  // A change frame: {"drop": [slot...], "set": [[slot, record]...], "mark": text}. Writing and
  // reading go through this one step, so the list in memory is what a reader of the file finds.
  void applyChange(const Value& change) {
    if (auto drop = change.find("drop"); drop != change.end() && drop->is_array()) {
      for (const auto& slot : *drop) {
        if (auto s = slotOf(slot)) records.erase(*s);
        ++entries;
      }
    }
    if (auto set = change.find("set"); set != change.end() && set->is_array()) {
      for (const auto& entry : *set) {
        if (!entry.is_array() || entry.size() != 2) continue;
        auto s = slotOf(entry[0]);
        if (!s) continue;
        records[*s] = entry[1];
        next = std::max(next, *s + 1);
        ++entries;
      }
    }
    if (auto m = change.find("mark"); m != change.end() && m->is_string()) mark = m->get<std::string>();
  }

  // {"journal": version, "next": slot, "mark": text}, the first frame of every file.
  bool applyHeader(const Value& header) {
    auto version = header.find("journal");
    if (version == header.end() || !version->is_number_integer() || version->get<int>() != kVersion) return false;
    if (auto n = slotOf(header.value("next", Value()))) next = *n;
    if (auto m = header.find("mark"); m != header.end() && m->is_string()) mark = m->get<std::string>();
    return true;
  }

  static Contents parse(std::string_view bytes) {
    Contents contents;
    while (contents.end < bytes.size()) {
      auto found = nextFrame(bytes.substr(contents.end));
      if (!found) break;
      Value payload = parseJson(found->first, kFrameDepth);
      if (!payload.is_object()) break;
      if (!contents.ours) {
        if (!contents.applyHeader(payload)) break;
        contents.ours = true;
      } else {
        contents.applyChange(payload);
      }
      contents.end += found->second;
    }
    return contents;
  }
};

std::shared_ptr<RecordJournal> RecordJournal::open(const fs::path& file) {
  static std::mutex mutex;
  static std::map<fs::path, std::weak_ptr<RecordJournal>> opened;
  std::error_code ec;
  fs::path key = fs::absolute(file, ec).lexically_normal();
  if (ec) key = file;
  std::lock_guard lock(mutex);
  std::erase_if(opened, [](const auto& entry) { return entry.second.expired(); });
  if (auto journal = opened[key].lock()) return journal;
  std::shared_ptr<RecordJournal> journal(new RecordJournal(key));
  opened[key] = journal;
  return journal;
}

std::vector<Value> RecordJournal::readRecords(const fs::path& file) {
  std::vector<Value> records;
  auto bytes = readFile(file, kMaxFileSize);
  if (!bytes) return records;
  Contents contents = Contents::parse(*bytes);
  for (auto& [slot, record] : contents.records) records.push_back(std::move(record));
  return records;
}

RecordJournal::RecordJournal(fs::path file) : file_(std::move(file)) {
  std::lock_guard lock(mutex_);
  load();
}

RecordJournal::~RecordJournal() { closeFile(); }

void RecordJournal::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordJournal::load() {
  // Rewrites cut short by a crash leave their temporary copies behind; nothing reads them.
  if (std::size_t stale = removeStaleTemporaries(file_)) {
    log("RecordJournal: removed {} unfinished copies of {}", stale, file_.string());
  }
  std::error_code ec;
  if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;
  auto bytes = readFile(file_, kMaxFileSize);
  Contents contents = bytes ? Contents::parse(*bytes) : Contents{};
  if (!contents.ours) {
    std::string error;
    if (auto aside = moveAside(file_, &error)) {
      log("RecordJournal: {} cannot be read; kept it as {} and started empty", file_.string(), aside->string());
    } else {
      refused_ = true;
      log("RecordJournal: {} cannot be read and cannot be moved aside ({}); changes stay in memory", file_.string(),
          error);
    }
    return;
  }
  records_ = std::move(contents.records);
  mark_ = std::move(contents.mark);
  next_ = contents.next;
  fileEntries_ = contents.entries;
  size_ = contents.end;
  countWholeSizes();

  std::string_view tail = std::string_view(*bytes).substr(contents.end);
  if (!tail.empty() && tail.find('\n') != std::string_view::npos) {
    // Complete lines after a damaged one: not a write cut short but a damaged file. What it
    // held after the damage is kept aside for whoever looks into it.
    std::string error;
    auto aside = moveAside(file_, &error);
    log("RecordJournal: {} is damaged after {} bytes; kept the list before that{}", file_.string(), contents.end,
        aside ? " and the file as " + aside->string() : "");
    if (!aside) refused_ = true;
    else writeWhole();
    return;
  }
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) {
    log("RecordJournal: cannot open {}: {}", file_.string(), std::strerror(errno));
    return;  // wholeWriteNeeded_ stays: the next change replaces the file
  }
  if (!tail.empty()) {
    // The last change was cut short by a crash: it never happened.
    log("RecordJournal: dropped {} bytes of an unfinished change at the end of {}", tail.size(), file_.string());
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 || ::fdatasync(fd_) != 0) {
      closeFile();
      return;
    }
  }
  wholeWriteNeeded_ = false;
}

std::vector<RecordJournal::Entry> RecordJournal::entries() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> list;
  list.reserve(records_.size());
  for (const auto& [slot, record] : records_) list.push_back({slot, record});
  return list;
}

std::string RecordJournal::mark() const {
  std::lock_guard lock(mutex_);
  return mark_;
}

bool RecordJournal::saved() const {
  std::lock_guard lock(mutex_);
  return !refused_ && !wholeWriteNeeded_;
}

RecordJournal::Applied RecordJournal::apply(const Change& change) {
  std::lock_guard lock(mutex_);
  Applied applied;
  Value payload = Value::object();
  Value drop = Value::array();
  for (Slot slot : change.removed) {
    if (records_.contains(slot)) drop.push_back(slot);
  }
  Value set = Value::array();
  for (const auto& entry : change.replaced) {
    // A slot removed meanwhile stays removed.
    if (records_.contains(entry.slot) &&
        std::find(drop.begin(), drop.end(), Value(entry.slot)) == drop.end()) {
      set.push_back(Value::array({entry.slot, entry.record}));
    }
  }
  Slot next = next_;
  for (const auto& record : change.added) {
    applied.added.push_back(next);
    set.push_back(Value::array({next++, record}));
  }
  if (!drop.empty()) payload["drop"] = std::move(drop);
  if (!set.empty()) payload["set"] = std::move(set);
  if (change.mark && *change.mark != mark_) payload["mark"] = *change.mark;
  if (payload.empty()) {
    applied.stored = !refused_ && !wholeWriteNeeded_;
    if (!applied.stored && !refused_) applied.stored = writeWhole();
    return applied;
  }

  std::vector<std::pair<Slot, std::size_t>> setSizes;
  std::string text = changeText(payload, setSizes);
  // A record nested deeper than a reader takes would make the file unreadable from here on.
  if (jsonNestsDeeperThan(text, kFrameDepth)) {
    log("RecordJournal: a change to {} nests too deeply to be stored; left out", file_.string());
    applied.added.clear();
    applied.refused = true;
    return applied;
  }
  // What the list takes written whole after the change.
  std::uintmax_t recordsSize = wholeRecordsSize_;
  if (auto found = payload.find("drop"); found != payload.end()) {
    for (const auto& slot : *found) recordsSize -= wholeSizes_.at(slot.get<Slot>());
  }
  for (const auto& [slot, size] : setSizes) {
    if (auto old = wholeSizes_.find(slot); old != wholeSizes_.end()) recordsSize -= old->second;
    recordsSize += size;
  }
  std::uintmax_t wholeSize = recordsSize + headerFrame(next, change.mark ? *change.mark : mark_).size();
  if (tooLargeToStore(wholeSize, "a change")) {
    applied.added.clear();
    applied.refused = true;
    return applied;
  }
  if (auto found = payload.find("drop"); found != payload.end()) {
    for (const auto& slot : *found) wholeSizes_.erase(slot.get<Slot>());
  }
  for (const auto& [slot, size] : setSizes) wholeSizes_[slot] = size;
  wholeRecordsSize_ = recordsSize;
  Contents contents;
  contents.records = std::move(records_);
  contents.mark = std::move(mark_);
  contents.applyChange(payload);
  records_ = std::move(contents.records);
  mark_ = std::move(contents.mark);
  next_ = next;
  fileEntries_ += contents.entries;
  if (refused_) return applied;
  // Entries that no longer stand for a live record (removals, and the older versions of what
  // was removed or replaced) are rewritten away once they outnumber the live ones: each
  // rewrite is paid for by as many changes as it writes records, so a change costs O(1)
  // records of writing on average, and draining a list costs time linear in its length.
  std::size_t live = records_.size();
  std::string framed = frame(text);
  // A file that has no room left for the change is written whole, which the list fits.
  if (fileEntries_ - std::min(fileEntries_, live) > live + kStaleSlack || size_ + framed.size() > kMaxFileSize)
    applied.stored = writeWhole();
  else applied.stored = append(framed);
  return applied;
}

RecordJournal::Applied RecordJournal::rewrite(const std::vector<Value>& records) {
  std::lock_guard lock(mutex_);
  Applied applied;
  std::map<Slot, Value> list;
  std::map<Slot, std::size_t> sizes;
  std::uintmax_t recordsSize = 0;
  Slot next = next_;
  for (const auto& record : records) {
    applied.added.push_back(next);
    std::size_t size = wholeFrameSize(next, record);
    sizes.emplace(next, size);
    recordsSize += size;
    list.emplace(next++, record);
  }
  if (tooLargeToStore(recordsSize + headerFrame(next, mark_).size(), "a new list")) {
    applied.added.clear();
    applied.refused = true;
    return applied;
  }
  records_ = std::move(list);
  next_ = next;
  wholeSizes_ = std::move(sizes);
  wholeRecordsSize_ = recordsSize;
  if (!refused_) applied.stored = writeWhole();
  return applied;
}

void RecordJournal::countWholeSizes() {
  wholeSizes_.clear();
  wholeRecordsSize_ = 0;
  for (const auto& [slot, record] : records_) {
    std::size_t size = wholeFrameSize(slot, record);
    wholeSizes_.emplace(slot, size);
    wholeRecordsSize_ += size;
  }
}

// A list that would not fit in a file loading reads is refused, so that what was stored is
// never lost to a file too large to read. A change that does not make the list larger is
// always taken: removals go on when a list from elsewhere is too large already.
bool RecordJournal::tooLargeToStore(std::uintmax_t wholeSize, std::string_view what) {
  std::uintmax_t now = wholeRecordsSize_ + headerFrame(next_, mark_).size();
  if (wholeSize <= kMaxFileSize || wholeSize <= now) return false;
  log("RecordJournal: {} to {} would take it to {} bytes, past the {} that can be read back; left out", what,
      file_.string(), wholeSize, kMaxFileSize);
  return true;
}

bool RecordJournal::append(const std::string& text) {
  if (wholeWriteNeeded_ || fd_ < 0) return writeWhole();
  std::string_view bytes = text;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log("RecordJournal: cannot save {}: {}", file_.string(), std::strerror(errno));
      // A part of a frame followed by later ones would hide them from every reader.
      if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) closeFile();
      wholeWriteNeeded_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fdatasync(fd_) != 0) {
    log("RecordJournal: cannot save {}: {}", file_.string(), std::strerror(errno));
    // After a failed flush the file's state is unknown: replace it at the next change.
    wholeWriteNeeded_ = true;
    return false;
  }
  size_ += text.size();
  return true;
}

bool RecordJournal::writeWhole() {
  std::string text = headerFrame(next_, mark_);
  for (const auto& [slot, record] : records_) {
    std::string set = recordPayload(slot, record);
    if (jsonNestsDeeperThan(set, kFrameDepth)) {
      log("RecordJournal: a record of {} nests too deeply to be stored; left out", file_.string());
      continue;
    }
    text += frame(set);
  }
  // Only a list loaded too large already gets here: the file as it is stays readable.
  if (text.size() > kMaxFileSize) {
    log("RecordJournal: {} written whole would take {} bytes, past the {} that can be read back; not saved",
        file_.string(), text.size(), kMaxFileSize);
    wholeWriteNeeded_ = true;
    return false;
  }
  std::string error;
  if (!writeFileAtomically(file_, text, true, &error)) {
    log("RecordJournal: cannot save {}: {}", file_.string(), error);
    wholeWriteNeeded_ = true;
    return false;
  }
  closeFile();
  fileEntries_ = records_.size();
  size_ = text.size();
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  wholeWriteNeeded_ = fd_ < 0;
  return true;
}

}  // namespace foundation
