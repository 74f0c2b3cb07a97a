#pragma once

/// @file
/// Reading inputs within a limit, and writing files so that the old one is
/// never damaged.

#include <vitrel/base/export.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/base/text.h>

namespace vitrel {

/// The most bytes an input file (a picture, a document) may hold: 64 MiB.
/// Endless streams such as /dev/zero are refused once they pass it.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;  // 64 MiB

/// What an input may be besides a regular file.
enum class InputKind : std::uint8_t {
  /// A regular file only. A FIFO, device or socket is refused at once, and
  /// opening one never waits for a writer.
  kFile = 0,
  /// A regular file or a stream (pipe, FIFO, terminal, device), read to its
  /// end: for inputs whose job is to be read as they come.
  kStream = 1,
};

/// An input open for reading, closed when it goes out of scope.
/// - "/dev/stdin", "/dev/fd/N", "/proc/self/fd/N" (or a link to one) is this
///   process's own descriptor N, read from where it stands, as "-" reads
///   standard input; nothing opens it again.
/// - A FIFO named is opened without waiting for a writer. What its writers
///   write is read to the end; one that gives nothing at all, because nobody
///   has it open for writing, is refused at once ("nothing is writing to
///   it"). A pipe already open (standard input) that ends at once is empty.
/// - For InputKind::kFile anything but a regular file is refused, and a
///   directory always is.
class VITREL_EXPORT InputFile {
 public:
  /// Opens `path` as described above; messages name it.
  [[nodiscard]] static Result<InputFile> Open(const std::string& path, InputKind kind);
  /// An open descriptor (standard input), named `name` in messages. It stays
  /// open after this one closes.
  [[nodiscard]] static Result<InputFile> Adopt(int fd, std::string name);

  /// Takes over `other`'s descriptor; `other` is left closed.
  InputFile(InputFile&& other) noexcept;
  /// Closes this one's descriptor and takes over `other`'s.
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  /// The open descriptor, owned by this object.
  [[nodiscard]] int Descriptor() const { return mFd; }
  /// A regular file, which can be read again from where reading began.
  [[nodiscard]] bool IsRegular() const { return mRegular; }
  /// A FIFO this opened by its name, refused if it gives nothing at all.
  [[nodiscard]] bool IsNamedFifo() const { return mNamedFifo; }
  /// Up to `size` bytes; 0 at the end.
  [[nodiscard]] Result<std::size_t> Read(void* buffer, std::size_t size);
  /// Back to where reading began, for a regular file read twice: the same
  /// open file, whatever its name now names.
  [[nodiscard]] Status Rewind();

 private:
  InputFile(int fd, std::string name) : mFd(fd), mName(std::move(name)) {}
  [[nodiscard]] static Result<InputFile> Copy(int fd, std::string name, InputKind kind);
  /// Checks the kind of file open; `named`: opened here by its name.
  [[nodiscard]] Status Describe(InputKind kind, bool named);

  int mFd = -1;
  std::string mName;  // quoted, as messages show it
  bool mRegular = false;
  bool mNamedFifo = false;
  bool mReadAny = false;
  std::int64_t mStart = 0;
};

/// Reads a whole input of at most `limit` bytes, opened as InputFile opens
/// it. Messages name the file (one that cannot be opened, a directory, one
/// too large or of the wrong kind, a FIFO nobody writes to).
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                              InputKind kind = InputKind::kFile,
                                                              std::size_t limit = kMaxInputBytes);
/// The same as ReadFileBytes() from an open descriptor (standard input),
/// named `name` in messages. The descriptor stays open.
[[nodiscard]] VITREL_EXPORT Result<std::vector<std::uint8_t>> ReadDescriptorBytes(int fd, std::string_view name,
                                                                    std::size_t limit = kMaxInputBytes);

/// How ReplaceFile() writes.
struct VITREL_EXPORT WriteOptions {
  /// Files being read while this one is written: writing onto any of them
  /// (by any name or link) is refused.
  std::vector<std::string> inputs;
  /// Called once the new content is complete and flushed, just before it
  /// takes the old one's place; a failure stops the write there and leaves
  /// the old file (tests use it to stand for a crash).
  std::function<Status()> beforeRename;
  /// Whether the folder is cleared of the temporary files of killed writes
  /// first. A caller that writes many files into one folder (frames) asks
  /// for it once.
  bool removeStale = true;
};

/// Puts `bytes` at `path`, never damaging what is there:
/// - A regular file, or a name that does not exist yet, is replaced
///   atomically: the bytes go to a temporary file in the same folder, which
///   is flushed to disk and renamed over the target, and the folder is
///   flushed. The old file keeps its mode, its user.* extended attributes
///   where the file system has them and, where this process may set them,
///   its owner and group; a new file gets 0666 less the umask. Any failure
///   leaves the old file whole. Hard links to the old file keep the old
///   content.
/// - A symbolic link is followed: the file it names is replaced and the link
///   stays. A dangling link names the file to create. A link in a sticky
///   folder that everyone may write (/tmp) is not followed when it belongs
///   to neither this user nor the folder's owner.
/// - "/dev/stdout", "/dev/fd/N", "/proc/self/fd/N" (or a link to one) is
///   this process's own descriptor N, written where it stands, never opened
///   again, truncated or replaced.
/// - Anything else (a device, a FIFO, a socket, a terminal) is opened and
///   written in place, never replaced. A FIFO nobody reads is refused at once.
/// - A directory is refused.
/// Temporary files of writes that were killed are removed by later writes
/// into the same folder; nothing else there is ever touched.
VITREL_EXPORT Status ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, const WriteOptions& options = {});

/// Has SIGTERM, SIGINT and SIGHUP remove the temporary file of every write
/// under way before they end the process as they would have. For programs:
/// a signal the process already ignores or handles is left alone.
VITREL_EXPORT void RemoveTemporariesOnSignals();

/// Writes all of `bytes` to an open descriptor (standard output), named
/// `name` in messages.
VITREL_EXPORT Status WriteDescriptorBytes(int fd, const std::vector<std::uint8_t>& bytes, std::string_view name);

/// The prefix of the temporary files ReplaceFile() makes: a dot, so that
/// they stay out of listings, and a name no user would choose for a file of
/// their own. The whole name is the prefix and six letters or digits.
inline constexpr std::string_view kTemporaryPrefix = ".~vitrel-";

}  // namespace vitrel
