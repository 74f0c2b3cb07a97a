// vitrel: renders buttons to images without a screen.

#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "app/io.h"
#include <vitrel/base/text.h>

namespace {

// "unknown command 'rendr'; did you mean 'render'?" when one command is
// close enough to be what was meant.
std::string UnknownCommand(const std::string& name, const std::vector<vitrel::app::Command>& commands) {
  std::string best;
  std::size_t bestDistance = 3;  // a suggestion is at most two edits away
  for (const auto& command : commands) {
    const std::string& candidate = command.subcommand->get_name();
    const std::size_t distance = vitrel::EditDistance(name, candidate);
    if (distance < bestDistance && distance < candidate.size()) {
      best = candidate;
      bestDistance = distance;
    }
  }
  std::string message = "unknown command '" + name + "'";
  return best.empty() ? message + " (see 'vitrel --help')" : message + "; did you mean '" + best + "'?";
}

// The tool, from its arguments to its exit status.
int Run(int argc, char** argv) {
  CLI::App app{"vitrel: draw and drive VitrelButton without a screen.", "vitrel"};
  app.set_version_flag("--version", "vitrel " VITREL_VERSION, "Print the version and exit");
  app.require_subcommand(1);
  const std::vector<vitrel::app::Command> commands = {
      vitrel::app::AddRenderCommand(app),
      vitrel::app::AddPlayCommand(app),
      vitrel::app::AddFormCommand(app),
      vitrel::app::AddGalleryCommand(app),
  };
  app.footer("'vitrel help COMMAND' or 'vitrel COMMAND --help' describes a command.");
  const auto find = [&](const std::string& name) {
    return std::find_if(commands.begin(), commands.end(),
                        [&](const vitrel::app::Command& command) { return command.subcommand->get_name() == name; });
  };

  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // "vitrel help COMMAND" is "vitrel COMMAND --help", and "vitrel help" "vitrel --help".
  if (!args.empty() && args.front() == "help") {
    args.erase(args.begin());
    args.insert(args.begin() + (args.empty() ? 0 : 1), "--help");
  }
  if (!args.empty() && !args.front().empty() && args.front().front() != '-' && find(args.front()) == commands.end()) {
    std::cerr << "vitrel: " << UnknownCommand(args.front(), commands) << "\n";
    return 2;
  }
  // Where a mistake on the command line is explained.
  const std::string help =
      !args.empty() && find(args.front()) != commands.end() ? "vitrel " + args.front() + " --help" : "vitrel --help";

  try {
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    app.parse(args);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, as every other error of the tool.
    std::cerr << "vitrel: " << e.what() << " (see '" << help << "')\n";
    return 2;
  }
  for (const auto& command : commands) {
    if (command.subcommand->parsed()) return command.run();
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vitrel::app::PrepareStandardStreams();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Whatever allocation failed, wherever, the message stays one line.
    std::cerr << "vitrel: not enough memory\n";
    return 1;
  }
}
