#include <vitrel/document/form_document.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include <vitrel/document/base64.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxSide = 16384;

// Where in the document a value sits, for messages.
class Place {
 public:
  Place(std::string_view source, std::string path) : mSource(source), mPath(std::move(path)) {}
  [[nodiscard]] Place Field(std::string_view name) const {
    return {mSource, mPath.empty() ? std::string(name) : mPath + "." + std::string(name)};
  }
  [[nodiscard]] Place Index(std::size_t index) const { return {mSource, mPath + "[" + std::to_string(index) + "]"}; }
  [[nodiscard]] Status Error(const std::string& what) const {
    return InvalidArgument(std::string(mSource) + ": " + (mPath.empty() ? "" : mPath + ": ") + what);
  }

 private:
  std::string_view mSource;
  std::string mPath;
};

// A first pass over the text that only follows its nesting, so that a
// document nested without end is refused before any value is built (and
// before copying or destroying one could run out of stack).
class NestingCheck final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& key) override {
    mFrames.back().key = key;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  // Where the nesting went too deep ("buttons[0].properties.Caption"), or
  // nullopt for a document within the limit.
  [[nodiscard]] const std::optional<std::string>& TooDeep() const { return mTooDeep; }

 private:
  struct Frame {
    bool array;
    std::size_t count = 0;
    std::string key;
  };
  bool Value() {
    if (!mFrames.empty() && mFrames.back().array) ++mFrames.back().count;
    return true;
  }
  bool Open(bool array) {
    Value();
    if (mFrames.size() >= kMaxFormNesting) {
      // The path to the innermost key: "buttons[0].properties.Caption".
      std::string path, named;
      for (const Frame& frame : mFrames) {
        if (frame.array) {
          path += "[" + std::to_string(frame.count - 1) + "]";
        } else if (!frame.key.empty()) {
          path += (path.empty() ? "" : ".") + frame.key;
          named = path;
        }
      }
      path = named;
      mTooDeep = path;
      return false;
    }
    mFrames.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    mFrames.pop_back();
    return true;
  }

  std::vector<Frame> mFrames;
  std::optional<std::string> mTooDeep;
};

Result<const Json*> Member(const Json& object, const char* name, const Place& place) {
  const auto found = object.find(name);
  if (found == object.end()) return place.Error(std::string("missing field \"") + name + "\"");
  return &*found;
}

Result<int> ReadInt(const Json& value, const Place& place, int min, int max) {
  if (!value.is_number_integer()) return place.Error("expected an integer");
  const auto n = value.get<std::int64_t>();
  if (n < min || n > max) {
    return place.Error("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return static_cast<int>(n);
}

// "#RRGGBB" as a colour; nullopt for any other string.
std::optional<Color> HexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
    if (digit < 0) return std::nullopt;
    rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
  }
  return Color::FromHex(rgb);
}

// A colour as a document stores it: the 32-bit value as an integer (signed
// or unsigned spelling), or "#RRGGBB".
Result<Color> ReadColor(const Json& value, const Place& place) {
  if (value.is_string()) {
    if (auto color = HexColor(value.get<std::string>())) return *color;
  } else if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::uint32_t>::max()) {
      return Color(static_cast<std::uint32_t>(n));
    }
  }
  return place.Error("expected a colour: a 32-bit integer or \"#RRGGBB\"");
}

bool IsColorKey(std::string_view key) {
  return key == "ColorButtonHover" || key == "ColorButtonUp" || key == "ColorButtonDown" || key == "ColorBright";
}

Result<PictureRef> ReadPicture(const Json& value, const Place& place) {
  VITREL_TRY_ASSIGN(const Json* format, Member(value, "format", place));
  VITREL_TRY_ASSIGN(const Json* data, Member(value, "data", place));
  if (!format->is_string() || (*format != "png" && *format != "jpeg")) {
    return place.Field("format").Error("expected \"png\" or \"jpeg\"");
  }
  if (!data->is_string()) return place.Field("data").Error("expected base64 text");
  const auto bytes = DecodeBase64(data->get<std::string>());
  if (!bytes) return place.Field("data").Error("not valid base64");
  auto picture = Picture::Decode(*bytes, "data");
  if (!picture.IsOk()) return place.Field("data").Error(picture.GetStatus().Message());
  if (NameOf(picture.Value()->Format()) != format->get<std::string>()) {
    return place.Field("format").Error("says " + format->get<std::string>() + " but the data is " +
                                       std::string(NameOf(picture.Value()->Format())));
  }
  return picture.Value();
}

// One stored value. Integers, Booleans, strings, null (no picture) and
// picture objects are kept as the bag's typed values; converting them to a
// property's type is the control's business when it reads the bag.
Result<PropertyValue> ReadValue(std::string_view key, const Json& value, const Place& place) {
  switch (value.type()) {
    case Json::value_t::string:
      if (IsColorKey(key)) {
        if (auto color = HexColor(value.get<std::string>())) return PropertyValue(static_cast<std::int32_t>(color->Value()));
      }
      return PropertyValue(value.get<std::string>());
    case Json::value_t::boolean:
      return PropertyValue(BagBool{value.get<bool>() ? kTrue16 : kFalse16});
    case Json::value_t::number_unsigned: {
      // Colours may be written with their unsigned spelling; the bits count.
      const auto n = value.get<std::uint64_t>();
      if (n <= std::numeric_limits<std::uint32_t>::max()) {
        return PropertyValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
      }
      return place.Error("the number does not fit in 32 bits");
    }
    case Json::value_t::number_integer: {
      const auto n = value.get<std::int64_t>();
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
        return PropertyValue(static_cast<std::int32_t>(n));
      }
      return place.Error("the number does not fit in 32 bits");
    }
    case Json::value_t::number_float:
      // Left to the property's conversion, which rounds or refuses it.
      return PropertyValue(value.dump());
    case Json::value_t::null:
      return PropertyValue(BagPicture{});
    case Json::value_t::object: {
      VITREL_TRY_ASSIGN(PictureRef picture, ReadPicture(value, place));
      return PropertyValue(BagPicture{std::move(picture)});
    }
    case Json::value_t::array:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return place.Error("expected a string, an integer, true or false, a picture or null");
}

Result<FormButton> ReadButton(const Json& value, const Place& place) {
  if (!value.is_object()) return place.Error("expected an object");
  FormButton button;
  VITREL_TRY_ASSIGN(const Json* name, Member(value, "name", place));
  if (!name->is_string()) return place.Field("name").Error("expected a string");
  button.name = name->get<std::string>();
  struct Geometry {
    const char* field;
    int* target;
    int min, max;
  };
  const Geometry geometry[] = {{"left", &button.left, -kMaxSide, kMaxSide},
                               {"top", &button.top, -kMaxSide, kMaxSide},
                               {"width", &button.width, 0, kMaxSide},
                               {"height", &button.height, 0, kMaxSide}};
  for (const Geometry& g : geometry) {
    VITREL_TRY_ASSIGN(const Json* field, Member(value, g.field, place));
    VITREL_TRY_ASSIGN(*g.target, ReadInt(*field, place.Field(g.field), g.min, g.max));
  }
  if (const auto state = value.find("state"); state != value.end()) {
    const auto parsed = state->is_string() ? StateFromName(state->get<std::string>()) : std::nullopt;
    if (!parsed) return place.Field("state").Error("expected normal, pressed, focus, hover or checked");
    button.state = *parsed;
  }
  if (const auto properties = value.find("properties"); properties != value.end()) {
    const Place where = place.Field("properties");
    if (!properties->is_object()) return where.Error("expected an object");
    for (const auto& [key, stored] : properties->items()) {
      VITREL_TRY_ASSIGN(PropertyValue converted, ReadValue(key, stored, where.Field(key)));
      button.properties.Set(key, std::move(converted));
    }
  }
  return button;
}

Json WriteValue(const PropertyValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* b = std::get_if<BagBool>(&value)) return b->value != 0;
  if (const auto* n = std::get_if<std::int16_t>(&value)) return *n;
  if (const auto* n = std::get_if<std::int32_t>(&value)) return *n;
  const PictureRef& picture = std::get<BagPicture>(value).picture;
  if (picture == nullptr) return nullptr;
  Json object = Json::object();
  object["format"] = std::string(NameOf(picture->Format()));
  object["data"] = EncodeBase64(picture->Encoded());
  return object;
}

// The short, lower-case name a document uses: "normal", "hover".
std::string StateWord(eState state) {
  std::string word(NameOf(state).value_or("eNormal").substr(1));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// Temporary files that earlier saves of `target` left behind when they were
// killed before their rename. A save holds a lock on its temporary file for
// as long as it runs, and the system drops the lock when the process ends,
// so a temporary file that nobody holds locked is stale.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

// A new temporary file for `temporary` ("....XXXXXX"), locked as long as it
// is open. One that a concurrent clean-up removed between its creation and
// the lock is made again.
int OpenTemporary(std::string& temporary) {
  const std::string pattern = temporary;
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = pattern;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fd;
    struct stat info {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

const FormButton* FormDocument::Find(std::string_view name) const {
  for (const FormButton& button : buttons) {
    if (button.name == name) return &button;
  }
  return nullptr;
}

Result<FormDocument> ParseForm(std::string_view text, std::string_view source) {
  const Place root(source, "");
  NestingCheck nesting;
  Json::sax_parse(text.begin(), text.end(), &nesting);
  if (const auto& where = nesting.TooDeep()) {
    return Place(source, *where).Error("values nested more than " + std::to_string(kMaxFormNesting) + " deep");
  }
  Json json;
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    // A syntax error, or a number too large for any type (out_of_range):
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string what = error.what();
    if (const auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    return root.Error("not valid JSON: " + what);
  }
  if (!json.is_object()) return root.Error("expected a JSON object");
  VITREL_TRY_ASSIGN(const Json* version, Member(json, "vitrel", root));
  VITREL_TRY_ASSIGN(const int versionNumber, ReadInt(*version, root.Field("vitrel"), 1, std::numeric_limits<int>::max()));
  if (versionNumber > kFormVersion) {
    return root.Field("vitrel").Error("document version " + std::to_string(versionNumber) +
                                      " is newer than this program reads (" + std::to_string(kFormVersion) + ")");
  }

  FormDocument form;
  VITREL_TRY_ASSIGN(const Json* window, Member(json, "window", root));
  const Place windowPlace = root.Field("window");
  if (!window->is_object()) return windowPlace.Error("expected an object");
  VITREL_TRY_ASSIGN(const Json* width, Member(*window, "width", windowPlace));
  VITREL_TRY_ASSIGN(form.window.width, ReadInt(*width, windowPlace.Field("width"), 0, kMaxSide));
  VITREL_TRY_ASSIGN(const Json* height, Member(*window, "height", windowPlace));
  VITREL_TRY_ASSIGN(form.window.height, ReadInt(*height, windowPlace.Field("height"), 0, kMaxSide));
  if (static_cast<std::int64_t>(form.window.width) * form.window.height > kMaxImagePixels) {
    return windowPlace.Error(std::to_string(form.window.width) + "x" + std::to_string(form.window.height) +
                             " pixels is more than the limit of " + std::to_string(kMaxImagePixels) + " pixels");
  }
  VITREL_TRY_ASSIGN(const Json* back, Member(*window, "BackColor", windowPlace));
  VITREL_TRY_ASSIGN(form.window.backColor, ReadColor(*back, windowPlace.Field("BackColor")));

  VITREL_TRY_ASSIGN(const Json* buttons, Member(json, "buttons", root));
  if (!buttons->is_array()) return root.Field("buttons").Error("expected an array");
  for (std::size_t i = 0; i < buttons->size(); ++i) {
    VITREL_TRY_ASSIGN(FormButton button, ReadButton((*buttons)[i], root.Field("buttons").Index(i)));
    form.buttons.push_back(std::move(button));
  }
  return form;
}

Result<FormDocument> LoadForm(const std::string& path) {
  VITREL_TRY_ASSIGN(const auto bytes, ReadFileBytes(path));
  RemoveStaleTemporaries(path);
  return ParseForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

std::string SerializeForm(const FormDocument& form) {
  Json json = Json::object();
  json["vitrel"] = kFormVersion;
  json["window"] = {{"width", form.window.width},
                    {"height", form.window.height},
                    {"BackColor", static_cast<std::int32_t>(form.window.backColor.Value())}};
  Json buttons = Json::array();
  for (const FormButton& button : form.buttons) {
    Json properties = Json::object();
    for (const auto& [key, value] : button.properties.Values()) properties[key] = WriteValue(value);
    buttons.push_back({{"name", button.name},
                       {"left", button.left},
                       {"top", button.top},
                       {"width", button.width},
                       {"height", button.height},
                       {"state", StateWord(button.state)},
                       {"properties", std::move(properties)}});
  }
  json["buttons"] = std::move(buttons);
  // A caption set through the interface may hold bytes that are not UTF-8;
  // they are stored as U+FFFD, which is how the caption shows them anyway.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Status SaveForm(const FormDocument& form, const std::string& path, const std::function<Status()>& beforeRename) {
  const std::string text = SerializeForm(form);
  std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = OpenTemporary(temporary);
  if (fd < 0) return IoError("cannot save '" + path + "': " + std::strerror(errno));
  RemoveStaleTemporaries(target);
  // A temporary file is private to its owner; the document keeps the mode
  // of the one it replaces, or the usual one for a new file.
  std::error_code error;
  const auto existing = std::filesystem::status(target, error);
  const auto mode = std::filesystem::exists(existing) ? existing.permissions() : std::filesystem::perms(0644);
  ::fchmod(fd, static_cast<mode_t>(mode));
  const auto fail = [&](const std::string& what) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return IoError("cannot save '" + path + "': " + what + ": " + why);
  };
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("flush");
  // The lock on the temporary file is kept until the rename, so that no
  // other save takes it for a stale one.
  if (beforeRename) {
    if (Status stop = beforeRename(); !stop.IsOk()) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return stop;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
  if (::close(fd) != 0) return IoError("cannot save '" + path + "': close: " + std::strerror(errno));
  // The rename lives in the folder: flush it too, so that after a crash the
  // folder names either the old document or the new one.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Ok();
}

}  // namespace vitrel
