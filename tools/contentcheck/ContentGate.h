// The content gate contentcheck: holds the game folder the build staged to the contract of
// names between the code and the content, both ways, and to the limits of the engine's
// resource tables in every load scenario (LoadScenarios.h), and holds the logic content to its
// recorded hash (LogicHash.h).
//
// The contract is what the code asks for by a literal (SourceScan.h) and the rows of
// content/names/*.csv (ContractRows.h). Every row due by content/stage.txt must be found in
// the game folder with the right kind: a resource or mesh in a staged bundle, a bundle file
// that loads, a callback or scene name of the manifest's string tables, a clip
// ("Model/Clip") in the model's source, an effect of the particle list, a sound bank's folder
// or a sample of Audio/, a text key of the English banks, a tuning file of the archive's
// slots, a file of the folder. The other way, every clip the code asks for by a literal is a
// clip of some row. Besides: every text of content/tuning is a slot of the tuning archive,
// and content/ holds no binary file.
//
// In each load scenario the descriptors of the bundles loaded together go into the engine's
// own name index (at most 2,500 nodes), no two of them may fold to one name (case, and blank,
// '.' and '_' alike) in different bundles, and the instances the scenario may hold at its
// peak (content/rules/peak_instances.csv) fit the pools "GRM.Max..." of the engine settings;
// and each theme's model "<Theme>HiFi" has every clip of its "<Theme>".
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/contentcheck/ContractRows.h"

struct GateInput {
    std::string codeRoot;                  // the checkout whose code folders are scanned
    std::vector<std::string> codeFolders;  // below codeRoot (or absolute)
    std::string contentDir;                // the content sources (the checkout's content/)
    std::string gameFolder;                // the staged game folder
    bool bHashOnly = false;                // print the logic-content hash and check nothing else
};

// The gate of a checkout (its code folders and content/) over a game folder.
GateInput CheckoutGateInput(const std::string& checkout, const std::string& gameFolder);

struct GateCounts {
    uint32_t uPassed = 0;
    uint32_t uFailed = 0;   // rows, and each other fault
    uint32_t uNotDue = 0;
    uint32_t uLeftOut = 0;
};

// The whole contract: the rows of content/names and a row for every literal the code asks for
// (its stage empty: due now). False with one line per fault for a faulty stage list or row,
// or a clip literal that no row holds.
bool ReadContract(const GateInput& input, std::vector<ContractRow>* pRows, StageList* pStages,
                  std::vector<std::string>* pFaults);

// The report goes to out (a line per row pattern with its user and what became of it, then
// the scenarios' peaks), each fault to err as "contentcheck: ..." naming the row and its user.
// False when anything failed.
bool RunContentGate(const GateInput& input, std::ostream& out, std::ostream& err, GateCounts* pCounts);

// contentcheck [--hash] CHECKOUT GAME-FOLDER: 0 when the gate passes (with --hash: prints the
// logic-content hash); 1 when it fails; 2 for a wrong command line. Needs the engine started
// with the object file tool's classes.
int RunContentCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
