// vitrel: renders buttons to images without a screen.

#include <iostream>
#include <new>
#include <vector>

#include "app/commands.h"
#include "app/io.h"

int main(int argc, char** argv) {
  vitrel::app::PrepareStandardStreams();
  CLI::App app{"vitrel: draw and drive VitrelButton without a screen."};
  app.require_subcommand(1);
  const std::vector<vitrel::app::Command> commands = {
      vitrel::app::AddRenderCommand(app),
      vitrel::app::AddPlayCommand(app),
      vitrel::app::AddFormCommand(app),
      vitrel::app::AddGalleryCommand(app),
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, as every other error of the tool.
    std::cerr << "vitrel: " << e.what() << " (see 'vitrel --help')\n";
    return 2;
  }
  for (const auto& command : commands) {
    if (!command.subcommand->parsed()) continue;
    try {
      return command.run();
    } catch (const std::bad_alloc&) {
      // Whatever allocation failed, the message stays one line.
      std::cerr << "vitrel: not enough memory\n";
      return 1;
    }
  }
  return 2;
}
