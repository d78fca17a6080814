/*
 * Splits the input bytes into lines, proves the split by joining and splitting again, then walks
 * the lines block by block, aborting on a bad count, position or number.
 */
#include "tests/frontend/LayoutTextFuzzInput.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/framework/LayoutBlock.h"

namespace {

// Every block lies after its parent's header, within the text, with finite numbers.
void Check(const LayoutBlock& block, uint32_t after, size_t lines)
{
    if (block.uHeaderLine < after || block.uHeaderLine >= lines || block.eType >= LayoutBlock::kTypeCount) std::abort();
    for (float f : {block.fX, block.fY, block.fTextSize, block.fMinWidth, block.fHeight, block.fWidth})
        if (!std::isfinite(f)) std::abort();
    for (const LayoutBlock& child : block.children) Check(child, block.uHeaderLine + 1, lines);
}

}  // namespace

void RunLayoutTextFuzzInput(const uint8_t* pData, size_t size)
{
    const char* pText = reinterpret_cast<const char*>(pData);
    std::vector<std::string> lines;
    const uint32_t found = LayoutBlock::SplitLines(pText, size, &lines);
    // The returned count may exceed the lines stored, but only when it is above the limit.
    if (lines.size() > LayoutBlock::kMaxLines || (found <= LayoutBlock::kMaxLines) != (found == lines.size())) std::abort();
    std::string joined;
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        joined += line + "\n";
    }
    // The lines written out one a line split back into the same lines.
    std::vector<std::string> again;
    LayoutBlock::SplitLines(joined.data(), joined.size(), &again);
    if (again != lines) std::abort();

    uint32_t cursor = 0;
    while (cursor < lines.size()) {
        LayoutBlock block;
        const uint32_t taken = LayoutBlock::Read(lines, cursor, &block);
        // Zero would loop forever; more than remains would carry the cursor past the end.
        if (taken == 0 || taken > lines.size() - cursor) std::abort();
        LayoutBlock::Type type;
        if (LayoutBlock::FindType(lines[cursor], &type)) Check(block, cursor, lines.size());
        cursor += taken;
    }
}
