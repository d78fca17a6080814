// One input of the particle-manifest fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a manifest packed in memory. A pack either gives the bank
// first (a file the binary reader loads back as a data bank), the list with bare newlines, one
// file per effect, the viewer's list with CRLF and one XML document per emitter, or fails with
// a reason and no files. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunEffectManifestFuzzInput(const uint8_t* pData, size_t size);
