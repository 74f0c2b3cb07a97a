#pragma once

/// @file
/// PropertyBag: how the control's properties are saved and loaded.

#include <vitrel/base/export.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <vitrel/base/status.h>
#include <vitrel/render/picture.h>

namespace vitrel {

/// A Boolean as it travels through a bag: 16 bits, true is -1.
struct VITREL_EXPORT BagBool {
  std::int16_t value = 0;  ///< -1 for true, 0 for false
  /// Whether both hold the same number.
  friend bool operator==(BagBool a, BagBool b) { return a.value == b.value; }
  /// Whether the numbers differ.
  friend bool operator!=(BagBool a, BagBool b) { return !(a == b); }
};

/// A picture reference, or none.
struct VITREL_EXPORT BagPicture {
  PictureRef picture;  ///< the picture; null for none
  /// Whether both refer to the same picture object, or both to none.
  friend bool operator==(const BagPicture& a, const BagPicture& b) { return a.picture == b.picture; }
};

/// The typed values a property bag holds.
using PropertyValue = std::variant<std::string, BagPicture, std::int16_t, std::int32_t, BagBool>;

/// Whether two values are equal as stored values: numbers compare by value
/// whatever their width, and a Boolean counts as its number (-1 or 0).
[[nodiscard]] VITREL_EXPORT bool SameValue(const PropertyValue& a, const PropertyValue& b);

// Conversions a read needs. Each fails with a status that names the key.
/// `value`, read under `key`, as a string.
[[nodiscard]] VITREL_EXPORT Result<std::string> ToBagString(const PropertyValue& value, std::string_view key);
/// `value`, read under `key`, as a 32-bit number.
[[nodiscard]] VITREL_EXPORT Result<std::int32_t> ToBagInt32(const PropertyValue& value, std::string_view key);
/// `value`, read under `key`, as a Boolean's 16-bit number (-1 or 0).
[[nodiscard]] VITREL_EXPORT Result<std::int16_t> ToBagBool(const PropertyValue& value, std::string_view key);
/// `value`, read under `key`, as a picture reference (null for none).
[[nodiscard]] VITREL_EXPORT Result<PictureRef> ToBagPicture(const PropertyValue& value, std::string_view key);

/// The store of named values that a host keeps with its documents.
class VITREL_EXPORT PropertyBag {
 public:
  /// Bags are used through this interface and may be deleted through it.
  virtual ~PropertyBag() = default;
  /// The value stored under `key`, or `defaultValue` when the key is absent.
  [[nodiscard]] virtual Result<PropertyValue> ReadProperty(std::string_view key, const PropertyValue& defaultValue) = 0;
  /// Stores `value`; a bag may leave out a value equal to `defaultValue`.
  [[nodiscard]] virtual Status WriteProperty(std::string_view key, const PropertyValue& value,
                                             const std::optional<PropertyValue>& defaultValue) = 0;
};

/// A bag in memory, keyed by name. It leaves out
/// values equal to their default, as a host's bag may.
class VITREL_EXPORT MemoryPropertyBag final : public PropertyBag {
 public:
  [[nodiscard]] Result<PropertyValue> ReadProperty(std::string_view key, const PropertyValue& defaultValue) override;
  [[nodiscard]] Status WriteProperty(std::string_view key, const PropertyValue& value,
                                     const std::optional<PropertyValue>& defaultValue) override;

  // Direct access for hosts that fill or inspect a bag.
  /// Stores `value` under `key`, replacing what was there.
  void Set(std::string key, PropertyValue value) { mValues[std::move(key)] = std::move(value); }
  /// Removes the value under `key`, if any.
  void Erase(std::string_view key);
  /// Whether a value is stored under `key`.
  [[nodiscard]] bool Contains(std::string_view key) const { return mValues.find(key) != mValues.end(); }
  /// The value stored under `key`, null when there is none; valid until the
  /// bag next changes.
  [[nodiscard]] const PropertyValue* Find(std::string_view key) const;
  /// Every stored value, by name.
  [[nodiscard]] const std::map<std::string, PropertyValue, std::less<>>& Values() const { return mValues; }

 private:
  std::map<std::string, PropertyValue, std::less<>> mValues;
};

}  // namespace vitrel
