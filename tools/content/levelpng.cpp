/*
 * Hands the arguments after the program name to RunLevelPng and returns its result.
 */
#include <iostream>

#include "tools/content/ContentTools.h"

int main(int argc, char** argv) { return RunLevelPng(std::vector<std::string>(argv + 1, argv + argc), std::cerr); }
