// The front-end layout lint's program.
#include <iostream>

#include "tools/layout/LayoutLint.h"

int main(int argc, char** argv) { return RunLayoutLint(argc, argv, std::cout, std::cerr); }
