#include <vitrel/base/files.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vitrel {

namespace {

std::string Why() { return std::strerror(errno); }

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : mFd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (mFd >= 0) ::close(mFd);
  }
  [[nodiscard]] int Get() const { return mFd; }
  // Closes now, reporting what close says (a delayed write error).
  [[nodiscard]] bool Close() {
    const int fd = mFd;
    mFd = -1;
    return ::close(fd) == 0;
  }

 private:
  int mFd;
};

Status ReadAll(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit, const std::string& name) {
  const auto fail = [&](const std::string& why) { return IoError("cannot read " + name + ": " + why); };
  try {
    // On the heap: the tool must run on a small stack (ulimit -s).
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
      const ssize_t n = ::read(fd, chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(Why());
      }
      if (n == 0) return Status::Ok();
      if (bytes.size() + static_cast<std::size_t>(n) > limit) {
        return fail("it is larger than " + std::to_string(limit) + " bytes");
      }
      bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
    }
  } catch (const std::bad_alloc&) {
    return fail("not enough memory");
  }
}

Status WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError(Why());
    }
    written += static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + 6 || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) {
    return false;
  }
  for (const char c : name.substr(kTemporaryPrefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// Temporary files that earlier writes into `folder` left behind when they
// were killed before their rename. A write holds a lock on its temporary
// file for as long as it runs, and the system drops the lock when the
// process ends, so one of our names, owned by this user, that nobody holds
// locked is stale. Nothing else is touched.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file in `folder`, locked as long as it is open. One that
// a concurrent clean-up removed between its creation and the lock is made
// again.
int OpenTemporary(const std::string& folder, std::string& temporary) {
  const std::string pattern = (folder == "/" ? "" : folder) + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = pattern;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fd;
    struct stat info {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Follows a chain of symbolic links from `path` to the name at its end,
// which need not exist (a dangling link names the file to create).
Result<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return IoError(Why());
    target[n] = '\0';
    path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
  }
  return IoError(std::strerror(ELOOP));
}

// Writes onto a device, FIFO, socket or terminal in place.
Status WriteInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Non-blocking, so that a FIFO with nobody reading it fails at once
  // (ENXIO) instead of waiting for a reader.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENXIO) return IoError("nothing is reading from it");
    return IoError(Why());
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return IoError(Why());
  VITREL_TRY(WriteAll(fd.Get(), bytes));
  if (!fd.Close()) return IoError(Why());
  return Status::Ok();
}

Status ReplaceAtomically(const std::string& target, const std::vector<std::uint8_t>& bytes, const struct stat* existing,
                         const WriteOptions& options) {
  const std::string folder = FolderOf(target);
  if (options.removeStale) RemoveStaleTemporaries(folder);
  std::string temporary;
  const int raw = OpenTemporary(folder, temporary);
  if (raw < 0) return IoError(Why());
  Descriptor fd(raw);
  bool renamed = false;
  const auto cleanUp = [&](Status status) {
    if (!renamed) ::unlink(temporary.c_str());
    return status;
  };
  // A temporary file is private to its owner; the result keeps the mode
  // (and owner, where allowed) of the file it replaces, or the usual mode
  // for a new file.
  if (existing != nullptr) {
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
      (void)::fchown(fd.Get(), existing->st_uid, existing->st_gid);
    }
    ::fchmod(fd.Get(), existing->st_mode & 07777);
  } else {
    ::fchmod(fd.Get(), 0644);
  }
  if (Status written = WriteAll(fd.Get(), bytes); !written.IsOk()) return cleanUp(std::move(written));
  if (::fsync(fd.Get()) != 0) return cleanUp(IoError(Why()));
  if (options.beforeRename) {
    if (Status stop = options.beforeRename(); !stop.IsOk()) return cleanUp(std::move(stop));
  }
  // The lock on the temporary file is held until the rename, so that no
  // other write takes it for a stale one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return cleanUp(IoError(Why()));
  renamed = true;
  if (!fd.Close()) return IoError(Why());
  // The rename lives in the folder: flush it too, so that after a crash the
  // folder names either the old file or the new one.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Ok();
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, InputKind kind, std::size_t limit) {
  // Non-blocking, so that opening a FIFO never waits for a writer; streams
  // go back to blocking reads once the kind is known.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (kind == InputKind::kFile ? O_NONBLOCK : 0);
  Descriptor fd(::open(path.c_str(), flags));
  if (fd.Get() < 0) return IoError("cannot open " + Quoted(path) + ": " + Why());
  const auto fail = [&](const std::string& why) { return IoError("cannot read " + Quoted(path) + ": " + why); };
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return fail(Why());
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  if (!S_ISREG(info.st_mode) && kind == InputKind::kFile) return fail("it is not a regular file");
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > limit) {
    return fail("it is larger than " + std::to_string(limit) + " bytes");
  }
  if (kind == InputKind::kFile) {
    const int now = ::fcntl(fd.Get(), F_GETFL);
    if (now < 0 || ::fcntl(fd.Get(), F_SETFL, now & ~O_NONBLOCK) != 0) return fail(Why());
  }
  std::vector<std::uint8_t> bytes;
  try {
    if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return fail("not enough memory");
  }
  VITREL_TRY(ReadAll(fd.Get(), bytes, limit, Quoted(path)));
  return bytes;
}

Result<std::vector<std::uint8_t>> ReadDescriptorBytes(int fd, std::string_view name, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  VITREL_TRY(ReadAll(fd, bytes, limit, std::string(name)));
  return bytes;
}

Status ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, const WriteOptions& options) {
  const auto failed = [&](const Status& why) { return IoError("cannot write " + Quoted(path) + ": " + why.Message()); };
  if (path.empty()) return IoError("cannot write to an empty file name");
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0) {
    if (errno != ENOENT) return failed(IoError(Why()));
    // Nothing there yet, or a dangling link: the name at the link's end is
    // the file to create.
    auto target = FollowLinks(path);
    if (!target.IsOk()) return failed(target.GetStatus());
    Status status = ReplaceAtomically(target.Value(), bytes, nullptr, options);
    return status.IsOk() ? status : failed(status);
  }
  if (S_ISDIR(existing.st_mode)) return failed(IoError("it is a directory"));
  for (const std::string& input : options.inputs) {
    struct stat read {};
    if (::stat(input.c_str(), &read) == 0 && read.st_dev == existing.st_dev && read.st_ino == existing.st_ino) {
      return failed(IoError("it is " + (input == path ? std::string("also an input") : "the input " + Quoted(input))));
    }
  }
  if (!S_ISREG(existing.st_mode)) {
    Status status = WriteInPlace(path, bytes);
    return status.IsOk() ? status : failed(status);
  }
  // A regular file, perhaps behind links: the file itself is replaced, and
  // every link to it stays.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return failed(IoError(Why()));
  const std::string target = resolved;
  std::free(resolved);
  Status status = ReplaceAtomically(target, bytes, &existing, options);
  return status.IsOk() ? status : failed(status);
}

Status WriteDescriptorBytes(int fd, const std::vector<std::uint8_t>& bytes, std::string_view name) {
  Status status = WriteAll(fd, bytes);
  if (!status.IsOk()) return IoError("cannot write " + std::string(name) + ": " + status.Message());
  return status;
}

}  // namespace vitrel
