// One input of the model-rules fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as the model rules of the bundle compiler, checked against two made-up
// models for every model they name. Rules are either read (and then every check answers with a
// clip's or node's reason or passes, and every model named counts as checked) or refused with a
// reason that names the model or the whole; any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunModelRulesFuzzInput(const uint8_t* pData, size_t size);
