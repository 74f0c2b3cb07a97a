/*
 * Moves the commands' bytes between files, standard streams and memory, and turns failures into
 * Status values. Images are encoded in full before WriteOutput sends them to standard output or
 * replaces a file. TraceBuffer collects stream output and writes it to standard output when full
 * or synced, remembering the first error.
 */
#include "app/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace vitrel::app {

void PrepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only EBADF means the number is closed; going upwards from 0 ensures lower ones are already
    // taken.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one. Read-only, so that a write to a
    // closed standard output fails (EBADF) instead of vanishing.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) ::close(held);
  }
  // With these signals ignored, a broken pipe or a file size limit makes write fail with an error
  // that can be reported, instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool IsStandardStream(const std::string& path) { return path == "-" || path == "/dev/stdout"; }

std::string InputName(const std::string& path) { return path == "-" ? "standard input" : Quoted(path); }

Result<std::vector<std::uint8_t>> ReadInput(const std::string& path, InputKind kind) {
  if (path == "-") return ReadDescriptorBytes(STDIN_FILENO, "standard input");
  return ReadFileBytes(path, kind);
}

Status WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   const std::vector<std::string>& inputs) {
  if (IsStandardStream(path)) return WriteDescriptorBytes(STDOUT_FILENO, bytes, "standard output");
  WriteOptions options;
  for (const std::string& input : inputs) {
    // Standard input has no path to pass on.
    if (input != "-") options.inputs.push_back(input);
  }
  return ReplaceFile(path, bytes, options);
}

Status WriteOutputImage(const Image& image, const std::string& path, MaskOutput mask,
                        const std::vector<std::string>& inputs) {
  // The format is settled first, so an unsuitable name fails before any encoding.
  VITREL_TRY_ASSIGN(const ImageFormat format, ImageFormatFor(path));
  auto bytes = EncodeImage(image, format, mask);
  if (!bytes.IsOk()) return bytes.GetStatus();
  return WriteOutput(path, bytes.Value(), inputs);
}

Status TraceBuffer::Error() const {
  if (mErrno == 0) return Status::Ok();
  return IoError(std::string("cannot write the trace to standard output: ") + std::strerror(mErrno));
}

bool TraceBuffer::Flush() {
  const char* at = pbase();
  // Once an error is recorded, later flushes write nothing and just discard the buffer.
  while (mErrno == 0 && at < pptr()) {
    const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
    if (n < 0) {
      if (errno == EINTR) continue;
      mErrno = errno;
      break;
    }
    // A write may take only part of the data; the loop continues with the rest.
    at += n;
  }
  setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
  return mErrno == 0;
}

TraceBuffer::int_type TraceBuffer::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  // An eof argument asks for a flush only, so no character is stored.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int TraceBuffer::sync() { return Flush() ? 0 : -1; }

}  // namespace vitrel::app
