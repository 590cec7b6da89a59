#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/host.h"

extern char** environ;

namespace platform {

namespace {

// Ignores SIGINT and SIGQUIT while it lives and then puts the old actions back.
class InterruptsIgnored {
 public:
  InterruptsIgnored();
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

// The child being waited for, for forwardToRunningChild.
volatile std::sig_atomic_t runningChild = 0;

bool isPathName(const std::string& name);
int locateProgram(const std::string& name, std::string& program);
std::string searchPath(const std::string& name);
std::string pathVariable();
int startChild(const std::string& program, const std::vector<std::string>& argv,
               const std::string& workingDirectory, pid_t& child);

}  // namespace

SpawnResult spawnAndWait(const std::vector<std::string>& argv,
                         const std::string& workingDirectory) {
  SpawnResult result;
  std::string program;
  if (const int error = locateProgram(argv.empty() ? std::string() : argv.front(), program);
      error != 0) {
    result.dosError = dosErrorNumber(error);
    return result;
  }
  // A relative program path would otherwise be looked for from the child's directory.
  if (!workingDirectory.empty() && program.front() != '/') {
    char* here = getcwd(nullptr, 0);
    if (here != nullptr) program = joinPath(here, program);
    std::free(here);
  }

  // As system() does: a Ctrl-C typed for the child is the child's, not a Ctrl-Break of ours.
  const InterruptsIgnored interruptsIgnored;
  pid_t child = 0;
  if (const int error = startChild(program, argv, workingDirectory, child); error != 0) {
    result.dosError = dosErrorNumber(error);
    return result;
  }
  runningChild = child;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // ECHILD: SIGCHLD is ignored and the child was reaped for us; it ran all the same.
    if (errno != EINTR) {
      runningChild = 0;
      return result;
    }
  }
  runningChild = 0;
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exitStatus = 128 + WTERMSIG(status);
  }
  return result;
}

void forwardToRunningChild(int signal) {
  const pid_t child = runningChild;
  if (child > 0) kill(child, signal);
}

int dosErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
      return 2;
    case ENOMEM:
      return 8;
    case EINVAL:
      return 19;
    case E2BIG:
      return 20;
    case ENOEXEC:
      return 21;
    default:
      return errnoValue;
  }
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

void setEnvironmentValue(const char* name, const std::string& value) {
  setenv(name, value.c_str(), 1);
}

// As the DOS command interpreter does, the current directory is searched before PATH.
// A name holding a separator or a drive is a path and is not searched for.
std::string findOnPath(const std::string& name) {
  if (name.empty()) return {};
  if (isPathName(name)) {
    const std::string path = hostPath(name);
    return isExecutableFile(path) ? path : std::string();
  }
  // Not the current directory, as DOS would: packets are unpacked there, and a program
  // that came in a packet must never be taken for the user's own.
  return searchPath(name);
}

bool isExecutableFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

namespace {

InterruptsIgnored::InterruptsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &savedInterrupt_);
  sigaction(SIGQUIT, &ignore, &savedQuit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  sigaction(SIGINT, &savedInterrupt_, nullptr);
  sigaction(SIGQUIT, &savedQuit_, nullptr);
}

// "C:\TOOLS\UNZIP" is a path as much as "/usr/bin/unzip"; only a bare name is searched.
bool isPathName(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return true;
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The program is found before the start, so that a missing one is told apart from a
// child that runs and ends with status 127. 0, or the errno of the failure.
int locateProgram(const std::string& name, std::string& program) {
  if (name.empty()) return ENOENT;
  if (!isPathName(name)) {
    program = searchPath(name);
    return program.empty() ? ENOENT : 0;
  }
  program = hostPath(name);
  struct stat status {};
  if (stat(program.c_str(), &status) != 0) return errno;
  // A directory; anything else posix_spawn judges itself.
  if (S_ISDIR(status.st_mode)) return EACCES;
  return 0;
}

// The PATH search of execvp: an empty entry is the current directory.
// The exact name first in every directory of PATH, then without regard to case, since a
// name typed the DOS way ("UNZIP") means the same program.
std::string searchPath(const std::string& name) {
  const std::string path = pathVariable();
  for (const bool anyCase : {false, true}) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find(':', start);
      if (end == std::string::npos) end = path.size();
      const std::string directory = end > start ? path.substr(start, end - start) : ".";
      const std::string joined = joinPath(directory, name);
      std::string candidate = anyCase ? hostPath(joined) : joined;
      if (isExecutableFile(candidate)) return candidate;
      start = end + 1;
    }
  }
  return {};
}

std::string pathVariable() {
  if (const char* path = std::getenv("PATH")) return path;
  const std::size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string fallback(size, '\0');
  confstr(_CS_PATH, fallback.data(), size);
  fallback.resize(size - 1);
  return fallback;
}

// The child gets the default action for the signals a terminal program catches or
// ignores (SIGINT, SIGPIPE, ...) and an empty signal mask, as a shell would give it.
int startChild(const std::string& program, const std::vector<std::string>& argv,
               const std::string& workingDirectory, pid_t& child) {
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (const int error = posix_spawnattr_init(&attributes); error != 0) return error;
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  for (int number : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                     SIGWINCH, SIGALRM, SIGUSR1, SIGUSR2}) {
    sigaddset(&defaults, number);
  }
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  }
  const int error =
      posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error;
}

}  // namespace

}  // namespace platform
