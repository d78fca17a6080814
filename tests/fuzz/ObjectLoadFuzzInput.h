// One input of the object-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded from memory; a load that succeeds is written back
// and read again, and the two files must be equal; every object made must be gone at the end.
// Any broken expectation aborts. Also the pieces the other object-file fuzzers share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "src/core/serial/XObjectGraphKeeper.h"

// The classes a fuzzed file may name: every class of the scene, XML and zip modules and the
// test classes (the one with a field of every type among them). The engine's base, math
// and container modules are queued by whoever starts the engine.
void QueueObjectLoadFuzzClasses();
// For a fuzz target: queues every module and class above, starts the engine and prepares the
// classes as below.
bool StartObjectFuzzEngine();
// Initialises every class and fills what the classes keep for the whole process on first use,
// so that it exists before the first input: the render-state manager's prototype attributes,
// and the resource manager's shared attributes that the bitmap descriptors' transparency
// action makes. The initialisation's result.
HRESULT PrepareObjectFuzzClasses();
void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size);

// Aborts when the condition does not hold.
void FuzzRequire(bool condition);
// The live instances of every registered class.
uint32_t FuzzLiveObjects();

// The input hook the fuzzers load through (objects that hold each other are freed too).
using FuzzGraphHook = XObjectGraphKeeper;
