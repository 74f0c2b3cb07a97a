#pragma once

/// @file
/// Reading inputs within a limit, and writing files so that the old one is
/// never damaged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

/// Reads a whole input of at most `limit` bytes. Messages name the file
/// (one that cannot be opened, a directory, one too large or of the wrong
/// kind).
[[nodiscard]] Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                              InputKind kind = InputKind::kFile,
                                                              std::size_t limit = kMaxInputBytes);
/// The same as ReadFileBytes() from an open descriptor (standard input),
/// named `name` in messages. The descriptor stays open.
[[nodiscard]] Result<std::vector<std::uint8_t>> ReadDescriptorBytes(int fd, std::string_view name,
                                                                    std::size_t limit = kMaxInputBytes);

/// How ReplaceFile() writes.
struct WriteOptions {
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
///   flushed. The old file keeps its mode and, where this process may set
///   it, its owner. Any failure leaves the old file whole.
/// - A symbolic link is followed: the file it names is replaced and the link
///   stays. A dangling link names the file to create.
/// - Anything else (a device, a FIFO, a socket, a terminal) is opened and
///   written in place, never replaced. A FIFO nobody reads is refused at once.
/// - A directory is refused.
///
/// Temporary files of writes that were killed are removed by later writes
/// into the same folder; nothing else there is ever touched.
Status ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, const WriteOptions& options = {});

/// Writes all of `bytes` to an open descriptor (standard output), named
/// `name` in messages.
Status WriteDescriptorBytes(int fd, const std::vector<std::uint8_t>& bytes, std::string_view name);

/// The prefix of the temporary files ReplaceFile() makes: a dot, so that
/// they stay out of listings, and a name no user would choose for a file of
/// their own. The whole name is the prefix and six letters or digits.
inline constexpr std::string_view kTemporaryPrefix = ".~vitrel-";

}  // namespace vitrel
