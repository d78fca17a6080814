// One input of the playback-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are played back as a ".laf" file; every record handed out
// lies inside the file, starts where the previous one ended (after its header) and reads
// back exactly its bytes, and playback ends. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPlaybackRecordsFuzzInput(const uint8_t* pData, size_t size);
