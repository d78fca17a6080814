// sfxgen RECIPE FOLDER: makes the game's sound effects, speech and music from a recipe.
#include <cstdio>
#include <string>

#include "tools/SfxGen.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen RECIPE FOLDER\n");
        return 2;
    }
    std::string error;
    if (!GenerateSfx(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
