#include <vitrel/base/files.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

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

// The temporary files of writes under way, for a signal handler to remove:
// fixed buffers and lock-free flags, all a handler may touch. A write that
// finds every slot taken goes on without one (its file is then left to the
// stale clean-up).
enum SlotState : int { kSlotFree = 0, kSlotFilling = 1, kSlotReady = 2 };
struct PendingTemporary {
  std::atomic<int> state{kSlotFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
PendingTemporary gPending[16];

extern "C" void RemovePendingTemporariesAndRaise(int signal) {
  for (PendingTemporary& slot : gPending) {
    if (slot.state.load(std::memory_order_acquire) == kSlotReady) ::unlink(slot.path);
  }
  // The handler was installed to run once (SA_RESETHAND): the signal, held
  // until this returns, now takes its default action.
  ::raise(signal);
}

// A temporary file's slot, taken while it exists under its name.
class PendingSlot {
 public:
  PendingSlot() = default;
  PendingSlot(const PendingSlot&) = delete;
  PendingSlot& operator=(const PendingSlot&) = delete;
  ~PendingSlot() { Release(); }

  void Take(const std::string& path) {
    Release();
    if (path.size() >= PATH_MAX) return;
    for (PendingTemporary& slot : gPending) {
      int expected = kSlotFree;
      if (!slot.state.compare_exchange_strong(expected, kSlotFilling, std::memory_order_acquire)) continue;
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.state.store(kSlotReady, std::memory_order_release);
      mSlot = &slot;
      return;
    }
  }
  void Release() {
    if (mSlot != nullptr) mSlot->state.store(kSlotFree, std::memory_order_release);
    mSlot = nullptr;
  }

 private:
  PendingTemporary* mSlot = nullptr;
};

// The signals that remove temporary files, held off while one is made and
// its slot taken, so that none is made that a signal would miss.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &mOld);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &mOld, nullptr); }

 private:
  sigset_t mOld;
};

// Creates `pattern` with its last six characters chosen at random, as
// mkostemp does, but with the mode asked for: mkostemp's is always 0600,
// and the only race-free way to give a new file the umask's mode is to let
// open() apply it.
int CreateUnique(std::string& path, mode_t mode) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string pattern = path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    path = pattern;
    for (std::size_t i = 0; i < sizeof random; ++i) path[path.size() - 6 + i] = kLetters[random[i] % 62];
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A new temporary file in `folder`, locked as long as it is open and known
// to the signal handler while `slot` holds it. One that a concurrent
// clean-up removed between its creation and the lock is made again.
int OpenTemporary(const std::string& folder, mode_t mode, std::string& temporary, PendingSlot& slot) {
  const std::string pattern = (folder == "/" ? "" : folder) + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = pattern;
    int fd = -1;
    {
      const HeldSignals held;
      fd = CreateUnique(temporary, mode);
      if (fd < 0) return fd;
      slot.Take(temporary);
    }
    struct stat info {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    slot.Release();
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Whether `folder` (resolved, no links) is the descriptor folder of a
// process in /proc, and whether that process is this one.
bool IsDescriptorFolder(const std::string& folder, bool& own) {
  const auto number = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  std::string_view rest(folder);
  if (rest.substr(0, 6) != "/proc/" || rest.size() < 9 || rest.substr(rest.size() - 3) != "/fd") return false;
  rest = rest.substr(6, rest.size() - 9);  // PID or PID/task/TID
  const std::string_view pid = rest.substr(0, rest.find('/'));
  if (!number(pid)) return false;
  if (pid.size() != rest.size()) {
    const std::string_view task = rest.substr(pid.size());
    if (task.substr(0, 6) != "/task/" || !number(task.substr(6))) return false;
  }
  own = pid == std::to_string(::getpid());
  return true;
}

// Where a name leads.
struct Destination {
  std::string path;     // absolute and free of links, its last part perhaps missing; or a /proc name
  int descriptor = -1;  // this process's descriptor the name is, or -1
};

// Follows `name` a part at a time, reading each link itself, so that
// nothing the kernel would follow on the way escapes the rules here:
// - this process's /proc/self/fd/N (and so /dev/fd/N, /dev/stdout) is
//   descriptor N; another process's is left for the kernel to open;
// - with `guardShared`, a link in a sticky folder that everyone may write
//   is followed only if it belongs to this user or to the folder's owner,
//   as the kernel's fs.protected_symlinks has it, whether or not that is on.
// The last part need not exist (a dangling link names the file to create).
Result<Destination> FollowName(const std::string& name, bool guardShared) {
  std::string done;  // resolved so far: "" is the root
  if (name[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return IoError(Why());
    done = std::strcmp(cwd, "/") == 0 ? "" : cwd;
    std::free(cwd);
  }
  std::vector<std::string> parts;  // still to follow, the next one last
  const auto push = [&](std::string_view text) {
    std::vector<std::string> more;
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t slash = std::min(text.find('/', at), text.size());
      if (slash > at) more.emplace_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    parts.insert(parts.end(), more.rbegin(), more.rend());
  };
  push(name);
  for (int hops = 0; !parts.empty();) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      done.resize(done.rfind('/') == std::string::npos ? 0 : done.rfind('/'));
      continue;
    }
    const std::string here = done + "/" + part;
    if (bool own = false; IsDescriptorFolder(done, own)) {
      if (own && parts.empty() && part.find_first_not_of("0123456789") == std::string::npos && part.size() < 10) {
        return Destination{here, std::stoi(part)};
      }
      if (!own) {
        std::string rest = here;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) rest += "/" + *it;
        return Destination{rest};
      }
    }
    struct stat info {};
    if (::lstat(here.c_str(), &info) != 0) {
      if (errno == ENOENT && parts.empty()) return Destination{here};
      return IoError(Why());
    }
    if (!S_ISLNK(info.st_mode)) {
      if (!S_ISDIR(info.st_mode) && !parts.empty()) return IoError(std::strerror(ENOTDIR));
      done = here;
      continue;
    }
    if (++hops > 40) return IoError(std::strerror(ELOOP));
    if (guardShared) {
      struct stat folder {};
      if (::lstat(done.empty() ? "/" : done.c_str(), &folder) != 0) return IoError(Why());
      const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
      if (shared && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid) {
        return IoError("the link " + Quoted(here) +
                       " belongs to another user in a folder everyone may write (sticky), so it is not followed");
      }
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(here.c_str(), target.data(), target.size());
    if (n < 0) return IoError(Why());
    if (n == 0) return IoError(std::strerror(ENOENT));
    if (static_cast<std::size_t>(n) == target.size()) return IoError(std::strerror(ENAMETOOLONG));
    target.resize(static_cast<std::size_t>(n));
    if (target[0] == '/') done.clear();
    push(target);
  }
  return Destination{done.empty() ? "/" : done};
}

// Whether the open file `info` is one of `inputs`, as a message.
Status RefuseInputs(const struct stat& info, const std::string& path, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    struct stat read {};
    if (::stat(input.c_str(), &read) == 0 && read.st_dev == info.st_dev && read.st_ino == info.st_ino) {
      return IoError("it is " + (input == path ? std::string("also an input") : "the input " + Quoted(input)));
    }
  }
  return Status::Ok();
}

// The user's extended attributes of `from`, set on `to`. A file system
// without them, or an attribute that cannot be read or set, is passed over:
// the content matters more than its labels.
void CopyUserAttributes(const std::string& from, int to) {
  try {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) return;
    names.resize(static_cast<std::size_t>(got));
    if (names.back() != '\0') names.push_back('\0');
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
      const char* attribute = names.c_str() + at;
      if (std::strncmp(attribute, "user.", 5) != 0) continue;
      const ssize_t length = ::getxattr(from.c_str(), attribute, nullptr, 0);
      if (length < 0) continue;
      value.resize(static_cast<std::size_t>(length));
      const ssize_t read = ::getxattr(from.c_str(), attribute, value.data(), value.size());
      if (read >= 0) (void)::fsetxattr(to, attribute, value.data(), static_cast<std::size_t>(read), 0);
    }
  } catch (const std::bad_alloc&) {
  }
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
  PendingSlot slot;
  // A new file gets the mode open() gives it from the umask (and the
  // folder's default ACL), never changed afterwards. A replacement is
  // private to its owner until it has the old file's mode.
  const int raw = OpenTemporary(folder, existing != nullptr ? 0600 : 0666, temporary, slot);
  if (raw < 0) return IoError(Why());
  Descriptor fd(raw);
  bool renamed = false;
  const auto cleanUp = [&](Status status) {
    if (!renamed) ::unlink(temporary.c_str());
    return status;
  };
  if (existing != nullptr) {
    // Attributes first: setting them needs write access, which the old
    // mode may not give.
    CopyUserAttributes(target, fd.Get());
    // The owner and group the temporary file really has (a setgid folder
    // gives it the folder's group), put back where they differ and this
    // process may: a user may give a file any group they belong to, only
    // root any owner.
    struct stat made {};
    if (::fstat(fd.Get(), &made) != 0) return cleanUp(IoError(Why()));
    if (made.st_uid != existing->st_uid) (void)::fchown(fd.Get(), existing->st_uid, static_cast<gid_t>(-1));
    if (made.st_gid != existing->st_gid) (void)::fchown(fd.Get(), static_cast<uid_t>(-1), existing->st_gid);
    // After the owner: a change of owner clears the set-user-ID bits.
    ::fchmod(fd.Get(), existing->st_mode & 07777);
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
  slot.Release();
  if (!fd.Close()) return IoError(Why());
  // The rename lives in the folder: flush it too, so that after a crash the
  // folder names either the old file or the new one.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Ok();
}

// The descriptor an input's name stands for, if it is one of this
// process's own; -1 otherwise (including a name that cannot be followed,
// which open() then reports).
int NamedDescriptor(const std::string& path) {
  if (path.empty()) return -1;
  auto destination = FollowName(path, false);
  return destination.IsOk() ? destination.Value().descriptor : -1;
}

}  // namespace

Result<InputFile> InputFile::Open(const std::string& path, InputKind kind) {
  if (const int named = NamedDescriptor(path); named >= 0) return Copy(named, Quoted(path), kind);
  // Non-blocking, so that opening a FIFO never waits for a writer; reads
  // block again once it is open.
  InputFile input(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK), Quoted(path));
  if (input.mFd < 0) return IoError("cannot open " + input.mName + ": " + Why());
  const int flags = ::fcntl(input.mFd, F_GETFL);
  if (flags < 0 || ::fcntl(input.mFd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return IoError("cannot read " + input.mName + ": " + Why());
  }
  VITREL_TRY(input.Describe(kind, true));
  return input;
}

Result<InputFile> InputFile::Adopt(int fd, std::string name) { return Copy(fd, std::move(name), InputKind::kStream); }

Result<InputFile> InputFile::Copy(int fd, std::string name, InputKind kind) {
  // A copy shares the open file and its offset: reading it is reading the
  // descriptor itself.
  InputFile input(::fcntl(fd, F_DUPFD_CLOEXEC, 0), std::move(name));
  if (input.mFd < 0) return IoError("cannot read " + input.mName + ": " + Why());
  VITREL_TRY(input.Describe(kind, false));
  return input;
}

Status InputFile::Describe(InputKind kind, bool named) {
  const auto fail = [&](const std::string& why) { return IoError("cannot read " + mName + ": " + why); };
  struct stat info {};
  if (::fstat(mFd, &info) != 0) return fail(Why());
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  if (!S_ISREG(info.st_mode) && kind == InputKind::kFile) return fail("it is not a regular file");
  mRegular = S_ISREG(info.st_mode);
  // A pipe already open that ends at once is empty; a FIFO opened here
  // without waiting that does has no writer.
  mNamedFifo = named && S_ISFIFO(info.st_mode);
  if (mRegular) {
    const off_t start = ::lseek(mFd, 0, SEEK_CUR);
    mStart = start < 0 ? 0 : start;
  }
  return Status::Ok();
}

InputFile::InputFile(InputFile&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)),
      mName(std::move(other.mName)),
      mRegular(other.mRegular),
      mNamedFifo(other.mNamedFifo),
      mReadAny(other.mReadAny),
      mStart(other.mStart) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (mFd >= 0) ::close(mFd);
    mFd = std::exchange(other.mFd, -1);
    mName = std::move(other.mName);
    mRegular = other.mRegular;
    mNamedFifo = other.mNamedFifo;
    mReadAny = other.mReadAny;
    mStart = other.mStart;
  }
  return *this;
}

InputFile::~InputFile() {
  if (mFd >= 0) ::close(mFd);
}

Result<std::size_t> InputFile::Read(void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(mFd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoError("cannot read " + mName + ": " + Why());
    // A FIFO ends at once, with nothing, when nobody has it open for writing.
    if (n == 0 && mNamedFifo && !mReadAny) return IoError("cannot read " + mName + ": nothing is writing to it");
    mReadAny = mReadAny || n > 0;
    return static_cast<std::size_t>(n);
  }
}

Status InputFile::Rewind() {
  if (!mRegular || ::lseek(mFd, mStart, SEEK_SET) < 0) return IoError("cannot read " + mName + " again: " + Why());
  mReadAny = false;
  return Status::Ok();
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, InputKind kind, std::size_t limit) {
  VITREL_TRY_ASSIGN(InputFile input, InputFile::Open(path, kind));
  const auto fail = [&](const std::string& why) { return IoError("cannot read " + Quoted(path) + ": " + why); };
  struct stat info {};
  if (::fstat(input.Descriptor(), &info) != 0) return fail(Why());
  const std::uintmax_t size = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
  if (size > limit) return fail("it is larger than " + std::to_string(limit) + " bytes");
  std::vector<std::uint8_t> bytes;
  try {
    bytes.reserve(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return fail("not enough memory");
  }
  VITREL_TRY(ReadAll(input.Descriptor(), bytes, limit, Quoted(path)));
  if (bytes.empty() && input.IsNamedFifo()) return fail("nothing is writing to it");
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
  auto destination = FollowName(path, true);
  if (!destination.IsOk()) return failed(destination.GetStatus());
  struct stat existing {};
  if (const int fd = destination.Value().descriptor; fd >= 0) {
    // Written where it stands, as standard output is: the shell's lines
    // before and after it stay.
    if (::fstat(fd, &existing) != 0) return failed(IoError(Why()));
    if (Status refused = RefuseInputs(existing, path, options.inputs); !refused.IsOk()) return failed(refused);
    Status status = WriteAll(fd, bytes);
    return status.IsOk() ? status : failed(status);
  }
  const std::string& target = destination.Value().path;
  if (::stat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) return failed(IoError(Why()));
    // Nothing there yet, or a dangling link: the name at the link's end is
    // the file to create.
    Status status = ReplaceAtomically(target, bytes, nullptr, options);
    return status.IsOk() ? status : failed(status);
  }
  if (S_ISDIR(existing.st_mode)) return failed(IoError("it is a directory"));
  if (Status refused = RefuseInputs(existing, path, options.inputs); !refused.IsOk()) return failed(refused);
  if (!S_ISREG(existing.st_mode)) {
    Status status = WriteInPlace(target, bytes);
    return status.IsOk() ? status : failed(status);
  }
  // A regular file, perhaps behind links: the file itself is replaced, and
  // every link to it stays. The links are followed already; what is left
  // is another process's descriptor in /proc, which the kernel names.
  char* resolved = ::realpath(target.c_str(), nullptr);
  if (resolved == nullptr) return failed(IoError(Why()));
  const std::string file = resolved;
  std::free(resolved);
  Status status = ReplaceAtomically(file, bytes, &existing, options);
  return status.IsOk() ? status : failed(status);
}

Status WriteDescriptorBytes(int fd, const std::vector<std::uint8_t>& bytes, std::string_view name) {
  Status status = WriteAll(fd, bytes);
  if (!status.IsOk()) return IoError("cannot write " + std::string(name) + ": " + status.Message());
  return status;
}

void RemoveTemporariesOnSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RemovePendingTemporariesAndRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace vitrel
