// The built programs run as a user runs them: a child process with its own command line,
// standard input and environment, and what it printed and how it ended.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumora::testing {

struct ProcessRun {
  int exitCode = -1;  // -1 when the program did not end by itself
  std::string out, err;
};

// Variables of the test's environment a child never inherits: the display and the data folder
// are the test's choice, made in `extraEnv`.
inline bool IsChosenByTheTest(const std::string& entry) {
  for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_DATA_HOME="}) {
    if (entry.starts_with(name)) return true;
  }
  return false;
}

// A program that hangs is killed after this long, so a fault ends as a failed test.
inline constexpr unsigned kProcessTimeLimitSeconds = 120;

// Runs `argv` with the environment of the test minus the display and the data folder, plus
// `extraEnv`, the given standard input, and waits for it. Arguments go to execve as they are:
// no shell reads them. Standard output goes to `stdoutTo` when it is given (and `out` stays
// empty), otherwise it is captured.
inline ProcessRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                             const std::vector<std::string>& extraEnv,
                             const std::filesystem::path& scratch,
                             const std::filesystem::path& stdoutTo = {}) {
  namespace fs = std::filesystem;
  const fs::path in = scratch / "stdin", err = scratch / "stderr";
  const fs::path out = stdoutTo.empty() ? scratch / "stdout" : stdoutTo;
  std::ofstream(in, std::ios::binary) << input;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (IsChosenByTheTest(*e)) continue;
    env.push_back(*e);
    // Under the sanitizers the list of leak suppressions used is not part of what the program
    // printed; a leak itself is still reported.
    if (env.back().starts_with("LSAN_OPTIONS=")) env.back() += ":print_suppressions=0";
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int inFd = open(in.c_str(), O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    alarm(kProcessTimeLimitSeconds);  // kept across execve; SIGALRM ends the program
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto readAll = [](const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
  };
  ProcessRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdoutTo.empty()) run.out = readAll(out);
  run.err = readAll(err);
  return run;
}

}  // namespace lumora::testing
