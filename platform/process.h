// Starting external programs and the command interpreter.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SpawnResult {
  int exitStatus = 0;  // the child's exit status when started
  int dosError = 0;    // 0 when the program ran, else the DOS error number of the failure
};

// Runs the program with its arguments and waits for it. argv[0] is the program: looked up
// on PATH when a bare name, else found as dos_path.h finds files ("/", "\" or a drive make
// it a path). SIGINT and SIGQUIT are ignored while the child runs, since they are the
// child's; the child starts with the default action for the signals we may catch or ignore.
// errno maps to DOS numbers: ENOENT, ENOTDIR, EACCES 2; ENOMEM 8; EINVAL 19; E2BIG 20;
// ENOEXEC 21; others their own number. With a working directory the child starts there; the
// program is found from ours all the same.
SpawnResult spawnAndWait(const std::vector<std::string>& argv,
                         const std::string& workingDirectory = {});

// Sends the signal on to the child that spawnAndWait waits for, if any; async-signal-safe,
// for a handler that ends the program while a child runs.
void forwardToRunningChild(int signal);

// The DOS error number of the table above for an errno value.
int dosErrorNumber(int errnoValue);

// The program's environment.
std::string environmentValue(const char* name);  // empty when unset
void setEnvironmentValue(const char* name, const std::string& value);

// Finds an executable file by name in the directories of PATH (a name with a separator or a
// drive prefix is taken as a path); the exact name first, then without regard to case.
// Empty when none.
std::string findOnPath(const std::string& name);
bool isExecutableFile(const std::string& path);

}  // namespace platform
