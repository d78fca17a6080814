// One input of the storage-path fuzzer, shared by the libFuzzer target and the test that
// replays its corpus. The bytes are lines: lines with "=" before the first ":" register an
// alias (name=path) in an alias table; every other line is a name that is resolved through
// the table, normalised, built into a file-system path and confined to the storage folders.
// Normalising twice changes nothing more than once; a confined path lies in a served folder
// and has no ".." segment; the table never takes a 17th alias. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunStoragePathsFuzzInput(const uint8_t* pData, size_t size);
