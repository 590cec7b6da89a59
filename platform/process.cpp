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

std::string searchPath(const std::string& name);
std::string pathVariable();
int startChild(const std::string& program, const std::vector<std::string>& argv, pid_t& child);

}  // namespace

SpawnResult spawnAndWait(const std::vector<std::string>& argv) {
  SpawnResult result;
  if (argv.empty() || argv.front().empty()) {
    result.dosError = dosErrorNumber(ENOENT);
    return result;
  }
  // The program is looked up before the start, so that a missing one is told apart from
  // a child that runs and ends with status 127.
  std::string program;
  if (argv.front().find('/') != std::string::npos) {
    program = hostPath(argv.front());
    struct stat status {};
    if (stat(program.c_str(), &status) != 0) {
      result.dosError = dosErrorNumber(errno);
      return result;
    }
    if (!S_ISREG(status.st_mode)) {
      result.dosError = dosErrorNumber(EACCES);
      return result;
    }
  } else {
    program = searchPath(argv.front());
    if (program.empty()) {
      result.dosError = dosErrorNumber(ENOENT);
      return result;
    }
  }

  pid_t child = 0;
  if (const int error = startChild(program, argv, child); error != 0) {
    result.dosError = dosErrorNumber(error);
    return result;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      result.dosError = dosErrorNumber(errno);
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exitStatus = 128 + WTERMSIG(status);
  }
  return result;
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
// A name holding a "/" is a path and is not searched for.
std::string findOnPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) {
    const std::string path = hostPath(name);
    return isExecutableFile(path) ? path : std::string();
  }
  const std::string here = hostPath(name);
  if (isExecutableFile(here)) return joinPath(currentDirectory(), here);
  return searchPath(name);
}

bool isExecutableFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

namespace {

// The PATH search of execvp: an empty entry is the current directory.
std::string searchPath(const std::string& name) {
  const std::string path = pathVariable();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string directory = end > start ? path.substr(start, end - start) : ".";
    const std::string candidate = joinPath(directory, name);
    if (isExecutableFile(candidate)) return candidate;
    start = end + 1;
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
int startChild(const std::string& program, const std::vector<std::string>& argv, pid_t& child) {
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
  const int error =
      posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

}  // namespace

}  // namespace platform
