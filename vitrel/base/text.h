#pragma once

/// @file
/// Text helpers for messages: quoting, escaping, and how near two names are.

#include <vitrel/base/export.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace vitrel {

/// `text` between single quotes, with control characters and bytes that are
/// not UTF-8 written as escapes (`\n`, `\t`, `\x1B`), so that a message that
/// quotes a name or a value stays one printable line.
[[nodiscard]] VITREL_EXPORT std::string Quoted(std::string_view text);
/// The same escapes as Quoted() without the quotes.
[[nodiscard]] VITREL_EXPORT std::string Printable(std::string_view text);

/// The edits (insertions, deletions, substitutions, swaps of neighbours)
/// that turn `a` into `b`, letter case aside when `ignoreCase`: how near a
/// misspelt name is to one that exists.
[[nodiscard]] VITREL_EXPORT std::size_t EditDistance(std::string_view a, std::string_view b, bool ignoreCase = false);

}  // namespace vitrel
