/*
 * Feeds the same bytes to two readers and aborts when a result contradicts itself. The contract
 * reader must return true exactly when the fault list is empty, and the frame count of a WAVE file
 * may not exceed the bytes given.
 */
#include "tests/content/ContractRowsFuzzInput.h"

#include <cstdlib>
#include <set>
#include <string>

#include "tools/contentcheck/ContractRows.h"
#include "tools/contentcheck/LogicHash.h"

void RunContractRowsFuzzInput(const uint8_t* pData, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(pData), size);
    StageList stages;
    std::vector<std::string> faults;
    if (!ReadStageList("c2 done\nc3 open\n", &stages, &faults)) std::abort();
    std::vector<ContractRow> rows;
    const bool ok = ReadContractRows({{"a.csv", text}}, stages, &rows, &faults);
    if (ok != faults.empty()) std::abort();
    for (const std::string& f : faults)
        if (f.rfind("a.csv:", 0) != 0) std::abort();
    if (ok) {
        // Tables rows only fill patterns, so one among the results aborts, as does a repeated kind
        // and name.
        std::set<std::pair<std::string, std::string>> seen;
        for (const ContractRow& row : rows)
            if (row.user.empty() || row.name.empty() || row.kind == "Tables" || !seen.insert({row.kind, row.name}).second ||
                row.bLeftOut != (row.stage == "out"))
                std::abort();
    }
    uint64_t frames = 0;
    if (WaveFrameCount(text, &frames) && frames > size) std::abort();
}
