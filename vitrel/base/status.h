#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vitrel {

// What went wrong, coarse enough for a caller to branch on.
enum class StatusCode : std::uint8_t {
  kOk = 0,
  kInvalidArgument = 1,  // bad input from outside (a value, a file, a size)
  kPlatformFailure = 2,  // a host or surface service reported a failure
  kConversion = 3,       // a stored value cannot be converted to the needed type
  kIoError = 4,          // a file could not be read or written
  kUnsupported = 5,      // an input the library does not handle
};

// The outcome of every operation that can fail. An ok status is a code and
// a null pointer: making, passing and dropping one costs next to nothing,
// which matters in loops that set one pixel per call.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(StatusCode code, std::string message)
      : mCode(code), mMessage(std::make_unique<std::string>(std::move(message))) {}
  Status(const Status& other)
      : mCode(other.mCode), mMessage(other.mMessage ? std::make_unique<std::string>(*other.mMessage) : nullptr) {}
  Status& operator=(const Status& other) {
    if (this != &other) *this = Status(other);
    return *this;
  }
  Status(Status&&) noexcept = default;
  Status& operator=(Status&&) noexcept = default;

  static Status Ok() { return {}; }

  bool IsOk() const { return mCode == StatusCode::kOk; }
  StatusCode Code() const { return mCode; }
  const std::string& Message() const {
    static const std::string kNone;
    return mMessage ? *mMessage : kNone;
  }

 private:
  StatusCode mCode = StatusCode::kOk;
  std::unique_ptr<std::string> mMessage;
};

inline Status InvalidArgument(std::string message) {
  return {StatusCode::kInvalidArgument, std::move(message)};
}
inline Status PlatformFailure(std::string message) {
  return {StatusCode::kPlatformFailure, std::move(message)};
}
inline Status ConversionFailure(std::string message) {
  return {StatusCode::kConversion, std::move(message)};
}
inline Status IoError(std::string message) { return {StatusCode::kIoError, std::move(message)}; }

// A value or the status that explains its absence.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : mValue(std::move(value)) {}  // NOLINT: implicit by design
  Result(Status status) : mStatus(std::move(status)) {}  // NOLINT: implicit by design

  bool IsOk() const { return mStatus.IsOk(); }
  const Status& GetStatus() const& { return mStatus; }
  Status TakeStatus() && { return std::move(mStatus); }
  T& Value() & { return *mValue; }
  const T& Value() const& { return *mValue; }
  T TakeValue() && { return std::move(*mValue); }

 private:
  Status mStatus;
  std::optional<T> mValue;
};

}  // namespace vitrel

#define VITREL_CONCAT_INNER(a, b) a##b
#define VITREL_CONCAT(a, b) VITREL_CONCAT_INNER(a, b)

// Return the status of `expr` from the current function unless it is ok.
#define VITREL_TRY(expr)                                 \
  do {                                                   \
    ::vitrel::Status vitrel_try_status_ = (expr);        \
    if (!vitrel_try_status_.IsOk()) return vitrel_try_status_; \
  } while (false)

#define VITREL_TRY_ASSIGN_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                            \
  if (!tmp.IsOk()) return std::move(tmp).TakeStatus(); \
  decl = std::move(tmp).TakeValue()

// `VITREL_TRY_ASSIGN(auto x, Compute());` declares x from the value of a
// Result, or returns its status.
#define VITREL_TRY_ASSIGN(decl, expr) \
  VITREL_TRY_ASSIGN_IMPL(VITREL_CONCAT(vitrel_try_result_, __LINE__), decl, expr)
