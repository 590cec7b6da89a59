// The three standard descriptors at program start.
#pragma once

#include <string_view>

namespace platform {

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no descriptor the
// program opens later (its signal pipe, a file) is taken for standard input or output.
// Then, without a terminal on standard input, writes "PROGRAM: standard input is not a
// terminal." to standard error and returns the exit status 1; else 0.
int prepareStandardDescriptors(std::string_view programName);

}  // namespace platform
