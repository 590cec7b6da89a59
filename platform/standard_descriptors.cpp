/*
 * Makes sure descriptors 0, 1 and 2 are open, pointing any closed one at /dev/null, then returns 0
 * when standard input is a terminal, or 1 after writing a message to descriptor 2.
 */
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

int prepareStandardDescriptors(std::string_view programName) {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only F_GETFD failing with EBADF counts as closed.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest free descriptor: this one.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
  if (isatty(0) == 1) return 0;
  const std::string message = std::string(programName) + ": standard input is not a terminal.\n";
  [[maybe_unused]] const auto written = ::write(2, message.data(), message.size());
  return 1;
}

}  // namespace platform
