// The language tool langc: builds the text manager's language banks from the sources of a text
// folder ("<code>.tsv", see LanguageSource.h) through the data-resource manager's own SaveBank.
// Each language of the text manager's table gets its two banks (the match's and the front
// end's, which load together, so the keys are split between them only to balance their
// size); a language without a source is a copy of English, marked as one in the manifest
// "Language/Languages.txt" beside the banks.
#pragma once
#include <cstdint>
#include <ostream>

// The languages with banks of their own: the rows of the text manager's table that some
// language id selects, with their source names.
struct LanguageRow {
    uint32_t uRow;
    const char* pCode;  // "en" reads "en.tsv"
    const char* pName;
};
constexpr uint32_t kBuiltLanguageCount = 7;
extern const LanguageRow kBuiltLanguages[kBuiltLanguageCount];
// Entries of the data-resource manager that the texts and every other data resource must
// leave free.
constexpr uint32_t kFreeDataResources = 300;

// langc [--reserved N] FONT-SOURCE TEXT-DIR OUT-DIR: 0 when every bank and the manifest were
// written; 1 (one line per problem on err) for faulty sources, too many texts, or a bank that
// cannot be written; 2 for a wrong command line. N counts the game's other data resources.
// The English keys another language lacks are listed on out.
int RunLanguageCompiler(int argc, char** argv, std::ostream& out, std::ostream& err);
