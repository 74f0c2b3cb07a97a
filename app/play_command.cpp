// vitrel play: a scripted session on the headless host.

#include <iostream>

#include "app/commands.h"
#include "app/io.h"
#include "app/play_script.h"
#include <vitrel/render/picture.h>

namespace vitrel::app {

// Registers the subcommand and its options on `app` and returns it with the function that runs it
// once the command line is parsed.
Command AddPlayCommand(CLI::App& app) {
  struct Arguments {
    std::string script;
    std::string frames;
  };
  // CLI11 keeps references to these strings and fills them while parsing, after this function has
  // returned; the pointer copied into the lambda keeps them alive.
  auto args = std::make_shared<Arguments>();
  CLI::App* play = app.add_subcommand(
      "play", "Run a script of user actions on a button without a screen and print what it draws and raises.");
  play->add_option("SCRIPT", args->script,
                   "the script, one action a line (the actions are below; a line starting with # is a comment), "
                   "or - for standard input")
      ->type_name("")
      ->required();
  play->add_option("--frames", args->frames, "write every published frame to DIR/frame-NNNN.png")->type_name("DIR");
  play->footer(
      "Actions: pointer X Y | press/release/doubleclick [left|right|middle] | key down/up CODE | focus in/out |\n"
      "tick [N] | cover X Y W H | uncover | design on/off | resize W H | set NAME VALUE | save FILE | load FILE [NAME]\n"
      "Trace: draw ASKED PAINTED | event NAME | changed NAME\n"
      "X, Y, W and H are whole numbers in control pixels, N a count of timer ticks, CODE a key code (13 is Enter),\n"
      "NAME VALUE a property and its value (Caption, Style, Checked, ColorButtonUp, Picture FILE, ...);\n"
      "save FILE writes the button as a form document, load FILE [NAME] reads one (its button NAME).");

  return {play, [args] {
            PlayOptions options;
            options.framesDir = args->frames;
            // Goes along with the frames and forms the session writes, so that the writer knows
            // which file is being read.
            options.inputs = {args->script};
            // The trace goes straight to standard output, so that a write
            // that fails (a full disk, a closed pipe) ends the session with
            // its reason.
            TraceBuffer buffer;
            std::ostream out(&buffer);
            const Status status = RunPlayFile(args->script, options, out);
            // Trace bytes may still be waiting in the buffer, and only writing them shows whether
            // they can be written, so Error is asked after this.
            out.flush();
            // Asked before `status`: a failed trace write ends the session with an error too, but
            // the buffer has the reason.
            if (!buffer.Error().IsOk()) return Fail(buffer.Error().Message());
            if (!status.IsOk()) return Fail(status.Message());
            return 0;
          }};
}

}  // namespace vitrel::app
