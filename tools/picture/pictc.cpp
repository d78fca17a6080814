// The picture tool's program (no engine needed: it draws and encodes only).
#include <iostream>

#include "tools/picture/Picture.h"

int main(int argc, char** argv) { return RunPictureTool(argc, argv, std::cerr); }
