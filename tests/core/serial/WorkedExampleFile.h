// The two-object animation library file of the format description (348 bytes), with the test
// classes in place of the library and clip classes.
#pragma once
#include "tests/core/serial/BinaryObjectFileBuilder.h"
#include "tests/support/BinaryTestClasses.h"

inline std::string WorkedExampleFile()
{
    using namespace filebytes;
    return File({{&CLSID_TestLibrary, "TestLibrary", 1}, {&CLSID_TestClip, "TestClip", 1},
                 {&CLSID_TestContainer, "TestContainer", 0}},
                2, 1, {"", "Anims", "Walk"},
                Ctnr() + U8(1) + U8(0) + U8(1) + U8(2)  // Name "Anims", AttributeMap null, AnimClips {2}
                    + Ctnr() + U8(2) + F32(1.5f) + U8(0));  // Name "Walk", Duration 1.5, AnimChannels {}
}
