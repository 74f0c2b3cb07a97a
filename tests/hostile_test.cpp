// The vitrel tool against a hostile user, and against a machine that fails
// its writes: what it does to the files, devices, links and FIFOs it is
// given, what it costs, and what it says. Each case is a shell script that
// runs the tool and then checks what is left, printing "BROKEN: ..." for
// anything damaged. Cases that touch devices or mount a small file system
// run in a mount namespace of their own with a private /dev.

#include <gtest/gtest.h>

#include <string>

#include "tests/heap.h"
#include "tests/tool_run.h"
#include "tests/support.h"

namespace vitrel {
namespace {

using test::Lines;
using test::ToolRun;

// Shell helpers every case may use.
constexpr const char* kPrelude = R"sh(
broken() { echo "BROKEN: $*"; }
is_png() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e47" ]; }
example() { printf '%s' "$SOURCE/examples/$1"; }
# a script of N pointer round trips, which traces some 200 bytes each
round_trips() {
  i=0
  while [ "$i" -lt "$1" ]; do printf 'pointer 5 5\ntick\npointer 400 400\ntick\n'; i=$((i + 1)); done
}
# a form document of one window with the buttons given as JSON
form() { printf '{"vitrel": 1, "window": {"width": 200, "height": 100, "BackColor": 0}, "buttons": [%s]}' "$1"; }
button() {  # NAME WIDTH HEIGHT PROPERTIES
  printf '{"name": "%s", "left": 0, "top": 0, "width": %s, "height": %s, "properties": {%s}}' "$1" "$2" "$3" "$4"
}
picture() { printf '"Picture": {"format": "png", "data": "%s"}' "$(base64 -w0 "$1")"; }
# N copies of a JSON value, comma-separated
copies() { yes "$2" | head -n "$1" | paste -sd, -; }
# a case that limits memory or stack, which the sanitizers' own use outgrows
unsanitized_only() { [ -z "$SANITIZED" ] || exit 77; }
)sh";

#ifdef VITREL_TEST_ASAN
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct HostileCase {
  const char* name;
  bool privateDev;     // run with a private /dev (and leave to mount there)
  const char* script;  // runs the tool, keeps its status in rc, checks, then exits with rc
  int exitCode;
  const char* err;     // in the one line of stderr; empty: stderr is empty
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, LeavesEverythingWholeAndSaysOneLine) {
  const HostileCase& c = GetParam();
  const std::string dir = test::TempDir();
  const std::string script = "SOURCE=" + test::ShellQuote(VITREL_SOURCE_DIR) + "\n" +
                             (kSanitized ? "SANITIZED=1\n" : "") + kPrelude + c.script;
  const ToolRun run = c.privateDev ? test::ShellWithPrivateDev(script, dir) : test::Shell(script, dir);
  if (run.exitCode == -2) GTEST_SKIP() << "no private mount namespace here (needs root)";
  if (run.exitCode == 77) GTEST_SKIP() << "limits memory or stack, which the sanitizers outgrow";
  EXPECT_EQ(run.out.find("BROKEN"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  if (std::string(c.err).empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// Devices, links to them and standard output: written in place, never
// replaced, and a failing one reported.
INSTANTIATE_TEST_SUITE_P(Devices, HostileTest, ::testing::Values(
    HostileCase{"SaveToDevNull", true, R"sh(
printf 'save /dev/null\n' > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ -c /dev/null ] || broken "/dev/null is no longer a device"
exit $rc)sh", 0, ""},
    HostileCase{"RenderToDevNullAndThroughALinkToIt", true, R"sh(
ln -s /dev/null "$DIR/link"
"$VITREL" render -o /dev/null && "$VITREL" render -o "$DIR/link"; rc=$?
[ -c /dev/null ] || broken "/dev/null is no longer a device"
[ -L "$DIR/link" ] || broken "the link was replaced"
exit $rc)sh", 0, ""},
    HostileCase{"FullDeviceIsReported", true, R"sh(
"$VITREL" render -o /dev/full; rc=$?
[ -c /dev/full ] || broken "/dev/full is no longer a device"
exit $rc)sh", 1, "cannot write '/dev/full': No space left on device"},
    HostileCase{"ClosedStandardOutputKeepsItsLink", true, R"sh(
"$VITREL" render -o /dev/stdout >&-; rc=$?
[ -L /dev/stdout ] || broken "/dev/stdout is no longer a link"
exit $rc)sh", 1, "cannot write standard output: Bad file descriptor"},
    HostileCase{"DashIsStandardOutput", false, R"sh(
cd "$DIR" && "$VITREL" render -o - > got; rc=$?
is_png got || broken "standard output got no PNG"
[ -e ./- ] && broken "a file named - was written"
exit $rc)sh", 0, ""},
    HostileCase{"DevStdoutIntoAPipe", false, R"sh(
"$VITREL" render -o /dev/stdout | cat > "$DIR/got"
is_png "$DIR/got" || broken "the pipe got no PNG"
exit 0)sh", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Write errors: one line, exit status 1, the old file whole and no
// temporary file left.
INSTANTIATE_TEST_SUITE_P(WriteErrors, HostileTest, ::testing::Values(
    HostileCase{"TraceToAFullDevice", true, R"sh(
round_trips 10 > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > /dev/full; rc=$?
exit $rc)sh", 1, "cannot write the trace to standard output: No space left on device"},
    HostileCase{"TraceOnAFullDisk", true, R"sh(
mkdir "$DIR/small" && mount -t tmpfs -o size=16k small "$DIR/small" || exit 99
round_trips 3000 > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/small/trace"; rc=$?
umount "$DIR/small"
exit $rc)sh", 1, "cannot write the trace to standard output: No space left on device"},
    HostileCase{"PictureOnAFullDiskKeepsTheOldFile", true, R"sh(
mkdir "$DIR/small" && mount -t tmpfs -o size=16k small "$DIR/small" || exit 99
head -c 12288 /dev/zero > "$DIR/small/filler"
printf old > "$DIR/small/out.png"
"$VITREL" render -o "$DIR/small/out.png"; rc=$?
[ "$(cat "$DIR/small/out.png")" = old ] || broken "the old file was damaged"
[ "$(ls -A "$DIR/small" | wc -l)" -eq 2 ] || broken "left: $(ls -A "$DIR/small")"
umount "$DIR/small"
exit $rc)sh", 1, "No space left on device"},
    HostileCase{"ClosedPipe", false, R"sh(
round_trips 3000 > "$DIR/s.play"
{ "$VITREL" play "$DIR/s.play"; echo $? > "$DIR/rc"; } | head -c 1 > "$DIR/head"
exit "$(cat "$DIR/rc")")sh", 1, "cannot write the trace to standard output: Broken pipe"},
    HostileCase{"FileSizeLimit", false, R"sh(
(ulimit -f 2; exec "$VITREL" render --size 800x600 -o "$DIR/big.png"); rc=$?
[ -e "$DIR/big.png" ] && broken "a part-written file is there"
ls -A "$DIR" | grep -q '^\.~vitrel' && broken "a temporary file is left"
exit $rc)sh", 1, "File too large"},
    HostileCase{"LongestFileName", false, R"sh(
name=$(printf 'a%.0s' $(seq 250)).png
"$VITREL" render -o "$DIR/$name"; rc=$?
is_png "$DIR/$name" || broken "no picture under the longest name"
exit $rc)sh", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Links are followed, the file they name is replaced and the link stays;
// an output onto an input is refused.
INSTANTIATE_TEST_SUITE_P(Links, HostileTest, ::testing::Values(
    HostileCase{"SaveThroughALink", false, R"sh(
printf '{}' > "$DIR/real.json" && ln -s real.json "$DIR/link.json"
printf 'save %s\n' "$DIR/link.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ -L "$DIR/link.json" ] || broken "the link was replaced"
grep -q '"vitrel"' "$DIR/real.json" || broken "the file the link names was not written"
exit $rc)sh", 0, ""},
    HostileCase{"PictureThroughADanglingLink", false, R"sh(
ln -s made.png "$DIR/dangling.png"
"$VITREL" render -o "$DIR/dangling.png"; rc=$?
[ -L "$DIR/dangling.png" ] || broken "the link was replaced"
is_png "$DIR/made.png" || broken "the file the link names was not made"
exit $rc)sh", 0, ""},
    HostileCase{"OutputOntoItsDocument", false, R"sh(
cp "$(example form.json)" "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" -o "$DIR/doc.json"; rc=$?
cmp -s "$DIR/doc.json" "$(example form.json)" || broken "the document was overwritten"
exit $rc)sh", 1, "unknown image format '.json'"},
    HostileCase{"OutputOntoItsDocumentOfAnImagesName", false, R"sh(
cp "$(example form.json)" "$DIR/doc.png"
"$VITREL" form "$DIR/doc.png" -o "$DIR/doc.png"; rc=$?
cmp -s "$DIR/doc.png" "$(example form.json)" || broken "the document was overwritten"
exit $rc)sh", 1, "it is also an input"},
    HostileCase{"OutputOntoItsDocumentByALink", false, R"sh(
cp "$(example form.json)" "$DIR/doc.json" && ln -s doc.json "$DIR/alias.png"
"$VITREL" render --form "$DIR/doc.json" -o "$DIR/alias.png"; rc=$?
cmp -s "$DIR/doc.json" "$(example form.json)" || broken "the document was overwritten"
exit $rc)sh", 1, "it is the input"},
    HostileCase{"SaveOntoTheScript", false, R"sh(
printf 'save %s\n' "$DIR/s.play" > "$DIR/s.play"
cp "$DIR/s.play" "$DIR/copy"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
cmp -s "$DIR/s.play" "$DIR/copy" || broken "the script was overwritten"
exit $rc)sh", 1, "it is also an input"},
    HostileCase{"UsersFilesBesideADocumentStay", false, R"sh(
cp "$(example form.json)" "$DIR/doc.json"
printf mine > "$DIR/.doc.json.backup" && printf mine > "$DIR/.doc.json.abcdef"
printf 'load %s\nsave %s\n' "$DIR/doc.json" "$DIR/doc.json" > "$DIR/s.play"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png" && "$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ "$(cat "$DIR/.doc.json.backup")$(cat "$DIR/.doc.json.abcdef")" = minemine ] || broken "a user's file was removed"
exit $rc)sh", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard input as "-", and FIFOs that nobody writes or reads: nothing
// blocks ("timeout" stops a run that would).
INSTANTIATE_TEST_SUITE_P(Streams, HostileTest, ::testing::Values(
    HostileCase{"FormFromStandardInput", false, R"sh(
"$VITREL" form - -o "$DIR/out.png" < "$(example form.json)"; rc=$?
is_png "$DIR/out.png" || broken "no picture"
exit $rc)sh", 0, ""},
    HostileCase{"PlayFromStandardInput", false, R"sh(
printf 'tick\npointer 5 5\n' | "$VITREL" play - > "$DIR/trace"; rc=$?
grep -q 'event MouseEnter' "$DIR/trace" || broken "the script did not run"
exit $rc)sh", 0, ""},
    HostileCase{"PictureFromStandardInput", false, R"sh(
"$VITREL" render --size 12x12 -o "$DIR/pic.png" &&
  "$VITREL" render --picture - -o "$DIR/out.png" < "$DIR/pic.png"; rc=$?
is_png "$DIR/out.png" || broken "no picture"
exit $rc)sh", 0, ""},
    HostileCase{"FifoAsPicture", false, R"sh(
mkfifo "$DIR/fifo"
timeout 10 "$VITREL" render --picture "$DIR/fifo" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "cannot read '"},
    HostileCase{"FifoAsScriptPicture", false, R"sh(
mkfifo "$DIR/fifo" && printf 'set Picture %s\n' "$DIR/fifo" > "$DIR/s.play"
timeout 10 "$VITREL" play "$DIR/s.play"; rc=$?
exit $rc)sh", 1, "it is not a regular file"},
    HostileCase{"FifoOutputWithNobodyReading", false, R"sh(
mkfifo "$DIR/fifo"
timeout 10 "$VITREL" render -o "$DIR/fifo"; rc=$?
[ -p "$DIR/fifo" ] || broken "the FIFO was replaced"
exit $rc)sh", 1, "nothing is reading from it"},
    HostileCase{"FifoOutputWithAReader", false, R"sh(
mkfifo "$DIR/fifo" && exec 3<> "$DIR/fifo"
timeout 10 "$VITREL" render --size 40x20 -o "$DIR/fifo"; rc=$?
timeout 10 head -c 8 <&3 > "$DIR/got"
[ -p "$DIR/fifo" ] || broken "the FIFO was replaced"
is_png "$DIR/got" || broken "the reader got no PNG"
exit $rc)sh", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What a document or script may cost, and messages that stay one line.
INSTANTIATE_TEST_SUITE_P(Documents, HostileTest, ::testing::Values(
    HostileCase{"PicturesOverTheBudget", false, R"sh(
"$VITREL" render --size 4096x4096 --caption one -o "$DIR/a.png" &&
  "$VITREL" render --size 4096x4096 --caption two -o "$DIR/b.png" || exit 99
form "$(button a 10 10 "$(picture "$DIR/a.png")"),$(button b 10 10 "$(picture "$DIR/b.png")")" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" --max-pixels 20000000 -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "buttons[1].properties.Picture.data: the document's pictures take more than the budget of 20000000"},
    HostileCase{"OneSharedPictureFitsTheBudgetOnce", false, R"sh(
"$VITREL" render --size 4096x4096 -o "$DIR/a.png" || exit 99
shared=$(picture "$DIR/a.png")
form "$(button a 10 10 "$shared"),$(button b 10 10 "$shared"),$(button c 10 10 "$shared")" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" --max-pixels 20000000 -o "$DIR/out.png"; rc=$?
exit $rc)sh", 0, ""},
    HostileCase{"FormOverTheBudget", false, R"sh(
b=$(button b 4096 4096 "")
form "$b,$b,$b,$b,$b,$b,$b" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
[ -e "$DIR/out.png" ] && broken "a picture was written"
exit $rc)sh", 1, "more than the budget of 103680000"},
    HostileCase{"OnlyTheChosenButtonsPictureIsDecoded", false, R"sh(
"$VITREL" render --size 12x12 -o "$DIR/pic.png" || exit 99
printf 'not a picture' > "$DIR/bad.png"
form "$(button good 40 20 "$(picture "$DIR/pic.png")"),$(button bad 40 20 "$(picture "$DIR/bad.png")")" > "$DIR/doc.json"
"$VITREL" render --form "$DIR/doc.json" --button good -o "$DIR/out.png" || broken "the good button was not drawn"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "buttons[1].properties.Picture.data: picture 'data' is neither a PNG nor a JPEG image"},
    HostileCase{"UnknownPropertyIsAWarning", false, R"sh(
form "$(button a 40 20 '"Styl": 2')" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png" 2> "$DIR/err"; rc=$?
is_png "$DIR/out.png" || broken "no picture"
grep -q "^warning: $DIR/doc.json: " "$DIR/err" || broken "not a warning about the document: $(cat "$DIR/err")"
cat "$DIR/err" >&2
exit $rc)sh", 0, "/doc.json: buttons[0].properties: unknown property \"Styl\" (did you mean \"Style\"?)"},
    HostileCase{"UnknownPropertyIsAnErrorWhenStrict", false, R"sh(
form "$(button a 40 20 '"Styl": 2')" > "$DIR/doc.json"
"$VITREL" form --strict "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
[ -e "$DIR/out.png" ] && broken "a picture was written"
exit $rc)sh", 1, "buttons[0].properties: unknown property \"Styl\" (did you mean \"Style\"?)"},
    HostileCase{"ControlCharactersInAName", false, R"sh(
"$VITREL" render --form "$(example form.json)" --button "$(printf 'a\nb\033[2J\a')" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "has no button named 'a\\nb\\x1B[2J\\x07'"},
    HostileCase{"ControlCharactersInAKey", false, R"sh(
form "$(button a 40 20 '"Sty\nle\u001b": 2')" > "$DIR/doc.json"
"$VITREL" form --strict "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "unknown property \"Sty\\nle\\x1B\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Scripts: the whole-script check refuses what it can know, and save
// writes what load reads back exactly.
INSTANTIATE_TEST_SUITE_P(Scripts, HostileTest, ::testing::Values(
    HostileCase{"LargestWindowSavesAndLoads", false, R"sh(
printf 'resize 16384 1024\nsave %s\nload %s\n' "$DIR/w.json" "$DIR/w.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
exit $rc)sh", 0, ""},
    HostileCase{"CheckedKeepsItsNumber", false, R"sh(
printf 'set Checked 5\nsave %s\nload %s\nsave %s\n' "$DIR/a.json" "$DIR/a.json" "$DIR/b.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
grep -q '"Checked": 5' "$DIR/a.json" || broken "Checked was not saved as 5"
cmp -s "$DIR/a.json" "$DIR/b.json" || broken "what load read saves differently"
exit $rc)sh", 0, ""},
    HostileCase{"ResizePastTheLimitStopsBeforeRunning", false, R"sh(
printf 'tick\nresize 16384 16384\n' > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ -s "$DIR/trace" ] && broken "the script ran"
exit $rc)sh", 1, ":2: expected resize W H with at most 16777216 pixels"},
    HostileCase{"TooManyCoversStopBeforeRunning", false, R"sh(
{ printf 'tick\n'; i=0; while [ $i -lt 10001 ]; do echo 'cover 0 0 1 1'; i=$((i + 1)); done; } > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ -s "$DIR/trace" ] && broken "the script ran"
exit $rc)sh", 1, ":10002: expected uncover: 10000 windows cover the control already"}),
    [](const auto& info) { return std::string(info.param.name); });

// Memory and stack: a document is refused before it costs more than its
// limits, running out of memory is one line, and the tool runs on a small
// stack.
INSTANTIATE_TEST_SUITE_P(Resources, HostileTest, ::testing::Values(
    HostileCase{"MillionButtonsRefusedBeforeTheyAreBuilt", false, R"sh(
# as compact as a button can be, to stay within what a file read whole may be
b='{"name":"b","left":0,"top":0,"width":1,"height":1,"properties":{}}'
{ form "" | sed 's/\]}$//'; copies 1000000 "$b"; printf ']}'; } > "$DIR/big.json"
[ "$(wc -c < "$DIR/big.json")" -gt 60000000 ] || broken "the document is too small to matter"
"$VITREL" form "$DIR/big.json" -o "$DIR/out.png"; rc=$?
[ -e "$DIR/out.png" ] && broken "a picture was written"
exit $rc)sh", 1, "big.json: buttons: more than the limit of 10000 buttons"},
    HostileCase{"ButtonsUpToTheLimitAreDrawn", false, R"sh(
form "$(copies 10000 "$(button b 1 1 "")")" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
is_png "$DIR/out.png" || broken "no picture"
exit $rc)sh", 0, ""},
    HostileCase{"ValuesPastTheLimitRefusedBeforeTheyAreBuilt", false, R"sh(
form "$(button a 10 10 "\"Caption\": [$(copies 1000000 '[]')]")" > "$DIR/doc.json"
"$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "doc.json: more than the limit of 1000000 values"},
    HostileCase{"MemoryRunsOutWhileADocumentIsBuilt", false, R"sh(
unsanitized_only
(ulimit -v 60000; exec "$VITREL" form "$(example form.json)" -o "$DIR/small.png") || broken "no room left for a small form"
form "$(button a 10 10 "\"Caption\": [$(copies 999000 '[]')]")" > "$DIR/doc.json"
(ulimit -v 60000; exec "$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"); rc=$?
[ -e "$DIR/out.png" ] && broken "a picture was written"
exit $rc)sh", 1, "vitrel: not enough memory"},
    HostileCase{"MemoryRunsOutWhileAScriptLoads", false, R"sh(
unsanitized_only
form "$(button a 10 10 "\"Caption\": [$(copies 999000 '[]')]")" > "$DIR/doc.json"
printf 'tick\nload %s\n' "$DIR/doc.json" > "$DIR/s.play"
(ulimit -v 60000; exec "$VITREL" play "$DIR/s.play" > "$DIR/trace"); rc=$?
grep -q 'event MouseLeave' "$DIR/trace" || broken "the trace before the load was lost"
exit $rc)sh", 1, "vitrel: not enough memory"},
    HostileCase{"TooDeepOnASmallStack", false, R"sh(
unsanitized_only
deep=0; i=0; while [ $i -lt 40 ]; do deep="[$deep]"; i=$((i + 1)); done
form "$(button a 10 10 "\"Caption\": $deep")" > "$DIR/doc.json"
(ulimit -s 64; exec "$VITREL" render --form "$DIR/doc.json" -o "$DIR/out.png") 2> "$DIR/err"
grep -q 'nested more than 32 deep' "$DIR/err" || broken "render --form: $(cat "$DIR/err")"
printf 'tick\njump\n' > "$DIR/s.play"
(ulimit -s 64; exec "$VITREL" play "$DIR/s.play") 2> "$DIR/err"
grep -q 's.play:2: expected an action' "$DIR/err" || broken "play: $(cat "$DIR/err")"
(ulimit -s 64; exec "$VITREL" form "$DIR/doc.json" -o "$DIR/out.png"); rc=$?
exit $rc)sh", 1, "buttons[0].properties.Caption: values nested more than 32 deep"},
    HostileCase{"DeepDocumentDrawsOnASmallStack", false, R"sh(
unsanitized_only
# 128 KiB: fontconfig reading its configuration needs some 90 of them
deep=0; i=0; while [ $i -lt 29 ]; do deep="[$deep]"; i=$((i + 1)); done
printf '{"vitrel": 1, "extra": %s, "window": {"width": 300, "height": 40, "BackColor": 0}, "buttons": [%s]}' "$deep" \
  "$(button a 60 30 '"Style": 0'),$(button b 60 30 '"Style": 1'),$(button c 60 30 '"Style": 2'),$(button d 60 30 '"Style": 3')" \
  > "$DIR/doc.json"
printf 'load %s c\npointer 5 5\ntick\npress\nrelease\nresize 300 100\nsave %s\n' "$DIR/doc.json" "$DIR/saved.json" > "$DIR/s.play"
(ulimit -s 128; exec "$VITREL" form "$DIR/doc.json" -o "$DIR/form.png") 2> /dev/null || broken "form"
is_png "$DIR/form.png" || broken "form drew nothing"
(ulimit -s 128; exec "$VITREL" render --form "$DIR/doc.json" --button d -o "$DIR/button.png") 2> /dev/null || broken "render --form"
(ulimit -s 128; exec "$VITREL" play "$DIR/s.play" > "$DIR/trace") 2> /dev/null; rc=$?
grep -q 'event Click' "$DIR/trace" || broken "the script did not run"
exit $rc)sh", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Text: what is set is kept byte for byte, or refused when set.
INSTANTIATE_TEST_SUITE_P(Text, HostileTest, ::testing::Values(
    HostileCase{"CaptionNotUtf8RefusedWhenSet", false, R"sh(
printf 'set Caption ab\377cd\300\257\nsave %s\n' "$DIR/doc.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
[ -s "$DIR/trace" ] && broken "the script ran"
[ -e "$DIR/doc.json" ] && broken "a document was saved"
exit $rc)sh", 1, "s.play:1: expected UTF-8 text for Caption: the byte \\xFF (byte 3) is not UTF-8"},
    HostileCase{"Utf8CaptionSavesAndLoadsExactly", false, R"sh(
caption=$(printf 'h\303\251 \342\202\254 \360\237\230\200 \357\277\275 \315\201')
printf 'set Caption %s\nsave %s\nload %s\nsave %s\n' "$caption" "$DIR/a.json" "$DIR/a.json" "$DIR/b.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
grep -qF "\"Caption\": \"$caption\"" "$DIR/a.json" || broken "the caption was not saved as it was set"
cmp -s "$DIR/a.json" "$DIR/b.json" || broken "what load read saves differently"
exit $rc)sh", 0, ""},
    HostileCase{"DocumentCaptionNotUtf8NamesTheKey", false, R"sh(
form "$(button a 40 20 "$(printf '"Caption": "ab\377cd"')")" > "$DIR/doc.json"
"$VITREL" render --form "$DIR/doc.json" -o "$DIR/out.png"; rc=$?
exit $rc)sh", 1, "doc.json: buttons[0].properties.Caption: a string that is not UTF-8: the byte \\xFF at line 1"},
    HostileCase{"DocumentLoneSurrogateNamesTheKey", false, R"sh(
form "$(button a 40 20 '"Caption": "ab\ud800"')" > "$DIR/doc.json"
printf 'load %s\n' "$DIR/doc.json" > "$DIR/s.play"
"$VITREL" play "$DIR/s.play" > "$DIR/trace"; rc=$?
exit $rc)sh", 1, "buttons[0].properties.Caption: a string that is not UTF-8: the lone surrogate \\ud800"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel
