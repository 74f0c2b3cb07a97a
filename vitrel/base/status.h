#pragma once

/// @file
/// Status and Result: how every operation that can fail reports it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

/// Vitrel's public API: the control, its hosts' interface, what it draws
/// with, and form documents.
namespace vitrel {

/// What went wrong, coarse enough for a caller to branch on.
enum class StatusCode : std::uint8_t {
  kOk = 0,               ///< nothing went wrong
  kInvalidArgument = 1,  ///< bad input from outside (a value, a file, a size)
  kPlatformFailure = 2,  ///< a host or surface service reported a failure
  kConversion = 3,       ///< a stored value cannot be converted to the needed type
  kIoError = 4,          ///< a file could not be read or written
  kUnsupported = 5,      ///< an input the library does not handle
};

/// The outcome of every operation that can fail. An ok status is a code and
/// a null pointer: making, passing and dropping one costs next to nothing,
/// which matters in loops that set one pixel per call.
class [[nodiscard]] Status {
 public:
  /// An ok status.
  Status() = default;
  /// A failure of kind `code`, saying why in `message` (one line).
  Status(StatusCode code, std::string message)
      : mCode(code), mMessage(std::make_unique<std::string>(std::move(message))) {}
  /// A copy, message included.
  Status(const Status& other)
      : mCode(other.mCode), mMessage(other.mMessage ? std::make_unique<std::string>(*other.mMessage) : nullptr) {}
  /// Takes a copy of `other`, message included.
  Status& operator=(const Status& other) {
    if (this != &other) *this = Status(other);
    return *this;
  }
  /// Takes `other`'s code and message.
  Status(Status&&) noexcept = default;
  /// Takes `other`'s code and message.
  Status& operator=(Status&&) noexcept = default;

  /// An ok status, as a caller returns it.
  static Status Ok() { return {}; }

  /// Whether the operation succeeded.
  bool IsOk() const { return mCode == StatusCode::kOk; }
  /// The kind of failure; StatusCode::kOk for success.
  StatusCode Code() const { return mCode; }
  /// Why it failed, one line that names the input; empty for success.
  const std::string& Message() const {
    static const std::string kNone;
    return mMessage ? *mMessage : kNone;
  }

 private:
  StatusCode mCode = StatusCode::kOk;
  std::unique_ptr<std::string> mMessage;
};

/// A StatusCode::kInvalidArgument failure: bad input from outside.
inline Status InvalidArgument(std::string message) {
  return {StatusCode::kInvalidArgument, std::move(message)};
}
/// A StatusCode::kPlatformFailure failure: a host or surface service failed.
inline Status PlatformFailure(std::string message) {
  return {StatusCode::kPlatformFailure, std::move(message)};
}
/// A StatusCode::kConversion failure: a stored value of the wrong type.
inline Status ConversionFailure(std::string message) {
  return {StatusCode::kConversion, std::move(message)};
}
/// A StatusCode::kIoError failure: a file could not be read or written.
inline Status IoError(std::string message) { return {StatusCode::kIoError, std::move(message)}; }

/// A value or the status that explains its absence.
template <typename T>
class [[nodiscard]] Result {
 public:
  /// A result that holds `value`.
  Result(T value) : mValue(std::move(value)) {}  // NOLINT: implicit by design
  /// A failed result; `status` is not ok.
  Result(Status status) : mStatus(std::move(status)) {}  // NOLINT: implicit by design

  /// Whether it holds a value.
  bool IsOk() const { return mStatus.IsOk(); }
  /// Why it holds no value; ok when it does.
  const Status& GetStatus() const& { return mStatus; }
  /// The status, moved out.
  Status TakeStatus() && { return std::move(mStatus); }
  /// The value; only when IsOk().
  T& Value() & { return *mValue; }
  /// The value; only when IsOk().
  const T& Value() const& { return *mValue; }
  /// The value, moved out; only when IsOk().
  T TakeValue() && { return std::move(*mValue); }

 private:
  Status mStatus;
  std::optional<T> mValue;
};

}  // namespace vitrel

/// @cond INTERNAL
#define VITREL_CONCAT_INNER(a, b) a##b
#define VITREL_CONCAT(a, b) VITREL_CONCAT_INNER(a, b)
/// @endcond

/// Returns the status of `expr` from the current function unless it is ok.
#define VITREL_TRY(expr)                                 \
  do {                                                   \
    ::vitrel::Status vitrel_try_status_ = (expr);        \
    if (!vitrel_try_status_.IsOk()) return vitrel_try_status_; \
  } while (false)

/// @cond INTERNAL
#define VITREL_TRY_ASSIGN_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                            \
  if (!tmp.IsOk()) return std::move(tmp).TakeStatus(); \
  decl = std::move(tmp).TakeValue()
/// @endcond

/// `VITREL_TRY_ASSIGN(auto x, Compute());` declares x from the value of a
/// Result, or returns its status from the current function.
#define VITREL_TRY_ASSIGN(decl, expr) \
  VITREL_TRY_ASSIGN_IMPL(VITREL_CONCAT(vitrel_try_result_, __LINE__), decl, expr)
