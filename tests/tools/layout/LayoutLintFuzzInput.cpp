/*
 * Lints arbitrary text under a slot chosen by its first byte, checks the place each problem names
 * against a separate line count, and lints once more to see that the result repeats.
 */
#include "tests/tools/layout/LayoutLintFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/EditorLineCount.h"
#include "tools/layout/LayoutLint.h"

namespace {

void Expect(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunLayoutLintFuzzInput(const uint8_t* pData, size_t size)
{
    // The slot is read from pData[0], so there must be at least one byte.
    if (size == 0) return;
    // Byte 25 gives slot 70, the last one, and byte 26 starts again at 45.
    const uint32_t slot = 45 + pData[0] % 26;
    const std::string text(reinterpret_cast<const char*>(pData + 1), size - 1);
    const std::set<std::string> english = {"FEText.Accept", "Text.Options"};
    const std::vector<std::string> problems = LintLayoutText(slot, text, english);
    const std::string prefix = "slot " + std::to_string(slot) + ", line ";
    const unsigned lines = CountEditorLines(text);
    for (const std::string& p : problems) {
        Expect(p.rfind(prefix, 0) == 0);
        const unsigned line = static_cast<unsigned>(std::strtoul(p.c_str() + prefix.size(), nullptr, 10));
        Expect(line >= 1 && line <= lines);
    }
    Expect(LintLayoutText(slot, text, english) == problems);
}
