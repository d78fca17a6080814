// One input of the bundle fuzzer, shared by the libFuzzer target and the test that replays its
// corpus: the bytes are loaded as string tables and as a named bundle into the current
// graphical resource manager, an instance is made of every descriptor found, and the bundle is
// unloaded; whatever the load answers, the name index must end empty and the scene bins bare.
// Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void QueueBundleLoadFuzzClasses();
void RunBundleLoadFuzzInput(const uint8_t* pData, size_t size);
// The names of the descriptors the bytes hold, read the way the manager reads them.
std::vector<std::string> BundleDescriptorNames(const uint8_t* pData, size_t size);
