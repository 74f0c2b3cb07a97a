#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include <vitrel/base/files.h>
#include <vitrel/base/status.h>
#include <vitrel/render/image.h>
#include <vitrel/render/image_io.h>

namespace vitrel::app {

// The tool's files. "-" is standard input for an input and standard output
// for an output; every other name goes through the library's rules.

// Prepares the process before anything else runs: a standard descriptor
// that was closed is held by a descriptor that cannot be written (so no
// file the tool opens takes its number, and writing to it fails), and
// SIGPIPE and SIGXFSZ are ignored, so that a closed pipe or a file size
// limit is a write error reported like any other.
void PrepareStandardStreams();

[[nodiscard]] bool IsStandardStream(const std::string& path);

// The whole input; "-" reads standard input to its end.
[[nodiscard]] Result<std::vector<std::uint8_t>> ReadInput(const std::string& path, InputKind kind);
// How an input is named in messages.
[[nodiscard]] std::string InputName(const std::string& path);

// Writes `bytes` to `path` ("-" or /dev/stdout: standard output), refusing
// to write onto any of `inputs`.
Status WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   const std::vector<std::string>& inputs);
// The image in the format the path's extension names (PNG for "-"),
// through WriteOutput.
Status WriteOutputImage(const Image& image, const std::string& path, MaskOutput mask,
                        const std::vector<std::string>& inputs);

// Standard output for a trace, buffered, that keeps the first write error
// (and writes nothing after it) so that the caller can report it.
class TraceBuffer final : public std::streambuf {
 public:
  TraceBuffer() { setp(mBuffer.data(), mBuffer.data() + mBuffer.size()); }
  TraceBuffer(const TraceBuffer&) = delete;
  TraceBuffer& operator=(const TraceBuffer&) = delete;
  // What is still held is written, also when the session ends by an
  // exception (memory run out): the trace stays whole up to there.
  ~TraceBuffer() override { Flush(); }

  // The first write error, or ok.
  [[nodiscard]] Status Error() const;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Flush();

  // On the heap: the TraceBuffer itself lives on its caller's stack, which may be small.
  std::vector<char> mBuffer = std::vector<char>(65536);
  int mErrno = 0;
};

}  // namespace vitrel::app
