#pragma once

// Private to the documents: Base64 for the pictures they hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vitrel {

// Standard base64 with padding, as documents carry pictures.
[[nodiscard]] std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
// Strict: only the standard alphabet, correct padding, no white space.
// nullopt for anything else.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace vitrel
