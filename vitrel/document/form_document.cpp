#include <vitrel/document/form_document.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include <vitrel/control/properties.h>
#include <vitrel/document/base64.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/utf8.h>

namespace vitrel {

namespace {

// Documents are read into a tree whose objects find keys by sorted lookup,
// so reading costs what the document holds, whatever its keys; they are
// written with their keys in a fixed order.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr int kMaxSide = 16384;

// Where in the document a value sits, for messages.
class Place {
 public:
  Place(std::string_view source, std::string path) : mSource(source), mPath(std::move(path)) {}
  [[nodiscard]] Place Field(std::string_view name) const {
    return {mSource, mPath.empty() ? Printable(name) : mPath + "." + Printable(name)};
  }
  [[nodiscard]] Place Index(std::size_t index) const { return {mSource, mPath + "[" + std::to_string(index) + "]"}; }
  [[nodiscard]] Status Error(const std::string& what) const { return InvalidArgument(Say(what)); }
  [[nodiscard]] std::string Say(const std::string& what) const {
    return Printable(mSource) + ": " + (mPath.empty() ? "" : mPath + ": ") + what;
  }

 private:
  std::string_view mSource;
  std::string mPath;
};

// A first pass over the text that only follows its shape, so that a
// document nested without end, or holding more than a document may, is
// refused before any value is built (and before copying or destroying one
// could run out of stack or memory). It also says where a syntax error
// lies, for a message that names the key.
class ShapeCheck final : public nlohmann::json_sax<Json> {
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
    mAfterKey = true;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& error) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string what = error.what();
    if (const auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    std::string where;
    if (const auto at = what.find(" at line "); at != std::string::npos) {
      where = what.substr(at + 4, what.find(':', at) - at - 4);  // "line 1, column 2"
    }
    // A string that is not UTF-8 is named by its key, with the byte or the
    // escape that makes it so.
    const bool inKey = !mFrames.empty() && !mFrames.back().array && !mAfterKey;
    if (inKey) mFrames.back().key.clear();  // the object's last key is not the one being read
    const std::string_view token = lastToken;
    if (what.find("ill-formed UTF-8 byte") != std::string::npos) {
      const auto bad = FirstMalformedUtf8(token).value_or(token.empty() ? 0 : token.size() - 1);
      mFailure = {Path(!inKey), std::string(inKey ? "a key" : "a string") + " that is not UTF-8: the byte " +
                                    Printable(token.substr(bad, 1)) + " at " + where};
    } else if (what.find("invalid string: surrogate") != std::string::npos) {
      // The escape of the half that has no partner: "\ud800" or "\udc00".
      std::string escape = "\\u";
      for (std::size_t at = token.rfind("\\u"); at != std::string_view::npos; at = at > 0 ? token.rfind("\\u", at - 1) : std::string_view::npos) {
        const std::string_view digits = token.substr(at + 2, 4);
        if (digits.size() == 4 && (digits[0] == 'd' || digits[0] == 'D')) {
          escape = std::string(token.substr(at, 6));
          break;
        }
      }
      mFailure = {Path(!inKey), std::string(inKey ? "a key" : "a string") + " that is not UTF-8: the lone surrogate " +
                                    escape + " at " + where};
    } else {
      mFailure = {std::string(), "not valid JSON: " + what};
    }
    return false;
  }

  // Where the document broke a rule and which, or nullopt for a document
  // within every limit: ("buttons[0].properties.Caption", "values nested
  // more than 32 deep").
  struct Failure {
    std::string path;
    std::string what;
  };
  [[nodiscard]] const std::optional<Failure>& Failed() const { return mFailure; }

 private:
  struct Frame {
    bool array;
    std::size_t count = 0;
    std::string key;
  };
  bool Value() {
    mAfterKey = false;
    if (++mValues > kMaxFormValues) {
      mFailure = {std::string(), "more than the limit of " + std::to_string(kMaxFormValues) +
                                     " values (each number, string, array and object is one)"};
      return false;
    }
    if (mFrames.empty() || !mFrames.back().array) return true;
    ++mFrames.back().count;
    // An entry of the root's "buttons".
    if (mFrames.size() == 2 && mFrames.front().key == "buttons" && mFrames.back().count > kMaxFormButtons) {
      mFailure = {"buttons", "more than the limit of " + std::to_string(kMaxFormButtons) + " buttons"};
      return false;
    }
    return true;
  }
  bool Open(bool array) {
    if (!Value()) return false;
    if (mFrames.size() >= kMaxFormNesting) {
      mFailure = {Path(false), "values nested more than " + std::to_string(kMaxFormNesting) + " deep"};
      return false;
    }
    mFrames.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    mFrames.pop_back();
    return true;
  }
  // The path to the innermost key ("buttons[0].properties.Caption"), and
  // with `element` to the value being read there (an array's next entry).
  [[nodiscard]] std::string Path(bool element) const {
    std::string path, named;
    for (const Frame& frame : mFrames) {
      if (frame.array) {
        const bool next = element && &frame == &mFrames.back();
        path += "[" + std::to_string(next ? frame.count : frame.count - 1) + "]";
        if (next) named = path;
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + Printable(frame.key);
        named = path;
      }
    }
    return named;
  }

  std::vector<Frame> mFrames;
  std::size_t mValues = 0;
  bool mAfterKey = false;
  std::optional<Failure> mFailure;
};

// Empties `value` from its leaves up, so that what is left goes without
// allocating. The library's own destructor first gathers a container's
// children into a new list, which fails inside a destructor that may not
// throw once memory has run out. Recurses as deep as the tree nests, which
// the first pass bounds for a document read and the writer keeps to four.
template <typename J>
void Dismantle(J& value) noexcept {
  if (value.is_array()) {
    auto& array = value.template get_ref<typename J::array_t&>();
    while (!array.empty()) {
      Dismantle(array.back());
      array.pop_back();
    }
  } else if (value.is_object()) {
    auto& object = value.template get_ref<typename J::object_t&>();
    while (!object.empty()) {
      const auto last = std::prev(object.end());
      Dismantle(last->second);
      object.erase(last);
    }
  }
}

// A tree that is taken apart without allocating when it goes, however it
// goes (a read or a write that ran out of memory included).
template <typename J>
class Tree {
 public:
  Tree() = default;
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() { Dismantle(mRoot); }
  [[nodiscard]] J& Root() { return mRoot; }

 private:
  J mRoot;
};

// Builds the tree of a document the first pass has checked, each value put
// in its place as it is read, as the library's own reader does; only the
// tree's owner is ours, so that a read that runs out of memory unwinds
// through Tree.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit TreeBuilder(Json& root) : mRoot(root) {}

  bool null() override { return Put(nullptr) != nullptr; }
  bool boolean(bool value) override { return Put(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Put(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Put(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override { return Put(value) != nullptr; }
  bool string(string_t& value) override { return Put(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& key) override {
    mSlot = &mOpen.back()->get_ref<Json::object_t&>()[key];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  Json* Put(Json&& value) {
    if (mOpen.empty()) {
      mRoot = std::move(value);
      return &mRoot;
    }
    Json& parent = *mOpen.back();
    if (parent.is_array()) {
      auto& array = parent.get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    Dismantle(*mSlot);  // a key given twice: the last value counts
    *mSlot = std::move(value);
    return mSlot;
  }
  bool Open(Json&& container) {
    mOpen.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    mOpen.pop_back();
    return true;
  }

  Json& mRoot;
  std::vector<Json*> mOpen;  // the containers being filled, innermost last
  Json* mSlot = nullptr;     // where the value of the last key goes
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
  return place.Error("expected a colour: an integer from -2147483648 to 4294967295, or \"#RRGGBB\"");
}

// What the control's property of that key holds, if the key names one.
std::optional<PropertyType> TypeOf(std::string_view key) {
  const PropertyRow* row = FindProperty(key);
  return row != nullptr ? std::optional<PropertyType>(row->type) : std::nullopt;
}

bool IsColorKey(std::string_view key) { return TypeOf(key) == PropertyType::kColor; }

// The pictures read so far, each decoded once however many buttons share
// it, and the decoded pixels they take.
class PictureStore {
 public:
  explicit PictureStore(std::int64_t budget) : mBudget(budget) {}

  Result<PictureRef> Read(const Json& value, const Place& place) {
    VITREL_TRY_ASSIGN(const Json* format, Member(value, "format", place));
    VITREL_TRY_ASSIGN(const Json* data, Member(value, "data", place));
    if (!format->is_string() || (*format != "png" && *format != "jpeg")) {
      return place.Field("format").Error("expected \"png\" or \"jpeg\"");
    }
    if (!data->is_string()) return place.Field("data").Error("expected base64 text");
    const std::string& text = data->get_ref<const std::string&>();
    if (const auto found = mDecoded.find(text); found != mDecoded.end()) return Check(found->second, *format, place);
    const auto bytes = DecodeBase64(text);
    if (!bytes) return place.Field("data").Error("not valid base64");
    if (const auto pixels = Picture::DeclaredPixels(*bytes); pixels && *pixels <= kMaxImagePixels) {
      if (static_cast<std::int64_t>(*pixels) > mBudget - mUsed) {
        return place.Field("data").Error("the document's pictures take more than the budget of " +
                                         std::to_string(mBudget) + " decoded pixels together");
      }
    }
    auto picture = Picture::Decode(*bytes, "data");
    if (!picture.IsOk()) return place.Field("data").Error(picture.GetStatus().Message());
    mUsed += static_cast<std::int64_t>(picture.Value()->PixelWidth()) * picture.Value()->PixelHeight();
    mDecoded.emplace(text, picture.Value());
    return Check(picture.Value(), *format, place);
  }

 private:
  static Result<PictureRef> Check(const PictureRef& picture, const Json& format, const Place& place) {
    if (NameOf(picture->Format()) != format.get<std::string>()) {
      return place.Field("format").Error("says " + format.get<std::string>() + " but the data is " +
                                         std::string(NameOf(picture->Format())));
    }
    return picture;
  }

  std::int64_t mBudget;
  std::int64_t mUsed = 0;
  std::unordered_map<std::string, PictureRef> mDecoded;
};

// What a form's reader knows: a key outside these is reported, never
// silently dropped.
constexpr std::string_view kRootKeys[] = {"vitrel", "window", "buttons"};
constexpr std::string_view kWindowKeys[] = {"width", "height", "BackColor"};
constexpr std::string_view kButtonKeys[] = {"name", "left", "top", "width", "height", "state", "properties"};
// The property keys are the control's properties.
const std::vector<std::string_view>& PropertyKeys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> names;
    for (const PropertyRow& row : AllProperties()) names.push_back(row.name);
    return names;
  }();
  return keys;
}

// Says what a document holds that its reader ignores.
class KeyCheck {
 public:
  explicit KeyCheck(const FormReadOptions& options) : mOptions(options) {}

  template <typename Known>
  Status Object(const Json& object, const Known& known, const Place& place, const char* what) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(std::begin(known), std::end(known), key) != std::end(known)) continue;
      std::string line = std::string("unknown ") + what + " \"" + Printable(key) + "\"";
      if (key.size() < 64) {
        const std::string_view* best = nullptr;
        std::size_t bestDistance = 3;  // at most two edits
        for (const std::string_view& candidate : known) {
          if (const std::size_t d = EditDistance(key, candidate, true); d < bestDistance) best = &candidate, bestDistance = d;
        }
        if (best != nullptr) line += " (did you mean \"" + std::string(*best) + "\"?)";
      }
      if (mOptions.strict) return place.Error(line);
      if (mOptions.warn) mOptions.warn(place.Say(line));
    }
    return Status::Ok();
  }

 private:
  const FormReadOptions& mOptions;
};

// One stored value. Integers, Booleans, strings, null (no picture) and
// picture objects are kept as the bag's typed values; converting them to a
// property's type is the control's business when it reads the bag.
bool IsBooleanKey(std::string_view key) { return TypeOf(key) == PropertyType::kBoolean; }

// The integers a key's value may be: 32 bits, signed, but for a colour,
// which may also be spelt unsigned.
std::pair<std::int64_t, std::int64_t> IntegerRange(std::string_view key) {
  return {std::numeric_limits<std::int32_t>::min(), IsColorKey(key) ? std::numeric_limits<std::uint32_t>::max()
                                                                    : std::numeric_limits<std::int32_t>::max()};
}

Result<PropertyValue> ReadValue(std::string_view key, const Json& value, const Place& place, PictureStore* pictures) {
  switch (value.type()) {
    case Json::value_t::string:
      if (IsColorKey(key)) {
        if (auto color = HexColor(value.get<std::string>())) return PropertyValue(static_cast<std::int32_t>(color->Value()));
      }
      return PropertyValue(value.get<std::string>());
    case Json::value_t::boolean:
      return PropertyValue(BagBool{value.get<bool>() ? kTrue16 : kFalse16});
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer: {
      // A stored Boolean other than true and false keeps its value.
      const auto [min, max] = IntegerRange(key);
      if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                     : value.get<std::int64_t>() < min || value.get<std::int64_t>() > max) {
        return place.Error("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
      }
      const auto n = value.get<std::int64_t>();
      if (IsBooleanKey(key) && n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max()) {
        return PropertyValue(BagBool{static_cast<std::int16_t>(n)});
      }
      // Colours may be written with their unsigned spelling; the bits count.
      return PropertyValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    }
    case Json::value_t::number_float:
      // Left to the property's conversion, which rounds or refuses it.
      return PropertyValue(value.dump());
    case Json::value_t::null:
      return PropertyValue(BagPicture{});
    case Json::value_t::object: {
      // A button whose picture is not wanted reads as having none.
      if (pictures == nullptr) return PropertyValue(BagPicture{});
      VITREL_TRY_ASSIGN(PictureRef picture, pictures->Read(value, place));
      return PropertyValue(BagPicture{std::move(picture)});
    }
    case Json::value_t::array:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return place.Error("expected a string, an integer, true or false, a picture or null");
}

Result<FormButton> ReadButton(const Json& value, const Place& place, const KeyCheck& keys, PictureStore& pictures,
                              const FormReadOptions& options, bool found) {
  if (!value.is_object()) return place.Error("expected an object");
  VITREL_TRY(keys.Object(value, kButtonKeys, place, "key"));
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
    VITREL_TRY(keys.Object(*properties, PropertyKeys(), where, "property"));
    // Only the first button of the wanted name, if one is named, has its
    // picture decoded.
    const bool choosing = options.onlyFirstButton || options.onlyButton.has_value();
    const bool wanted =
        !choosing || (!found && (options.onlyFirstButton || button.name == *options.onlyButton));
    for (const auto& [key, stored] : properties->items()) {
      VITREL_TRY_ASSIGN(PropertyValue converted, ReadValue(key, stored, where.Field(key), wanted ? &pictures : nullptr));
      button.properties.Set(key, std::move(converted));
    }
  }
  return button;
}

// Writes `value` into `slot`, in place (see SerializeForm).
void WriteValue(const PropertyValue& value, OrderedJson& slot) {
  if (const auto* s = std::get_if<std::string>(&value)) {
    slot = *s;
  } else if (const auto* b = std::get_if<BagBool>(&value)) {
    // true and false as such; any other stored value as its number, so that
    // it reads back exactly.
    if (b->value == 0 || b->value == -1) {
      slot = b->value != 0;
    } else {
      slot = b->value;
    }
  } else if (const auto* n16 = std::get_if<std::int16_t>(&value)) {
    slot = *n16;
  } else if (const auto* n32 = std::get_if<std::int32_t>(&value)) {
    slot = *n32;
  } else if (const PictureRef& picture = std::get<BagPicture>(value).picture; picture == nullptr) {
    slot = nullptr;
  } else {
    slot = OrderedJson::object();
    slot["format"] = std::string(NameOf(picture->Format()));
    slot["data"] = EncodeBase64(picture->Encoded());
  }
}

// The short, lower-case name a document uses: "normal", "hover".
std::string StateWord(eState state) {
  std::string word(NameOf(state).value_or("eNormal").substr(1));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace

const FormButton* FormDocument::Find(std::string_view name) const {
  for (const FormButton& button : buttons) {
    if (button.name == name) return &button;
  }
  return nullptr;
}

Result<FormDocument> ParseForm(std::string_view text, std::string_view source, const FormReadOptions& options) {
  const Place root(source, "");
  const KeyCheck keys(options);
  ShapeCheck shape;
  Json::sax_parse(text.begin(), text.end(), &shape);
  if (const auto& failure = shape.Failed()) return Place(source, failure->path).Error(failure->what);
  Tree<Json> tree;
  TreeBuilder builder(tree.Root());
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return root.Error("not valid JSON");
  const Json& json = tree.Root();
  if (!json.is_object()) return root.Error("expected a JSON object");
  VITREL_TRY(keys.Object(json, kRootKeys, root, "key"));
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
  VITREL_TRY(keys.Object(*window, kWindowKeys, windowPlace, "key"));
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
  PictureStore pictures(options.pictureBudget);
  bool found = false;
  form.buttons.reserve(buttons->size());
  for (std::size_t i = 0; i < buttons->size(); ++i) {
    VITREL_TRY_ASSIGN(FormButton button,
                      ReadButton((*buttons)[i], root.Field("buttons").Index(i), keys, pictures, options, found));
    // The first button of the wanted name is taken even if it stores no
    // properties; a later one of the same name is not.
    if (options.onlyFirstButton || (options.onlyButton && button.name == *options.onlyButton)) found = true;
    form.buttons.push_back(std::move(button));
  }
  return form;
}

Result<FormDocument> LoadForm(const std::string& path, const FormReadOptions& options) {
  VITREL_TRY_ASSIGN(const auto bytes, ReadFileBytes(path));
  return ParseForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, options);
}

std::int64_t FormPixels(const FormDocument& form) {
  std::int64_t pixels = std::int64_t{form.window.width} * form.window.height;
  for (const FormButton& button : form.buttons) pixels += std::int64_t{button.width} * button.height;
  return pixels;
}

std::string SerializeForm(const FormDocument& form) {
  // Every value is put in its place in the tree, with no temporary trees:
  // each would be destroyed by the library's allocating destructor.
  Tree<OrderedJson> tree;
  OrderedJson& json = tree.Root();
  json["vitrel"] = kFormVersion;
  OrderedJson& window = json["window"];
  window["width"] = form.window.width;
  window["height"] = form.window.height;
  window["BackColor"] = static_cast<std::int32_t>(form.window.backColor.Value());
  OrderedJson& buttons = json["buttons"] = OrderedJson::array();
  for (const FormButton& button : form.buttons) {
    buttons.push_back(OrderedJson::object());
    OrderedJson& entry = buttons.back();
    entry["name"] = button.name;
    entry["left"] = button.left;
    entry["top"] = button.top;
    entry["width"] = button.width;
    entry["height"] = button.height;
    entry["state"] = StateWord(button.state);
    OrderedJson& properties = entry["properties"] = OrderedJson::object();
    for (const auto& [key, value] : button.properties.Values()) WriteValue(value, properties[key]);
  }
  // A caption set through the interface may hold bytes that are not UTF-8;
  // they are stored as U+FFFD, which is how the caption shows them anyway.
  return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

Status SaveForm(const FormDocument& form, const std::string& path, const WriteOptions& options) {
  const std::string text = SerializeForm(form);
  Status status = ReplaceFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), options);
  if (!status.IsOk()) return IoError("cannot save " + Quoted(path) + ": " + status.Message());
  return status;
}

}  // namespace vitrel
