#include "tests/tools/TuningLintFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/framework/TuningArchive.h"
#include "tools/TuningPackTool.h"

namespace {

void Expect(bool condition)
{
    if (!condition) std::abort();
}

// Lines as an editor counts them: a CR LF pair, a lone CR or a lone LF ends one.
unsigned CountLines(const std::string& text)
{
    unsigned lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if ((text[i] == '\r' || text[i] == '\n') && i + 1 < text.size()) ++lines;
    }
    return lines;
}

}  // namespace

void RunTuningLintFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    const unsigned slot = pData[0] % kTuningFileCount;
    const std::string text(reinterpret_cast<const char*>(pData + 1), size - 1);
    const std::vector<std::string> problems = LintTuningText(slot, text);
    const unsigned lines = CountLines(text);
    for (const std::string& p : problems) {
        Expect(p.rfind("line ", 0) == 0);
        const unsigned line = static_cast<unsigned>(std::strtoul(p.c_str() + 5, nullptr, 10));
        Expect(line >= 1 && line <= lines);
    }
    if (!IsKeyValueTuningFile(slot)) Expect(problems.size() <= 1);
    Expect(LintTuningText(slot, text) == problems);
}
