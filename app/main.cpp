// vitrel: renders buttons to images without a screen.

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "app/io.h"
#include "app/options.h"
#include <vitrel/base/text.h>

namespace {

// "unknown command 'rendr'; did you mean 'render'?" when one command is
// close enough to be what was meant.
std::string UnknownCommand(const std::string& name, const std::vector<vitrel::app::Command>& commands) {
  std::vector<std::string> names;
  for (const auto& command : commands) names.push_back(command.subcommand->get_name());
  const auto nearest = vitrel::app::Nearest(name, names);
  std::string message = "unknown command " + vitrel::Quoted(name);
  return nearest ? message + "; did you mean " + vitrel::Quoted(*nearest) + "?" : message + " (see 'vitrel --help')";
}

// The first option among `args` that `command` does not have, with the one
// nearest it ("unknown option '--stlye'; did you mean '--style'?"); CLI11
// itself would list it among the arguments it did not expect. The value of
// an option that takes one is skipped, whatever it looks like, and so is
// everything after "--".
std::optional<std::string> UnknownOption(const CLI::App& command, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-' || arg == "-") continue;
    const bool isLong = arg.starts_with("--");
    const std::string name = isLong ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
    if (const CLI::Option* option = command.get_option_no_throw(name)) {
      const bool valueAttached = isLong ? name.size() < arg.size() : arg.size() > 2;
      if (!valueAttached && option->get_items_expected_min() > 0) ++i;
      continue;
    }
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
      for (const std::string& longName : option->get_lnames()) names.push_back("--" + longName);
    }
    return "unknown option " + vitrel::Quoted(name) + vitrel::app::DidYouMean(name, names);
  }
  return std::nullopt;
}

// Image bytes on a terminal are noise that can leave it in a strange state;
// "-o -" there writes them only with --force.
bool WritesBinaryToATerminal(const CLI::App& command) {
  const CLI::Option* output = command.get_option_no_throw("--output");
  const CLI::Option* force = command.get_option_no_throw("--force");
  if (output == nullptr || output->count() == 0 || (force != nullptr && force->count() > 0)) return false;
  return vitrel::app::IsStandardStream(output->as<std::string>()) && isatty(STDOUT_FILENO) == 1;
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
  app.footer(
      "'vitrel help COMMAND' or 'vitrel COMMAND --help' describes a command.\n"
      "Exit status: 0 when the command did what it was asked, 1 when it failed (an input that does not read,\n"
      "an output that cannot be written, a button that draws nothing), 2 for a mistake on the command line.");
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
  const auto chosen = args.empty() ? commands.end() : find(args.front());
  const std::string help = chosen != commands.end() ? "vitrel " + args.front() + " --help" : "vitrel --help";
  const auto usage = [&](const std::string& message) {
    std::cerr << "vitrel: " << message << " (see '" << help << "')\n";
    return 2;
  };
  if (chosen != commands.end()) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (const auto unknown = UnknownOption(*chosen->subcommand, rest)) return usage(*unknown);
  } else if (const auto unknown = UnknownOption(app, args)) {
    return usage(*unknown);
  }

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
    return usage(e.what());
  }
  for (const auto& command : commands) {
    if (!command.subcommand->parsed()) continue;
    if (WritesBinaryToATerminal(*command.subcommand)) {
      return usage("standard output is a terminal: not writing image bytes to it; redirect it, or give --force");
    }
    return command.run();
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
