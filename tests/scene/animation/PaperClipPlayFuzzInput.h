// One input of the cut-out playing fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded as a binary object file; a cut-out library at its
// root is set up under a group when it is playable (and must be refused when it is not), and
// each of its first clips is played, looping and not, through 12 updates whose times the last
// input bytes choose, asking for every node's transform and overriding nodes on the way. Every
// object the play makes must be gone at its end; any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPaperClipPlayFuzzInput(const uint8_t* pData, size_t size);
