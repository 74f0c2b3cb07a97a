/*
 * Runs command lines through the system shell and hands back the exit code, output and errors.
 * Vitrel, Shell and ShellWithPrivateDev build one command string, quoting its parts with
 * ShellQuote, and pass it to Run, which sends both streams to files and reads them back with
 * Slurp.
 */
#include "tests/tool_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vitrel::test {

namespace {

ToolRun Run(const std::string& command) {
  // Named by process id, so test programs running side by side keep apart; within one process a
  // run overwrites the files of the one before.
  const std::string dir = std::filesystem::temp_directory_path() / ("vitrel_cli_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string full = command + " >" + dir + "/out 2>" + dir + "/err </dev/null";
  const int status = std::system(full.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir + "/out"), Slurp(dir + "/err")};
}

std::string Environment(const std::string& dir) {
  return "VITREL=" + ShellQuote(VITREL_TOOL) + " DIR=" + ShellQuote(dir) + " ";
}

}  // namespace

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: a'b becomes 'a'\''b'.
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

ToolRun Vitrel(const std::vector<std::string>& args) {
  std::string command = ShellQuote(VITREL_TOOL);
  for (const auto& arg : args) command += " " + ShellQuote(arg);
  return Run(command);
}

ToolRun Shell(const std::string& script, const std::string& dir) {
  return Run(Environment(dir) + "sh -c " + ShellQuote(script));
}

ToolRun ShellWithPrivateDev(const std::string& script, const std::string& dir) {
  if (::geteuid() != 0 || std::system("unshare -m true >/dev/null 2>&1") != 0) return {-2, "", ""};
  // If a step of this chain fails, exit 99 ends the shell before the script starts, so the script
  // does not run against the machine's own /dev.
  const std::string devices =
      "mount -t tmpfs -o size=64k,mode=755 vitrel-dev /dev && "
      "mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 && mknod -m 666 /dev/zero c 1 5 && "
      "ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/0 /dev/stdin && "
      "ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd/2 /dev/stderr || exit 99\n";
  return Run(Environment(dir) + "unshare -m --propagation private sh -c " + ShellQuote(devices + script));
}

}  // namespace vitrel::test
