// The speech generator's program.
#include <iostream>

#include "tools/speech/SpeechGen.h"

int main(int argc, char** argv) { return RunSpeechGenerator(argc, argv, std::cerr); }
