// The written half of the content contract: content/names/*.csv, the names the code builds by
// format and what asks for each, one row a line:
//
//   kind,name,over,stage,user
//   Resources,G%d,1-31,c7,the gravestone of each style
//
// "name" may hold conversions (%d, %u, %0Nd, %s); "over" gives, blank-separated, one item per
// conversion: a range for a number ("1-31"; "%02d" over "1-26" gives "01" to "26"), a table
// ("@SpeechBanks") or a list of words ("Crate|Utility|Health") for a text. The row stands
// for every name they make, the first conversion varying slowest. "stage" names the stage of
// the work that brings the name (content/stage.txt says which are done), or is "out" for a
// row left out, its user then saying why (it is reported, never required). "user" runs to
// the end of the line and says what asks for the name. Rows of kind "Tables" define tables:
// "name" names the table, "over" lists its words.
//
// Kinds: those of the source scan, and "Samples" (a sound "Misc/fuse" in Audio/) and "Files"
// (a path of the game folder).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ContractRow {
    std::string kind;
    std::string name;     // expanded
    std::string pattern;  // as written
    std::string stage;
    std::string user;
    std::string where;    // "content/names/File.csv:12", or the asking call's "file:line"
    bool bLeftOut = false;
};

// The stages of content/stage.txt: "c7 done" lines; other lines are stages not yet done.
struct StageList {
    std::set<std::string> done;
    std::set<std::string> known;
};

// False with one line per fault for a faulty file: a row without its user, a malformed
// pattern (conversions and "over" items that do not pair, a bad range, an unknown table),
// an unknown kind or stage, or a row that gives a name (of its kind) another row gives.
bool ReadContractRows(const std::map<std::string, std::string>& files, const StageList& stages,
                      std::vector<ContractRow>* pRows, std::vector<std::string>* pFaults);
bool ReadStageList(const std::string& text, StageList* pStages, std::vector<std::string>* pFaults);
// Expands one pattern; false with the reason (also for a pattern of more than kMaxPatternNames
// names).
constexpr uint32_t kMaxPatternNames = 100000;
bool ExpandPattern(const std::string& pattern, const std::string& over,
                   const std::map<std::string, std::vector<std::string>>& tables, std::vector<std::string>* pNames,
                   std::string* pError);
