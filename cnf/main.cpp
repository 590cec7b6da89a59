/*
 * Wraps standard output so the tool's code page 437 text reaches the terminal as UTF-8.
 */
#include <iostream>

#include "cnf/cnf_creator.h"
#include "cnf/terminal_text.h"

int main(int argc, char** argv) {
  cnf::Utf8ConsoleBuffer terminal(std::cout.rdbuf());
  std::ostream console(&terminal);
  return cnf::runCnfCreator(cnf::toolArguments(argc, argv), console);
}
