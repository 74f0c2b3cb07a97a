#include <vitrel/control/property_bag.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <vitrel/base/numeric.h>

namespace vitrel {

namespace {

std::optional<std::int64_t> AsNumber(const PropertyValue& value) {
  if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
  if (const auto* v = std::get_if<BagBool>(&value)) return v->value;
  return std::nullopt;
}

Status Mismatch(std::string_view key, std::string_view wanted) {
  return ConversionFailure("property '" + std::string(key) + "' cannot be converted to " + std::string(wanted));
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A numeric string as stored values are written: a decimal number (a
// fraction is taken to the nearest integer, ties to even) or &H followed by
// up to eight hexadecimal digits, read as a 32-bit pattern.
std::optional<std::int32_t> ParseNumber(std::string_view raw) {
  const std::string_view text = Trim(raw);
  if (text.empty()) return std::nullopt;
  if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
    const std::string_view digits = text.substr(2);
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return static_cast<std::int32_t>(value);
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  // Hexadecimal floats and "inf" are not stored numbers.
  for (const char c : copy) {
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return std::nullopt;
  }
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return RoundToInt(value);
}

}  // namespace

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  const auto na = AsNumber(a), nb = AsNumber(b);
  if (na && nb) return *na == *nb;
  if (na || nb) return false;
  return a == b;
}

Result<std::string> ToBagString(const PropertyValue& value, std::string_view key) {
  if (const auto* v = std::get_if<std::string>(&value)) return *v;
  if (const auto* v = std::get_if<BagBool>(&value)) return std::string(v->value != 0 ? "True" : "False");
  if (const auto n = AsNumber(value)) return std::to_string(*n);
  return Mismatch(key, "a string");
}

Result<std::int32_t> ToBagInt32(const PropertyValue& value, std::string_view key) {
  if (const auto n = AsNumber(value)) return static_cast<std::int32_t>(*n);
  if (const auto* v = std::get_if<std::string>(&value)) {
    if (const auto parsed = ParseNumber(*v)) return *parsed;
  }
  return Mismatch(key, "a 32-bit integer");
}

Result<std::int16_t> ToBagBool(const PropertyValue& value, std::string_view key) {
  const auto truth = [](std::int64_t n) { return static_cast<std::int16_t>(n != 0 ? -1 : 0); };
  if (const auto* v = std::get_if<BagBool>(&value)) return v->value;
  if (const auto n = AsNumber(value)) return truth(*n);
  if (const auto* v = std::get_if<std::string>(&value)) {
    const std::string_view text = Trim(*v);
    if (EqualsIgnoringCase(text, "True")) return static_cast<std::int16_t>(-1);
    if (EqualsIgnoringCase(text, "False")) return static_cast<std::int16_t>(0);
    if (const auto parsed = ParseNumber(text)) return truth(*parsed);
  }
  return Mismatch(key, "a Boolean");
}

Result<PictureRef> ToBagPicture(const PropertyValue& value, std::string_view key) {
  if (const auto* v = std::get_if<BagPicture>(&value)) return v->picture;
  return Mismatch(key, "a picture");
}

Result<PropertyValue> MemoryPropertyBag::ReadProperty(std::string_view key, const PropertyValue& defaultValue) {
  if (const auto found = mValues.find(key); found != mValues.end()) return found->second;
  return defaultValue;
}

Status MemoryPropertyBag::WriteProperty(std::string_view key, const PropertyValue& value,
                                        const std::optional<PropertyValue>& defaultValue) {
  if (defaultValue && SameValue(value, *defaultValue)) {
    Erase(key);
    return Status::Ok();
  }
  mValues.insert_or_assign(std::string(key), value);
  return Status::Ok();
}

void MemoryPropertyBag::Erase(std::string_view key) {
  if (const auto found = mValues.find(key); found != mValues.end()) mValues.erase(found);
}

const PropertyValue* MemoryPropertyBag::Find(std::string_view key) const {
  const auto found = mValues.find(key);
  return found == mValues.end() ? nullptr : &found->second;
}

}  // namespace vitrel
