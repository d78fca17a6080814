// The tuning-archive tool: packs a folder holding the 73 tuning and layout texts (under their
// slot names, "Weapons/Bazooka.txt" ...) into the archive the game reads, after checking them.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// The problems of one text: "line N: what is wrong" each. Key/value texts hold only comment
// lines ("/" first) and lines of exactly "Key = value"; layout texts at most 512 lines. The
// computer personalities (slots 39 to 43) hold only their own keys, each once.
std::vector<std::string> LintTuningText(unsigned slot, const std::string& text);

// txtpack [--allow-missing] DIR OUT: 0 when the archive was written; 1 (one line per problem
// on err, nothing written) for a missing or faulty text; 2 for a wrong command line. With
// --allow-missing a missing text is packed as an empty one, and their count is given on out.
int RunTuningPackTool(int argc, char** argv, std::ostream& out, std::ostream& err);
