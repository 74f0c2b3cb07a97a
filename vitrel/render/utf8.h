#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vitrel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at `pos` and moves `pos` past it.
// Malformed input (a stray continuation byte, a truncated or overlong
// sequence, a surrogate, a value above U+10FFFF) yields U+FFFD and consumes
// one byte, so decoding always makes progress and never reads past the end.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// The offset of the first byte of `text` that begins no well-formed UTF-8
// sequence (by DecodeUtf8's rules), or nullopt when all of it is UTF-8.
[[nodiscard]] std::optional<std::size_t> FirstMalformedUtf8(std::string_view text);

}  // namespace vitrel
