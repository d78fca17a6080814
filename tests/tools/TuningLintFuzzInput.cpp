/*
 * Lints one fuzz input twice and aborts if a problem names no line of the text or the two results
 * differ.
 */
#include "tests/tools/TuningLintFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/framework/TuningArchive.h"
#include "tests/tools/EditorLineCount.h"
#include "tools/TuningPackTool.h"

namespace {

void Expect(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunTuningLintFuzzInput(const uint8_t* pData, size_t size)
{
    // Without a first byte there is no slot to pick.
    if (size == 0) return;
    const unsigned slot = pData[0] % kTuningFileCount;
    const std::string text(reinterpret_cast<const char*>(pData + 1), size - 1);
    const std::vector<std::string> problems = LintTuningText(slot, text);
    const unsigned lines = CountEditorLines(text);
    for (const std::string& p : problems) {
        Expect(p.rfind("line ", 0) == 0);
        // Skips the five characters of "line "; strtoul gives 0 where no digits follow, which the
        // range check below refuses.
        const unsigned line = static_cast<unsigned>(std::strtoul(p.c_str() + 5, nullptr, 10));
        Expect(line >= 1 && line <= lines);
    }
    if (!IsKeyValueTuningFile(slot)) Expect(problems.size() <= 1);
    Expect(LintTuningText(slot, text) == problems);
}
