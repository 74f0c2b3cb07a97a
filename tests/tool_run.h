#pragma once

#include <string>
#include <vector>

namespace vitrel::test {

// What a run of the vitrel tool (or a shell around it) left.
struct ToolRun {
  int exitCode;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// The tool with `args`, standard input from /dev/null.
ToolRun Vitrel(const std::vector<std::string>& args);

// `script` run by sh, with $VITREL naming the tool and $DIR the test's
// directory `dir`; the script's own output and errors are returned.
ToolRun Shell(const std::string& script, const std::string& dir);

// Like Shell, inside a mount namespace of its own whose /dev is a small
// tmpfs holding null, full, zero, the fd folder and the stdin, stdout and
// stderr links, so that nothing the tool does to a device reaches the
// machine's own. nullopt-like: exitCode -2 when this process may not make
// such a namespace (not root); callers skip.
ToolRun ShellWithPrivateDev(const std::string& script, const std::string& dir);

std::string Slurp(const std::string& path);
// `arg` quoted for sh.
std::string ShellQuote(const std::string& arg);
int Lines(const std::string& text);

}  // namespace vitrel::test
