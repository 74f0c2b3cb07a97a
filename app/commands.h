#pragma once

#include <CLI/CLI.hpp>

#include <vitrel/document/form_document.h>

namespace vitrel::app {

// Each subcommand registers its options on the application and returns the
// function that runs it once the command line has been parsed. The runner
// returns the process's exit status and reports its own errors.
using Runner = std::function<int()>;

struct Command {
  CLI::App* subcommand;
  Runner run;
};

Command AddRenderCommand(CLI::App& app);
Command AddPlayCommand(CLI::App& app);
Command AddFormCommand(CLI::App& app);
Command AddGalleryCommand(CLI::App& app);

// How the tool reads a form document it was given: unknown keys as
// "warning: ..." lines on stderr, or as errors with --strict, and pictures
// within the budget of --max-pixels.
FormReadOptions ReadOptions(bool strict, std::int64_t maxPixels);

// Prints one line "vitrel: MESSAGE" on stderr and returns the failure exit
// status.
int Fail(const std::string& message);

// -o FILE, the image a command writes, in the format its extension names.
CLI::Option* AddOutputOption(CLI::App& command, std::string& path);

}  // namespace vitrel::app
