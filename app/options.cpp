/*
 * Turns the text of options and script words into colours, styles, states, sizes and numbers, and
 * words the message when it cannot. A parser that takes names tries them first, then a number
 * where one is allowed, and a number counts only if the whole text was used. A failure is an
 * InvalidArgument that quotes the text and lists what is accepted. ParseBits and ParseInt32 do the
 * number work for colours, styles and alignments, and Nearest supplies the spelling hint at the
 * end of a message.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include <vitrel/base/text.h>
#include <vitrel/render/styles.h>
#include <vitrel/render/utf8.h>

namespace vitrel::app {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for a negative char, so the lambda takes each byte as unsigned.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// An integer in [-2^31, 2^32 - 1], so that both the signed and the unsigned
// spelling of a colour are accepted; the bits are kept.
std::optional<std::uint32_t> ParseBits(std::string_view text) {
  int base = 10;
  bool negative = false;
  if (text.starts_with("0x") || text.starts_with("0X") || text.starts_with("&H") || text.starts_with("&h")) {
    text.remove_prefix(2);
    base = 16;
  } else if (text.starts_with("-")) {
    // from_chars reads no minus sign into an unsigned type, so the sign is taken off here; a
    // second one, as in "--5", is then refused.
    text.remove_prefix(1);
    negative = true;
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Every character must have been used: "12ab" reads as 12 but stops at the 'a', so it is
  // refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    // The largest magnitude is 0x80000000, for -2147483648. Negating in 64 bits and then narrowing
    // gives the two's complement pattern, so -1 becomes 0xFFFFFFFF.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<std::uint32_t>(-static_cast<std::int64_t>(value));
  }
  if (value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::string> Nearest(std::string_view name, const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  // Starting at 3 with a strict comparison lets through distances up to 2 and keeps the earlier of
  // two equals: "rendr" is one edit from "render", so that is taken.
  std::size_t bestDistance = 3;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(name, candidate, /*ignoreCase=*/true);
    if (distance < bestDistance && distance < candidate.size()) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  const auto nearest = Nearest(name, candidates);
  return nearest ? "; did you mean " + Quoted(*nearest) + "?" : std::string();
}

Result<Color> ParseColor(std::string_view text) {
  // With any other length the text goes to ParseBits, which refuses the '#'; seven characters with
  // a bad digit go straight to the error.
  if (text.size() == 7 && text[0] == '#') {
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (error == std::errc() && end == text.data() + 7) return Color::FromHex(rgb);
  } else if (const auto bits = ParseBits(text)) {
    return Color(*bits);
  }
  return InvalidArgument("bad colour " + Quoted(text) +
                         ": expected #RRGGBB or an integer from -2147483648 to 4294967295 (decimal, 0x... or &H...)");
}

Result<std::int32_t> ParseInt32(std::string_view text, std::string_view what) {
  // The prefix decides the range: decimal must fit the signed type, so 4294967295 is refused here
  // although ParseColor takes it.
  const bool hex = text.starts_with("0x") || text.starts_with("0X") || text.starts_with("&H") || text.starts_with("&h");
  if (hex) {
    // A hexadecimal value is a bit pattern: 0xFFFFFFFF is -1.
    if (const auto bits = ParseBits(text)) return static_cast<std::int32_t>(*bits);
  } else {
    std::int32_t value = 0;
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
  }
  return InvalidArgument("bad " + std::string(what) + " " + Quoted(text) +
                         ": expected an integer from -2147483648 to 2147483647 (or 0x... or &H..., 32 bits)");
}

std::string StyleNames(std::string_view separator) {
  std::string names;
  for (const StyleRow& row : AllStyles()) {
    if (!names.empty()) names += separator;
    names += row.shortName;
  }
  return names + ", " + std::string(DisplayName(AllStyles().front())) + " ... " +
         std::string(DisplayName(AllStyles().back()));
}

Result<eStyle> ParseStyle(std::string_view text) {
  if (const auto style = StyleFromName(text)) return *style;
  // The number is cast without asking whether a style has it, so whoever receives the eStyle must
  // cope with values outside the named ones.
  if (auto number = ParseInt32(text, "style"); number.IsOk()) return static_cast<eStyle>(number.Value());
  std::vector<std::string> names;
  for (const StyleRow& row : AllStyles()) {
    names.emplace_back(row.shortName);
    names.emplace_back(DisplayName(row));
  }
  return InvalidArgument("bad style " + Quoted(text) + ": expected " + StyleNames(", ") +
                         ", or a number from -2147483648 to 2147483647" + DidYouMean(text, names));
}

Result<eState> ParseState(std::string_view text) {
  if (const auto state = StateFromName(text)) return *state;
  return InvalidArgument("bad state " + Quoted(text) +
                         ": expected normal, pressed, focus, hover, checked, or eNormal ... eChecked" +
                         DidYouMean(text, {"normal", "pressed", "focus", "hover", "checked", "eNormal", "ePressed",
                                           "eFocus", "eHover", "eChecked"}));
}

Result<eAlignment> ParseAlignment(std::string_view text) {
  // Lowering the text first lets "Top", "PIC_TOP" and "pic_top" all match.
  const std::string lower = Lower(text);
  if (lower == "top" || lower == "pic_top") return eAlignment::PIC_TOP;
  if (lower == "bottom" || lower == "pic_bottom") return eAlignment::PIC_BOTTOM;
  if (lower == "left" || lower == "pic_left") return eAlignment::PIC_LEFT;
  if (lower == "right" || lower == "pic_right") return eAlignment::PIC_RIGHT;
  if (auto number = ParseInt32(text, "alignment"); number.IsOk()) return static_cast<eAlignment>(number.Value());
  return InvalidArgument("bad alignment " + Quoted(text) +
                         ": expected top, bottom, left, right, or a number from -2147483648 to 2147483647" +
                         DidYouMean(text, {"top", "bottom", "left", "right", "PIC_TOP", "PIC_BOTTOM", "PIC_LEFT",
                                           "PIC_RIGHT"}));
}

Result<Size> ParseSize(std::string_view text) {
  // The first x splits the text, so "0x10" is width 0 and height 10, not a hexadecimal number. In
  // "1x2x3" the second part stops at its own x and is refused.
  const auto x = text.find_first_of("xX");
  if (x != std::string_view::npos) {
    Size size;
    const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
    const auto [wEnd, wError] = std::from_chars(w.data(), w.data() + w.size(), size.width);
    const auto [hEnd, hError] = std::from_chars(h.data(), h.data() + h.size(), size.height);
    if (!w.empty() && !h.empty() && wError == std::errc() && hError == std::errc() && wEnd == w.data() + w.size() &&
        hEnd == h.data() + h.size() && size.width >= 0 && size.height >= 0) {
      return size;
    }
  }
  return InvalidArgument("bad size " + Quoted(text) +
                         ": expected WxH in whole pixels from 0 to 2147483647, such as 195x119");
}

Result<Bool16> ParseBool(std::string_view text, std::string_view what) {
  const std::string lower = Lower(text);
  if (lower == "true") return kTrue16;
  if (lower == "false") return kFalse16;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Read in 32 bits and then held to 16, so 40000 is refused rather than wrapped. A number is
  // passed on as it is: 5 is not turned into kTrue16.
  if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value >= -32768 && value <= 32767) {
    return static_cast<Bool16>(value);
  }
  return InvalidArgument("bad " + std::string(what) + " " + Quoted(text) +
                         ": expected true, false or an integer from -32768 to 32767");
}

std::optional<std::string> NotUtf8(std::string_view text) {
  const auto bad = FirstMalformedUtf8(text);
  if (!bad) return std::nullopt;
  // The offset counts from zero and the message from one, so offset 2 is printed as byte 3.
  return "the byte " + Printable(text.substr(*bad, 1)) + " (byte " + std::to_string(*bad + 1) + ") is not UTF-8";
}

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
  const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
  // The limits and their text are captured by value, since the validator outlives this call. To
  // CLI11 an empty string from the lambda means that the value passes.
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        std::int64_t value = 0;
        // from_chars takes a minus sign for a signed type, so the digits are checked on their own.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // An overflow leaves `value` at 0, which a minimum of 0 would let through, so the error
        // code has to be tested as well.
        if (!digits || error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
          return Quoted(text) + " is not a whole number " + range;
        }
        // "007" is handed on as "7".
        text = std::to_string(value);
        return {};
      },
      "");
}

}  // namespace vitrel::app
