// The tuning-archive tool's program.
#include <iostream>

#include "tools/TuningPackTool.h"

int main(int argc, char** argv) { return RunTuningPackTool(argc, argv, std::cout, std::cerr); }
