// One input of the generator-pictures fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are read as a picture file and used as every picture set of
// the generator at once (theme base set, objects, both forts, the girder) over a small
// landscape with hills drawn from the bytes; then the texturing and edge passes, a bridge,
// three objects and the forts run. Any crash, sanitizer report, leak or a pass that does not
// end is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunGeneratorPicturesFuzzInput(const uint8_t* pData, size_t size);
