// The front-end layout lint: checks each layout text of the tuning folder with the game's own
// layout reader before the archive is packed, so that a text the parser would read otherwise
// than its writer meant fails the build. Each text is to hold at most 512 lines of blocks that
// close, each header followed by "{"; every body line a key of its block or a nested block; no
// value holding a key name of its block (the parser takes the first key found anywhere in a
// line), no blank after the "=" of a text value; every text key it shows written in English;
// and the windows its screen looks up there, each with its block type.
#pragma once
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "frontend/framework/LayoutBlock.h"

// A window a screen looks up by id in the layout of its slot.
struct LayoutWindow {
    uint32_t uSlot;
    const char* pId;
    LayoutBlock::Type eType;
};
extern const LayoutWindow kLayoutWindows[];
extern const uint32_t kLayoutWindowCount;

// The problems of the layout text of a slot, "slot N, line L: what is wrong" each, lines
// counted as an editor counts them; none for a sound text.
std::vector<std::string> LintLayoutText(uint32_t slot, const std::string& text, const std::set<std::string>& englishKeys);

// layoutlint ENGLISH-TSV TUNING-DIR: 0 when every layout text of TUNING-DIR is sound; 1 (one line
// per problem on err) for a faulty or missing one; 2 for a wrong command line.
int RunLayoutLint(int argc, char** argv, std::ostream& out, std::ostream& err);
