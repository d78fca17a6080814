// One input of the picture-source fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a picture source (its placeholders filled in, "$(N)" with a
// value and no other) drawn with the system's fonts. A source is
// either drawn to exactly width x height pixels or refused with a reason; any broken
// expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPictureSourceFuzzInput(const uint8_t* pData, size_t size);
