/*
 * Reads a script of button actions and runs it on a headless host, printing the draws, events and
 * changes the host records. A line passes from FileLines or TextLines through ParseLine and
 * LineParser into a PlayAction, is checked by CoverCount, and is carried out by Session::Run,
 * which then prints the trace. Text in memory and regular files are gone through twice, first to
 * check every line and then to run them, while a stream runs line by line as it arrives.
 * Session::Start creates the host, so it must succeed before Session::Run is called.
 */
#include "app/play_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/io.h"
#include "app/options.h"
#include <vitrel/base/files.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/document/form_document.h>
#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/image_io.h>
#include <vitrel/render/surface.h>

namespace vitrel::app {

namespace {

using Kind = PlayAction::Kind;

// The words are views into `line`, not copies, so they last only as long as its characters stay in
// place. Several blanks in a row count as one separator.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    // Blanks at the end of the line leave `pos` equal to `start` and add no empty word.
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

// Takes a word only if all of it is a decimal 32-bit integer: "12.5", "+3" and "0x10" give
// nullopt.
std::optional<std::int32_t> Integer(std::string_view word) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The names are matched exactly, so "Left" is not a button.
std::optional<std::int16_t> PointerButton(std::string_view word) {
  if (word == "left") return headless::kLeftButton;
  if (word == "right") return headless::kRightButton;
  if (word == "middle") return headless::kMiddleButton;
  return std::nullopt;
}

// "a, b or c".
std::string JoinedNames(const std::vector<std::string_view>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    joined += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
  }
  return joined;
}

// Turns the words of a single line into a PlayAction. A verb's method sets the kind, reads the
// arguments and returns an error from Expected at the first that does not fit. No action runs
// here, though `set` may load a picture. The text and the options are only referred to and must
// outlive the parser.
struct LineParser {
  std::string_view source;
  std::int64_t number;
  std::string_view line;
  // Views into `line`. Parse needs at least one word, which ParseLine makes sure of.
  std::vector<std::string_view> words;
  const PlayOptions& options;

  // Gives the messages one shape, such as "a.txt:3: expected uncover".
  Status Expected(const std::string& what) const {
    return InvalidArgument(Printable(source) + ":" + std::to_string(number) + ": expected " + what);
  }

  // Parses words[first ...] as `count` integers into the action.
  Status Integers(PlayAction& action, std::size_t first, std::size_t count, const char* usage) const {
    // The count is exact, so an extra word is an error too: "pointer 1 2 3" has four words where 1
    // + 2 are wanted.
    if (words.size() != first + count) return Expected(usage);
    for (std::size_t i = 0; i < count; ++i) {
      const auto value = Integer(words[first + i]);
      if (!value) return Expected(std::string(usage) + ", in whole numbers from -2147483648 to 2147483647");
      action.numbers[i] = *value;
    }
    return Status::Ok();
  }

  // With no button named, the action keeps the one a new PlayAction starts with.
  Status ButtonArgument(PlayAction& action, const char* usage) const {
    if (words.size() > 2) return Expected(usage);
    if (words.size() == 2) {
      const auto button = PointerButton(words[1]);
      if (!button) return Expected(usage);
      action.button = *button;
    }
    return Status::Ok();
  }

  // Everything after "set NAME ", spaces inside kept.
  std::string_view RestAfter(std::string_view word) const {
    // The offset is a difference of pointers, so `word` must be a view into `line`. In "set
    // Caption  Go" the name ends at offset 11; one blank is dropped and the second stays as part
    // of the value " Go".
    const std::size_t at = static_cast<std::size_t>(word.data() + word.size() - line.data());
    std::string_view rest = line.substr(at);
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
  }

  // The value of `set NAME VALUE`, read as the property's type says.
  Status Set(PlayAction& action) const {
    action.kind = Kind::kSet;
    if (words.size() < 2) return Expected("set NAME VALUE");
    // The row found here stays in the action: its type decides how the value is read, and its
    // `set` applies the value when the action runs.
    action.property = FindProperty(words[1]);
    if (action.property == nullptr) {
      std::vector<std::string_view> names;
      for (const PropertyRow& row : AllProperties()) names.push_back(row.name);
      return Expected("a property: " + JoinedNames(names));
    }
    const std::string name(action.property->name);
    switch (action.property->type) {
      case PropertyType::kString: {
        // Everything after the name, spaces inside kept.
        const std::string_view text = RestAfter(words[1]);
        if (const auto fault = NotUtf8(text)) return Expected("UTF-8 text for " + name + ": " + *fault);
        // With nothing after the name the text is empty, which is accepted. It is copied, because
        // the line's buffer is used again for the next line.
        action.value = std::string(text);
        return Status::Ok();
      }
      case PropertyType::kInteger: {
        // A wrong number of words and a bad integer both end as nullopt; the word count then picks
        // the message.
        const auto integer = words.size() == 3 ? Integer(words[2]) : std::nullopt;
        if (!integer) {
          return Expected(words.size() == 3 ? "an integer from -2147483648 to 2147483647 for " + name
                                            : "one value after set " + name);
        }
        action.value = *integer;
        return Status::Ok();
      }
      case PropertyType::kBoolean: {
        if (words.size() != 3) return Expected("one value after set " + name);
        auto parsed = ParseBool(words[2], name);
        // ParseBool's own message is left out in favour of one that carries the source and the
        // line number.
        if (!parsed.IsOk()) return Expected("true, false or an integer from -32768 to 32767 for " + name);
        action.value = BagBool{parsed.Value()};
        return Status::Ok();
      }
      case PropertyType::kColor: {
        if (words.size() != 3) return Expected("one value after set " + name);
        auto color = ParseColor(words[2]);
        if (!color.IsOk()) return Expected("a colour (#RRGGBB, or an integer from -2147483648 to 4294967295) for " + name);
        // The bits are kept while the type becomes signed, so 4294967295 and -1 give the same
        // value.
        action.value = static_cast<std::int32_t>(color.Value().Value());
        return Status::Ok();
      }
      case PropertyType::kPicture: {
        if (words.size() != 3) return Expected("one value after set " + name);
        // The empty picture is in place before the word is looked at, so `none` touches no file
        // and works where allowFiles is off.
        action.value = BagPicture{};
        if (words[2] == "none") return Status::Ok();
        if (!options.allowFiles) return Expected(name + " none: this session reads no files");
        // The file is loaded while parsing. When a script is checked first, a missing picture is
        // therefore reported before any action runs, and the running pass loads the file again.
        auto picture = Picture::LoadFile(std::string(words[2]));
        if (!picture.IsOk()) return Expected("a picture file or none: " + picture.GetStatus().Message());
        action.value = BagPicture{picture.Value()};
        return Status::Ok();
      }
    }
    return Expected("a property");
  }

  // One of two words after the verb ("key down", "focus out"), as `a` or `b`.
  Status Choose(PlayAction& action, std::string_view first, std::string_view second, Kind a, Kind b,
                const char* usage) const {
    // Only the second word is checked. The caller must settle how many words there are, as Focus
    // and Design do by size and Key through Integers.
    if (words.size() < 2 || (words[1] != first && words[1] != second)) return Expected(usage);
    action.kind = words[1] == first ? a : b;
    return Status::Ok();
  }

  // One step per verb: each reads the words after it into the action.
  Status Pointer(PlayAction& action) const {
    action.kind = Kind::kPointer;
    return Integers(action, 1, 2, "pointer X Y");
  }

  Status PointerButtonAction(PlayAction& action) const {
    const std::string_view verb = words[0];
    action.kind = verb == "press" ? Kind::kPress : verb == "release" ? Kind::kRelease : Kind::kDoubleClick;
    // The temporary usage string lives until the call has returned, which is as long as
    // ButtonArgument needs it.
    return ButtonArgument(action, (std::string(verb) + " [left|right|middle]").c_str());
  }

  Status Key(PlayAction& action) const {
    // Choose goes first because it makes sure there is a second word, `down` or `up`; Integers
    // then asks for exactly three words.
    VITREL_TRY(Choose(action, "down", "up", Kind::kKeyDown, Kind::kKeyUp, "key down CODE or key up CODE"));
    VITREL_TRY(Integers(action, 2, 1, "key down CODE or key up CODE, CODE a decimal key code"));
    // Run narrows the code to 16 bits, where 65549 would turn into 13, so the range is held here.
    if (action.numbers[0] < -32768 || action.numbers[0] > 32767) return Expected("a key code from -32768 to 32767");
    return Status::Ok();
  }

  Status Focus(PlayAction& action) const {
    VITREL_TRY(Choose(action, "in", "out", Kind::kFocusIn, Kind::kFocusOut, "focus in or focus out"));
    if (words.size() != 2) return Expected("focus in or focus out");
    return Status::Ok();
  }

  Status Tick(PlayAction& action) const {
    action.kind = Kind::kTick;
    // A bare `tick` means one; Integers overwrites this when N is given. Zero is accepted.
    action.numbers[0] = 1;
    if (words.size() > 1) VITREL_TRY(Integers(action, 1, 1, "tick [N]"));
    if (action.numbers[0] < 0 || action.numbers[0] > options.maxTicksPerLine) {
      return Expected("tick [N] with N not negative and at most " + std::to_string(options.maxTicksPerLine));
    }
    return Status::Ok();
  }

  Status Cover(PlayAction& action) const {
    // Position and size are taken as they come; how many covers may lie on the control at once is
    // left to CoverCount.
    action.kind = Kind::kCover;
    return Integers(action, 1, 4, "cover X Y W H");
  }

  Status Uncover(PlayAction& action) const {
    action.kind = Kind::kUncover;
    if (words.size() != 1) return Expected("uncover");
    return Status::Ok();
  }

  Status Design(PlayAction& action) const {
    // Both words give kDesign, and the flag set below tells them apart.
    VITREL_TRY(Choose(action, "on", "off", Kind::kDesign, Kind::kDesign, "design on or design off"));
    if (words.size() != 2) return Expected("design on or design off");
    action.flag = words[1] == "on";
    return Status::Ok();
  }

  Status Resize(PlayAction& action) const {
    action.kind = Kind::kResize;
    VITREL_TRY(Integers(action, 1, 2, "resize W H"));
    if (action.numbers[0] < 0 || action.numbers[1] < 0) return Expected("resize W H with sides not negative");
    // Everything the buffer would refuse is refused before the script runs.
    if (action.numbers[0] > Surface::kMaxSide || action.numbers[1] > Surface::kMaxSide) {
      return Expected("resize W H with sides at most " + std::to_string(Surface::kMaxSide));
    }
    // A limit given in the options takes the place of the general image limit.
    const std::int64_t most = options.maxPixels.value_or(kMaxImagePixels);
    // The product is taken in 64 bits, since two int sides can overflow 32.
    if (std::int64_t{action.numbers[0]} * action.numbers[1] > most) {
      return Expected("resize W H with at most " + std::to_string(most) + " pixels");
    }
    return Status::Ok();
  }

  Status SaveOrLoad(PlayAction& action) const {
    const std::string_view verb = words[0];
    action.kind = verb == "save" ? Kind::kSave : Kind::kLoad;
    if (!options.allowFiles) return Expected("no save or load: this session reads and writes no files");
    // Only `load` may have a third word, the button's name, so a size of three further down is
    // always a load.
    const std::size_t most = verb == "save" ? 2 : 3;
    if (words.size() < 2 || words.size() > most) return Expected(verb == "save" ? "save FILE" : "load FILE [NAME]");
    action.text = std::string(words[1]);
    if (words.size() == 3) action.name = std::string(words[2]);
    if (action.text == "-" || action.text == "/dev/stdout") {
      return Expected(verb == "save" ? "save FILE naming a file: standard output holds the trace"
                                     : "load FILE naming a file: standard input holds no document here");
    }
    return Status::Ok();
  }

  // The verbs, in the order the message for an unknown one lists them.
  struct Verb {
    std::string_view name;
    // A pointer to a method lets related verbs share one: PointerButtonAction and SaveOrLoad look
    // at words[0] again to see which verb it was.
    Status (LineParser::*parse)(PlayAction&) const;
  };
  // A new verb needs an entry here and, if it brings a new Kind, a case in Run, where a kind
  // without one would do nothing and return Ok.
  static constexpr Verb kVerbs[] = {
      {"pointer", &LineParser::Pointer}, {"press", &LineParser::PointerButtonAction},
      {"release", &LineParser::PointerButtonAction}, {"doubleclick", &LineParser::PointerButtonAction},
      {"key", &LineParser::Key}, {"focus", &LineParser::Focus}, {"tick", &LineParser::Tick},
      {"cover", &LineParser::Cover}, {"uncover", &LineParser::Uncover}, {"design", &LineParser::Design},
      {"resize", &LineParser::Resize}, {"set", &LineParser::Set}, {"save", &LineParser::SaveOrLoad},
      {"load", &LineParser::SaveOrLoad},
  };

  // The first entry with the same name does the parsing. The lists of names are built only for an
  // unknown verb, so a good line does not pay for them.
  Result<PlayAction> Parse() const {
    PlayAction action;
    action.line = number;
    for (const Verb& verb : kVerbs) {
      if (words[0] != verb.name) continue;
      VITREL_TRY((this->*verb.parse)(action));
      return action;
    }
    std::vector<std::string_view> names;
    std::vector<std::string> candidates;
    for (const Verb& verb : kVerbs) {
      names.push_back(verb.name);
      candidates.emplace_back(verb.name);
    }
    return Expected("an action: " + JoinedNames(names) + DidYouMean(words[0], candidates));
  }
};

// Prints the entries from `printed` on and leaves `printed` at the end of the trace. A value
// without a name comes out as "?", so the entry still gives its line.
void PrintTrace(const headless::HeadlessHost& host, std::size_t& printed, std::ostream& out) {
  const auto& trace = host.Trace();
  for (; printed < trace.size(); ++printed) {
    const headless::TraceEntry& entry = trace[printed];
    switch (entry.kind) {
      case headless::TraceEntry::Kind::kDraw:
        out << "draw " << NameOf(entry.asked).value_or("?") << " " << NameOf(entry.painted).value_or("?") << "\n";
        break;
      case headless::TraceEntry::Kind::kEvent:
        out << "event " << NameOf(entry.event).value_or("?") << "\n";
        break;
      case headless::TraceEntry::Kind::kChanged:
        out << "changed " << entry.property << "\n";
        break;
    }
  }
}

// LineParser::Set has left a row that is not null and a value of the kind its type calls for, so
// neither is checked again.
Status SetProperty(VitrelButton& button, const PlayAction& action) {
  return action.property->set(button, action.value);
}

// The control on its parent window, as a form document. The window is as
// large as the control and its margins, within what a document may hold.
Status Save(headless::HeadlessHost& host, const std::string& path, const PlayOptions& options) {
  FormButton entry;
  entry.name = std::string(VitrelButton::kClassName);
  const Image& visible = host.Button().BufferImage();
  const ScreenPoint origin = host.ToScreen(0, 0);
  entry.left = origin.x;
  entry.top = origin.y;
  entry.width = visible.width;
  entry.height = visible.height;
  VITREL_TRY(host.Button().UserControl_WriteProperties(entry.properties));
  FormDocument form;
  // The left margin is counted twice to leave the same space on the right: a control 195 wide at x
  // 10 gives 195 + 20 = 215. The sum is made in 64 bits, so it cannot overflow before the clamp.
  const std::int64_t width = std::clamp<std::int64_t>(std::int64_t{entry.width} + 2 * std::int64_t{origin.x}, 0,
                                                      Surface::kMaxSide);
  std::int64_t height = std::clamp<std::int64_t>(std::int64_t{entry.height} + 2 * std::int64_t{origin.y}, 0,
                                                 Surface::kMaxSide);
  // Two sides within kMaxSide may still make too many pixels, and then the height gives way. A
  // product above the limit also means that `width` is not zero here.
  if (width * height > kMaxImagePixels) height = kMaxImagePixels / width;
  form.window.width = static_cast<int>(width);
  form.window.height = static_cast<int>(height);
  form.window.backColor = host.ParentColor();
  form.buttons.push_back(std::move(entry));
  WriteOptions write;
  write.inputs = options.inputs;
  return SaveForm(form, path, write);
}

// Applies only the properties of the button it finds; the position and size stored with it are not
// used.
Status Load(headless::HeadlessHost& host, const PlayAction& action) {
  // Only the button read has its picture decoded.
  FormReadOptions read;
  if (action.name.empty()) {
    read.onlyFirstButton = true;
  } else {
    read.onlyButton = action.name;
  }
  VITREL_TRY_ASSIGN(FormDocument form, LoadForm(action.text, read));
  // The pointer leads into `form`, which has to stay alive until the properties are copied out
  // below.
  const FormButton* button = action.name.empty() ? (form.buttons.empty() ? nullptr : &form.buttons.front())
                                                 : form.Find(action.name);
  if (button == nullptr) {
    return InvalidArgument(Printable(action.text) + ": " +
                           (action.name.empty() ? std::string("has no buttons") : "has no button named " + Quoted(action.name)));
  }
  MemoryPropertyBag bag = button->properties;
  return host.Button().UserControl_ReadProperties(bag);
}

// Carries out one parsed action. The limits on ticks, sides, pixels and covers are not tested
// again here, as they belong to the parsing step.
Status Run(headless::HeadlessHost& host, const PlayAction& action, const PlayOptions& options) {
  const auto* n = action.numbers;
  switch (action.kind) {
    case Kind::kPointer: return host.MovePointer(n[0], n[1]);
    case Kind::kPress: return host.Press(action.button);
    case Kind::kRelease: return host.Release(action.button);
    case Kind::kDoubleClick: return host.DoubleClick(action.button);
    // The cast loses nothing, since LineParser::Key refuses codes outside 16 bits.
    case Kind::kKeyDown: return host.KeyDown(static_cast<std::int16_t>(n[0]));
    case Kind::kKeyUp: return host.KeyUp(static_cast<std::int16_t>(n[0]));
    case Kind::kFocusIn: return host.FocusIn();
    case Kind::kFocusOut: return host.FocusOut();
    case Kind::kTick: return host.Tick(n[0]);
    case Kind::kCover: host.Cover({n[0], n[1], n[2], n[3]}); return Status::Ok();
    case Kind::kUncover: host.Uncover(); return Status::Ok();
    // Design mode is the opposite of user mode, so `design on` passes false.
    case Kind::kDesign: host.SetUserMode(!action.flag); return Status::Ok();
    case Kind::kResize: return host.Resize(static_cast<float>(n[0]), static_cast<float>(n[1]));
    case Kind::kSet: return SetProperty(host.Button(), action);
    case Kind::kSave: return Save(host, action.text, options);
    case Kind::kLoad: return Load(host, action);
  }
  return Status::Ok();
}

// One line: nullopt for a blank line or a comment.
Result<std::optional<PlayAction>> ParseLine(std::string_view line, std::int64_t number, std::string_view source,
                                            const PlayOptions& options) {
  // A line that ends in CR LF arrives with its CR, which would otherwise become part of the last
  // word or of a text value.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The line and its words are both taken from the same characters, as RestAfter needs.
  LineParser parser{source, number, line, Words(line), options};
  // Words skips leading blanks, so an indented # starts a comment too. A # further on does not:
  // "press left # x" is refused for having four words.
  if (parser.words.empty() || parser.words[0].starts_with("#")) return std::optional<PlayAction>();
  VITREL_TRY_ASSIGN(PlayAction action, parser.Parse());
  return std::optional<PlayAction>(std::move(action));
}

// A running session: the host, its frame sink and what of the trace is
// printed. The trace is dropped once printed, so a session of any length
// keeps the same memory.
class Session {
 public:
  // Both references are kept, so the options and the stream must outlive the session.
  Session(const PlayOptions& options, std::ostream& out) : mOptions(options), mOut(out) {}

  // Creates the host and opens the button with no stored properties. Run uses mHost without
  // testing it, so it may be called only after this has succeeded.
  Status Start() {
    std::shared_ptr<Font> font = mOptions.font;
    // A caller that runs several sessions can hand in one font and spare each of them the load.
    if (font == nullptr) {
      VITREL_TRY_ASSIGN(font, Font::Load());
    }
    headless::HeadlessOptions hostOptions;
    hostOptions.font = font;
    mHost = std::make_unique<headless::HeadlessHost>(hostOptions);
    if (!mOptions.framesDir.empty()) {
      if (!mOptions.allowFiles) return InvalidArgument("this session writes no frames");
      std::error_code error;
      std::filesystem::create_directories(mOptions.framesDir, error);
      if (error) return IoError("cannot create '" + mOptions.framesDir + "': " + error.message());
      // Set before Open, so that a frame published during opening is caught as well. The lambda
      // holds `this`, so the session must stay in place while the host exists.
      mHost->SetFrameSink([this](const Image& image) {
        // The sink returns nothing, so the first failure is kept in mFrameStatus and later frames
        // are dropped. An image without pixels is passed over and uses up no number.
        if (!mFrameStatus.IsOk() || image.width == 0 || image.height == 0) return;
        char name[32];
        // Counting starts at frame-0001.png. Past 9999 the number grows to five digits, and the
        // names no longer sort in order.
        std::snprintf(name, sizeof name, "frame-%04d.png", ++mFrame);
        WriteOptions write;
        write.inputs = mOptions.inputs;
        write.removeStale = mFrame == 1;  // the folder is the same for every frame
        mFrameStatus = WritePng(image, (std::filesystem::path(mOptions.framesDir) / name).string(),
                                MaskOutput::kTransparent, write);
      });
    }
    MemoryPropertyBag empty;
    const Status opened = mHost->Open(empty);
    // Printed before the result is returned, so what was recorded during opening is shown even
    // when opening failed.
    PrintTrace();
    return opened;
  }

  // What the action caused is printed before any error is returned, so the trace shows how far a
  // failing action got. A trace that cannot be written is reported ahead of the action's own
  // error, and a frame that could not be written comes last.
  Status Run(const PlayAction& action) {
    const Status status = vitrel::app::Run(*mHost, action, mOptions);
    PrintTrace();
    if (!mOut) return IoError("cannot write the trace");
    // Called once the line's trace has gone to the stream, and also when its action failed.
    if (mOptions.afterLine) mOptions.afterLine(action.line);
    if (!status.IsOk()) return InvalidArgument("line " + std::to_string(action.line) + ": " + status.Message());
    return mFrameStatus;
  }

 private:
  void PrintTrace() {
    // The trace is cleared after each print, so counting can begin at zero every time.
    std::size_t printed = 0;
    vitrel::app::PrintTrace(*mHost, printed, mOut);
    mHost->ClearTrace();
  }

  const PlayOptions& mOptions;
  std::ostream& mOut;
  std::unique_ptr<headless::HeadlessHost> mHost;
  int mFrame = 0;
  // Holds the first failure of the frame sink until Run can return it.
  Status mFrameStatus;
};

// Lines of a file, read in blocks; each at most kMaxPlayLineBytes.
class FileLines {
 public:
  FileLines(const FileLines&) = delete;
  FileLines& operator=(const FileLines&) = delete;

  // "-" is standard input.
  static Result<std::unique_ptr<FileLines>> Open(const std::string& path) {
    auto input = path == "-" ? InputFile::Adopt(STDIN_FILENO, "standard input") : InputFile::Open(path, InputKind::kStream);
    if (!input.IsOk()) return std::move(input).TakeStatus();
    // Made with `new` because the constructor is private, and kept on the heap because the object
    // carries its whole 65536-byte block.
    return std::unique_ptr<FileLines>(new FileLines(std::move(input).TakeValue(), path == "-" ? "standard input" : path));
  }

  // A regular file, which can be read again from where it began.
  [[nodiscard]] bool IsRegular() const { return mInput.IsRegular(); }

  // Back to the first line of the same open file, so that what runs is what
  // was checked even if the name has since been given to another file.
  Status Rewind() {
    VITREL_TRY(mInput.Rewind());
    // An earlier pass has set mDone at its end, and bytes from the old position may be waiting;
    // both must go, or Next would not begin at the first line.
    mDone = false;
    mPos = mEnd = 0;
    return Status::Ok();
  }

  // Reads the next block unless one is waiting: a stream that cannot be
  // read (a FIFO nobody writes to) is then refused before anything runs.
  Status Fill() {
    // A block that is waiting is left alone, so calling this ahead of Next loses nothing.
    if (mPos < mEnd || mDone) return Status::Ok();
    VITREL_TRY_ASSIGN(const std::size_t n, mInput.Read(mBlock, sizeof mBlock));
    mPos = 0;
    mEnd = n;
    // A read of zero bytes is the end of the input.
    mDone = n == 0;
    return Status::Ok();
  }

  // The next line without its newline; false at the end.
  Result<bool> Next(std::string& line, std::int64_t number) {
    line.clear();
    // Each turn adds the part of the line that lies in the current block, so a line may span
    // several blocks.
    for (;;) {
      VITREL_TRY(Fill());
      // A last line without a newline still counts; the call after it finds `line` empty and
      // returns false.
      if (mDone) return !line.empty();
      const char* begin = mBlock + mPos;
      const void* newline = std::memchr(begin, '\n', mEnd - mPos);
      const std::size_t take = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin)
                                                  : mEnd - mPos;
      // Tested before appending, so a line that never ends cannot grow past the limit in memory.
      if (line.size() + take > kMaxPlayLineBytes) {
        return InvalidArgument(Printable(mPath) + ":" + std::to_string(number) + ": the line is longer than " +
                               std::to_string(kMaxPlayLineBytes) + " bytes");
      }
      line.append(begin, take);
      mPos += take;
      if (newline != nullptr) {
        // Steps over the newline, which belongs to no line.
        ++mPos;
        return true;
      }
    }
  }

 private:
  FileLines(InputFile input, std::string path) : mInput(std::move(input)), mPath(std::move(path)) {}

  InputFile mInput;
  std::string mPath;
  bool mDone = false;
  char mBlock[65536];
  // The bytes from mPos up to mEnd are read but not yet handed out; when the two are equal, Fill
  // reads again unless the end was reached.
  std::size_t mPos = 0, mEnd = 0;
};

// Lines of text in memory.
class TextLines {
 public:
  // Only a view is kept, so the text must outlive this object.
  explicit TextLines(std::string_view text) : mText(text) {}
  Result<bool> Next(std::string& line, std::int64_t number, std::string_view source) {
    // mStart equal to the size is still a line, the empty one after a final newline, which
    // ParseLine skips. Only size + 1, set below when no newline is left, means the end: for "ab"
    // mStart goes from 0 to 3.
    if (mStart > mText.size()) return false;
    const std::size_t end = mText.find('\n', mStart);
    const std::string_view view =
        mText.substr(mStart, end == std::string_view::npos ? std::string_view::npos : end - mStart);
    mStart = end == std::string_view::npos ? mText.size() + 1 : end + 1;
    if (view.size() > kMaxPlayLineBytes) {
      return InvalidArgument(Printable(source) + ":" + std::to_string(number) + ": the line is longer than " +
                             std::to_string(kMaxPlayLineBytes) + " bytes");
    }
    line.assign(view);
    return true;
  }

 private:
  std::string_view mText;
  std::size_t mStart = 0;
};

// How many windows cover the control at each line, as the script runs:
// a cover past kMaxCovers is refused as a bad line, before anything runs.
class CoverCount {
 public:
  // Follows the count without asking a host, so it is right only if it is given the actions in
  // script order, beginning with an uncovered control.
  Status Check(const PlayAction& action, std::string_view source) {
    if (action.kind == Kind::kUncover) {
      // An uncover with nothing to take away is accepted and leaves the count at zero.
      if (mCovers > 0) --mCovers;
    } else if (action.kind == Kind::kCover) {
      if (mCovers == kMaxCovers) {
        return InvalidArgument(Printable(source) + ":" + std::to_string(action.line) + ": expected uncover: " +
                               std::to_string(kMaxCovers) + " windows cover the control already");
      }
      ++mCovers;
    }
    return Status::Ok();
  }

 private:
  std::int64_t mCovers = 0;
};

// Reads every line with `next`, parsing it and, when `session` is given,
// running it at once.
template <typename Next>
Status EachLine(Next&& next, std::string_view source, const PlayOptions& options, Session* session) {
  std::string line;
  // Each pass has its own count, so the checking pass adds nothing to the running one.
  CoverCount covers;
  for (std::int64_t number = 1;; ++number) {
    VITREL_TRY_ASSIGN(const bool more, next(line, number));
    if (!more) return Status::Ok();
    VITREL_TRY_ASSIGN(std::optional<PlayAction> action, ParseLine(line, number, source, options));
    if (!action) continue;
    // Comes before the action runs, so that in a stream, too, a cover too many does not reach the
    // host.
    VITREL_TRY(covers.Check(*action, source));
    if (session != nullptr) {
      if (Status status = session->Run(*action); !status.IsOk()) {
        return InvalidArgument(Printable(source) + ": " + status.Message());
      }
    }
  }
}

}  // namespace

// Collects the actions instead of running them. The lines are read under a default PlayOptions,
// and one bad line fails the whole script.
Result<std::vector<PlayAction>> ParsePlayScript(std::string_view script, std::string_view source) {
  std::vector<PlayAction> actions;
  TextLines lines(script);
  std::string line;
  CoverCount covers;
  for (std::int64_t number = 1;; ++number) {
    VITREL_TRY_ASSIGN(const bool more, lines.Next(line, number, source));
    if (!more) break;
    VITREL_TRY_ASSIGN(std::optional<PlayAction> action, ParseLine(line, number, source, PlayOptions{}));
    if (!action) continue;
    VITREL_TRY(covers.Check(*action, source));
    actions.push_back(std::move(*action));
  }
  return actions;
}

// The first failure ends the session. Its message has the line number that parsing stored in the
// action, but no source, which is not known here.
Status RunPlayScript(const std::vector<PlayAction>& actions, const PlayOptions& options, std::ostream& out) {
  Session session(options, out);
  VITREL_TRY(session.Start());
  for (const PlayAction& action : actions) VITREL_TRY(session.Run(action));
  return Status::Ok();
}

Status RunPlayText(std::string_view script, std::string_view source, const PlayOptions& options, std::ostream& out) {
  {
    TextLines lines(script);
    // With no session passed, EachLine only parses and counts covers, so a mistake in the last
    // line is reported before a host exists.
    VITREL_TRY(EachLine([&](std::string& line, std::int64_t number) { return lines.Next(line, number, source); },
                        source, options, nullptr));
  }
  Session session(options, out);
  if (Status started = session.Start(); !started.IsOk()) return InvalidArgument(Printable(source) + ": " + started.Message());
  // A new reader is needed, as the one above has used up its text.
  TextLines lines(script);
  return EachLine([&](std::string& line, std::int64_t number) { return lines.Next(line, number, source); }, source,
                  options, &session);
}

Status RunPlayFile(const std::string& path, const PlayOptions& options, std::ostream& out) {
  VITREL_TRY_ASSIGN(auto lines, FileLines::Open(path));
  // Both passes share this callback, which reads on from wherever `lines` stands; that is why a
  // Rewind is needed between them.
  const auto next = [&](std::string& line, std::int64_t number) { return lines->Next(line, number); };
  const std::string source = path == "-" ? "standard input" : path;
  // The open input is asked, not its name, so the choice does not depend on how the script was
  // given.
  if (lines->IsRegular()) {
    // A file is checked whole before anything runs, then read again
    // through the same descriptor.
    VITREL_TRY(EachLine(next, source, options, nullptr));
    VITREL_TRY(lines->Rewind());
  } else {
    // A stream cannot be read twice, so its earlier lines have already run when a bad one turns
    // up.
    VITREL_TRY(lines->Fill());
  }
  Session session(options, out);
  if (Status started = session.Start(); !started.IsOk()) return InvalidArgument(Printable(source) + ": " + started.Message());
  return EachLine(next, source, options, &session);
}

}  // namespace vitrel::app
