#include "foundation/RecordJournal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using Change = RecordJournal::Change;

std::string contents(const fs::path& file) { return readFile(file).value_or(""); }

void appendBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

Value record(int n, std::size_t ballast = 0) {
  Value r = {{"n", n}};
  if (ballast) r["ballast"] = std::string(ballast, 'b');
  return r;
}

// A list of large records as its numbers and ballast sizes, which a failure can print.
std::vector<std::pair<int, std::size_t>> summary(const std::vector<Value>& list) {
  std::vector<std::pair<int, std::size_t>> out;
  for (const auto& r : list) out.emplace_back(r.value("n", -1), r.value("ballast", std::string()).size());
  return out;
}

std::vector<Value> records(std::initializer_list<int> ns) {
  std::vector<Value> list;
  for (int n : ns) list.push_back(record(n));
  return list;
}

// A change that removes the slots and adds the records (after them).
Change change(std::vector<Value> added, std::vector<RecordJournal::Slot> removed = {}) {
  Change c;
  c.added = std::move(added);
  c.removed = std::move(removed);
  return c;
}

class RecordJournalTest : public testing::Test {
 protected:
  fs::path file() const { return dir_.path() / "queue.journal"; }
  testsupport::TempDir dir_;
};

TEST_F(RecordJournalTest, ChangesKeepTheOrderAndSurviveAReopen) {
  RecordJournal::Slot second;
  {
    auto journal = RecordJournal::open(file());
    EXPECT_EQ(journal, RecordJournal::open(dir_.path() / "." / "queue.journal"));  // one per file
    auto added = journal->apply(change(records({1, 2, 3})));
    ASSERT_TRUE(added.stored);
    ASSERT_EQ(added.added.size(), 3u);
    second = added.added[1];
    Change fourth = change(records({4}), {added.added[0]});
    fourth.mark = "m1";
    EXPECT_TRUE(journal->apply(fourth).stored);
    // Replaced in place: the record keeps its place in the list.
    Change replace;
    replace.replaced = {{second, record(20)}};
    EXPECT_TRUE(journal->apply(replace).stored);
    EXPECT_TRUE(journal->apply(change({}, {added.added[0]})).stored);  // gone already: nothing
  }
  EXPECT_EQ(RecordJournal::readRecords(file()), records({20, 3, 4}));
  auto reopened = RecordJournal::open(file());
  EXPECT_EQ(reopened->mark(), "m1");
  auto entries = reopened->entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].slot, second);
  // A record added after a reopen comes after every earlier one.
  auto fifth = reopened->apply(change(records({5})));
  ASSERT_EQ(fifth.added.size(), 1u);
  EXPECT_GT(fifth.added[0], entries[2].slot);
  EXPECT_EQ(RecordJournal::readRecords(file()), records({20, 3, 4, 5}));
}

TEST_F(RecordJournalTest, ARewriteReplacesTheListAndKeepsTheMark) {
  auto journal = RecordJournal::open(file());
  Change marked = change(records({1, 2}));
  marked.mark = "moved";
  journal->apply(marked);
  auto rewritten = journal->rewrite(records({7, 8}));
  EXPECT_TRUE(rewritten.stored);
  ASSERT_EQ(rewritten.added.size(), 2u);
  journal->apply(change({}, {rewritten.added[0]}));
  journal.reset();
  auto reopened = RecordJournal::open(file());
  EXPECT_EQ(reopened->mark(), "moved");
  EXPECT_EQ(RecordJournal::readRecords(file()), records({8}));
}

// Records added and removed for a long time: the file stays about the size of the live list,
// so loading it and rewriting it cost what the list holds.
TEST_F(RecordJournalTest, TheFileStaysProportionalToTheLiveList) {
  auto journal = RecordJournal::open(file());
  auto window = journal->apply(change({record(0, 100), record(1, 100), record(2, 100)})).added;
  ASSERT_EQ(window.size(), 3u);
  for (int n = 3; n < 2000; ++n) {
    auto added = journal->apply(change({record(n, 100)}, {window.front()})).added;
    ASSERT_EQ(added.size(), 1u) << "record " << n;
    window.erase(window.begin());
    window.push_back(added[0]);
  }
  EXPECT_LT(fs::file_size(file()), 40'000u);  // 3 live records of ~130 bytes, a bounded tail of changes
  EXPECT_EQ(RecordJournal::readRecords(file()), (std::vector<Value>{record(1997, 100), record(1998, 100), record(1999, 100)}));
}

TEST_F(RecordJournalTest, AChangeCutShortAtTheEndIsDroppedAndEverythingBeforeItCounts) {
  RecordJournal::open(file())->apply(change(records({1, 2})));
  const std::string whole = contents(file());
  // The frame a crash cut short: its start, then nothing.
  RecordJournal::open(file())->apply(change(records({3})));
  const std::string withThird = contents(file());
  ASSERT_GT(withThird.size(), whole.size());
  const std::string cut = withThird.substr(whole.size(), (withThird.size() - whole.size()) / 2);
  for (const std::string& tail : {cut, std::string("41 0000"), std::string(64, '\0')}) {
    { std::ofstream(file(), std::ios::binary | std::ios::trunc) << whole; }
    appendBytes(file(), tail);
    EXPECT_EQ(RecordJournal::readRecords(file()), records({1, 2}));
    LogCapture capture;
    auto journal = RecordJournal::open(file());
    EXPECT_TRUE(capture.contains("bytes of an unfinished change at the end of " + file().string()));
    EXPECT_EQ(contents(file()), whole);  // trimmed, so what comes next is read
    journal->apply(change(records({4})));
    journal.reset();
    EXPECT_EQ(RecordJournal::readRecords(file()), records({1, 2, 4}));
  }
}

TEST_F(RecordJournalTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsKept) {
  RecordJournal::open(file())->apply(change(records({1, 2})));
  std::string bytes = contents(file());
  RecordJournal::open(file())->apply(change(records({3})));
  RecordJournal::open(file())->apply(change(records({4})));
  std::string damaged = contents(file());
  ASSERT_GT(damaged.size(), bytes.size() + 20);
  damaged[bytes.size() + 20] ^= 0x01;  // inside the frame of record 3; record 4 follows it
  { std::ofstream(file(), std::ios::binary | std::ios::trunc) << damaged; }

  LogCapture capture;
  auto journal = RecordJournal::open(file());
  EXPECT_TRUE(capture.contains("is damaged after"));
  EXPECT_EQ(contents(dir_.path() / "queue.journal.corrupt"), damaged);
  EXPECT_EQ(RecordJournal::readRecords(file()), records({1, 2}));
  journal.reset();

  // A file that is not a journal at all is set aside whole.
  { std::ofstream(file(), std::ios::binary | std::ios::trunc) << "{\"SRequestCache\": []}\n"; }
  auto fresh = RecordJournal::open(file());
  EXPECT_TRUE(fresh->entries().empty());
  EXPECT_TRUE(capture.contains("kept it as " + (dir_.path() / "queue.journal.corrupt.1").string()));
  EXPECT_TRUE(fresh->apply(change(records({5}))).stored);
  EXPECT_EQ(RecordJournal::readRecords(file()), records({5}));
}

TEST_F(RecordJournalTest, AFailedWriteSaysSoAndTheNextChangeStoresTheWholeList) {
  const fs::path dir = dir_.path() / "not-a-dir";
  std::ofstream(dir) << "file";
  LogCapture capture;
  auto journal = RecordJournal::open(dir / "queue.journal");
  auto applied = journal->apply(change(records({1})));
  EXPECT_FALSE(applied.stored);
  EXPECT_FALSE(journal->saved());
  EXPECT_EQ(applied.added.size(), 1u);
  EXPECT_EQ(journal->entries().size(), 1u);  // kept in memory
  EXPECT_TRUE(capture.contains("cannot save"));

  fs::remove(dir);
  fs::create_directory(dir);
  EXPECT_TRUE(journal->apply(change(records({2}))).stored);
  EXPECT_TRUE(journal->saved());
  EXPECT_EQ(RecordJournal::readRecords(dir / "queue.journal"), records({1, 2}));
}

TEST_F(RecordJournalTest, ARecordNestedTooDeeplyForAReaderIsLeftOut) {
  Value deep = Value::array();
  for (std::size_t i = 0; i < kMaxJsonDepth + 8; ++i) deep = Value::array({deep});
  LogCapture capture;
  auto journal = RecordJournal::open(file());
  journal->apply(change(records({1})));
  EXPECT_FALSE(journal->apply(change({deep})).stored);
  EXPECT_TRUE(capture.contains("nests too deeply"));
  journal->apply(change(records({2})));
  EXPECT_EQ(RecordJournal::readRecords(file()), records({1, 2}));
}

// Records added up to what loading reads, the last ones smaller and smaller so that the list
// ends a few bytes short of it: every record the journal acknowledged is read back, and a change
// that would not fit is refused, in memory as on disk.
TEST_F(RecordJournalTest, AListFilledToTheLimitIsReadBackWhole) {
  LogCapture capture;
  auto journal = RecordJournal::open(file());
  std::vector<Value> acknowledged;
  int n = 0;
  for (std::size_t ballast : {std::size_t{8} << 20, std::size_t{512} << 10, std::size_t{32} << 10, std::size_t{2} << 10,
                              std::size_t{64}, std::size_t{1}}) {
    // Bounded, so that a journal that never refuses cannot fill the disk.
    for (int tries = 0; tries < 20; ++tries, ++n) {
      auto applied = journal->apply(change({record(n, ballast)}));
      if (applied.refused) {
        EXPECT_FALSE(applied.stored);
        EXPECT_TRUE(applied.added.empty());
        break;
      }
      ASSERT_TRUE(applied.stored) << "record " << n;
      acknowledged.push_back(record(n, ballast));
    }
  }
  EXPECT_TRUE(capture.contains("that can be read back; left out"));
  EXPECT_EQ(journal->entries().size(), acknowledged.size());
  EXPECT_LE(fs::file_size(file()), RecordJournal::maxFileSize);
  EXPECT_GT(fs::file_size(file()), RecordJournal::maxFileSize - 1024);
  // A whole new list that would not fit is refused too; the list stays.
  std::vector<Value> larger = acknowledged;
  larger.push_back(record(n, 1 << 20));
  EXPECT_TRUE(journal->rewrite(larger).refused);
  journal.reset();
  EXPECT_EQ(summary(RecordJournal::readRecords(file())), summary(acknowledged));
  EXPECT_EQ(RecordJournal::open(file())->entries().size(), acknowledged.size());
}

// Records removed leave their frames in the file: a change that the file then has no room for
// is stored by writing the list whole, which fits.
TEST_F(RecordJournalTest, AChangeTheFileHasNoRoomForIsStoredByWritingTheListWhole) {
  constexpr std::size_t k2MiB = 2 << 20;
  auto journal = RecordJournal::open(file());
  std::vector<RecordJournal::Slot> slots;
  for (int n = 0; n < 24; ++n) {
    auto added = journal->apply(change({record(n, k2MiB)})).added;
    ASSERT_EQ(added.size(), 1u) << "record " << n;
    slots.push_back(added[0]);
  }
  for (int n = 0; n < 12; ++n) ASSERT_TRUE(journal->apply(change({}, {slots[n]})).stored);
  std::vector<Value> expected;
  for (int n = 12; n < 24; ++n) expected.push_back(record(n, k2MiB));
  for (int n = 24; n < 36; ++n) {
    ASSERT_TRUE(journal->apply(change({record(n, k2MiB)})).stored) << "record " << n;
    expected.push_back(record(n, k2MiB));
  }
  EXPECT_LE(fs::file_size(file()), RecordJournal::maxFileSize);
  journal.reset();
  EXPECT_EQ(summary(RecordJournal::readRecords(file())), summary(expected));
}

// A writer killed at any moment, in the middle of a change or of a rewrite, leaves a file that
// reads as the list after some whole change: a window of consecutive records, in order.
TEST_F(RecordJournalTest, AWriterKilledAtAnyMomentLeavesTheListOfAWholeChange) {
  constexpr int kWindow = 4;
  auto temporaries = [&] {
    std::size_t found = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      if (entry.path().filename().string().starts_with(".queue.journal.")) ++found;
    return found;
  };
  RecordJournal::open(file())->apply(change({record(0, 256 << 10)}));
  for (int round = 0; round < 4; ++round) {
    // Killed when this round ends, and also when an assertion ends the test first.
    testsupport::ChildProcess writer([&] {
      auto journal = RecordJournal::open(file());
      auto entries = journal->entries();
      if (entries.empty()) return;
      int n = static_cast<int>(entries.back().record["n"]) + 1;
      std::vector<RecordJournal::Slot> window;
      for (const auto& entry : entries) window.push_back(entry.slot);
      // Large records, so that the kill lands inside a write; a rewrite comes every few dozen changes.
      // It runs until it is killed; bounded by size, so that a journal that never rewrites cannot
      // fill the disk.
      for (; fs::file_size(file()) < (64u << 20); ++n) {
        Change next = change({record(n, 256 << 10)});
        if (window.size() == kWindow) {
          next.removed.push_back(window.front());
          window.erase(window.begin());
        }
        auto added = journal->apply(next).added;
        if (added.empty()) return;
        window.push_back(added[0]);
      }
    });
    ASSERT_TRUE(writer.started()) << "fork failed: " << std::strerror(errno);
    // Half the rounds are killed while a rewrite is under way, the others while changes go on.
    if (round % 2 == 0) {
      ASSERT_TRUE(writer.stopWhen([&] { return temporaries() > 0; }))
          << "round " << round << ": the writer was caught in a rewrite";
    } else {
      ASSERT_TRUE(writer.stopWhen([&] { return fs::exists(file()) && fs::file_size(file()) > (3u << 20); }))
          << "round " << round << ": the writer's journal grew past 3 MiB";
    }
    writer.kill();

    auto list = RecordJournal::readRecords(file());
    ASSERT_FALSE(list.empty());
    ASSERT_LE(list.size(), static_cast<std::size_t>(kWindow));
    for (const auto& r : list) {
      ASSERT_TRUE(r.contains("n") && r["n"].is_number_integer() && r.contains("ballast") && r["ballast"].is_string())
          << r.dump().substr(0, 200);
    }
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_EQ(list[i]["n"], static_cast<int>(list[0]["n"]) + static_cast<int>(i));
    for (const auto& r : list) EXPECT_EQ(r["ballast"].get<std::string>().size(), 256u << 10);
    // Opening it (stale copies removed, a cut change trimmed) keeps the same list.
    auto journal = RecordJournal::open(file());
    EXPECT_EQ(temporaries(), 0u);
    std::vector<Value> opened;
    for (const auto& entry : journal->entries()) opened.push_back(entry.record);
    EXPECT_EQ(opened, list);
  }
}

}  // namespace
}  // namespace foundation
