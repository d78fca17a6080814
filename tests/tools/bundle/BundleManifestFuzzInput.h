// One input of the bundle-manifest fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a manifest compiled in memory. A compile either gives the
// string tables first and one non-empty file per bundle, or fails with a reason and no files;
// either way no descriptor is left alive. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunBundleManifestFuzzInput(const uint8_t* pData, size_t size);
