/*
 * File helpers over POSIX calls: bounded reads of regular files, replacement of a file through a
 * locked temporary beside it and a rename, optional fsync of the file and its directory, removal
 * of temporaries that no live writer holds, and moving a bad file aside under a free name.
 * writeFileAtomically and removeStaleTemporaries share the ".<name>.XXXXXX" naming and the flock
 * rule: a writer holds the lock until rename or unlink, and the cleaner removes only what it can
 * lock.
 */
#include "foundation/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace foundation {
namespace {

// Reads errno, so it must be called before any other call can change it; it returns false so
// callers can return it directly.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// Short writes are continued and EINTR is retried; any other error stops with errno left set for
// fail.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporaries of file are ".<name>.XXXXXX" beside it.
std::string temporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

// Flushing the directory makes a rename or a new entry in it survive a crash.
bool syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// The stat check turns away non-regular files and files already over maxSize; the check inside the
// loop also stops a file that grows while it is being read. An empty file gives an empty string.
std::optional<std::string> readFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maxSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > maxSize) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// The steps run in order: write, fsync when durable, close, rename, then flush the directory. Any
// failure before the rename unlinks the temporary, so the old file stays whole; a missing
// directory is created with owner-only permissions.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool durable,
                         std::string* error) {
  auto dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
      return false;
    }
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  }
  std::string temp = (dir / temporaryPrefix(file)).string() + "XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, "cannot create a file in " + dir.string());
  // Held until the file is renamed or removed, and dropped by the kernel when the process dies:
  // a temporary nobody holds is one a dead process left.
  ::flock(fd, LOCK_EX);
  bool ok = writeAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
  if (!ok) fail(error, "cannot write " + temp);
  // A close error is reported only when nothing failed earlier, so the first error's message is
  // the one kept.
  if (::close(fd) != 0 && ok) ok = fail(error, "cannot write " + temp);
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) ok = fail(error, "cannot replace " + file.string());
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename has already happened here, so false can come back with the new content in place.
  if (durable && !syncDirectory(dir)) return fail(error, "cannot flush " + dir.string());
  return true;
}

bool syncFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  auto dir = file.parent_path();
  return ok && syncDirectory(dir.empty() ? "." : dir);
}

std::size_t removeStaleTemporaries(const std::filesystem::path& file) {
  auto dir = file.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = temporaryPrefix(file);
  std::size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // The six extra characters are the ones mkostemp put in place of XXXXXX.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // O_NOFOLLOW makes the open fail on a symlink, so a link is never followed or removed.
    int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // Removed while locked, so a writer cannot take it over in between.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(entry.path().c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

// Tries name.corrupt, then name.corrupt.1 up to .999; symlink_status makes a dangling link count
// as taken. The first rename error ends the search.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n);
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file, aside, ec);
    if (!ec) return aside;
    break;
  }
  if (error) *error = ec ? ec.message() : "no free name";
  return std::nullopt;
}

}  // namespace foundation
