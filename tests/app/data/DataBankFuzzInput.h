// One input of the data-bank fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded as a data bank into a small manager that already
// holds a few resources; whatever the load answers, the table must stay consistent, and a
// group exported from it must load into a fresh manager without a refusal. Any broken
// expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void QueueDataBankFuzzClasses();
void RunDataBankFuzzInput(const uint8_t* pData, size_t size);
