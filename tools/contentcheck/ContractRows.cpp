/*
 * Parses the text of the stage list and of the contract's rows, both handed in as strings, and
 * turns each pattern into the full set of names it stands for. ReadStageList has to run first,
 * since ReadContractRows checks each row's stage against the list it fills. ReadContractRows then
 * splits the lines, gathers the tables, and passes each remaining row through ExpandPattern.
 * Faults are appended to the caller's vector and reading goes on, so one run reports the faults of
 * many lines; the rows that were good stay in the output even when the result is false.
 */
#include "tools/contentcheck/ContractRows.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace {

// "Tables" is listed so that its rows pass the kind check; they feed the expansion and never
// become a ContractRow. The match is case-sensitive.
const std::set<std::string> kRowKinds = {"Resources", "Meshes", "Bundles", "Callbacks", "SceneNames", "Clips", "Effects",
                                         "Banks",     "Texts",  "TuningFiles", "Layouts", "Samples", "Files", "Tables"};

std::vector<std::string> SplitBlank(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; in >> item;) items.push_back(item);
    return items;
}

// The '\r' matters for files with CRLF line ends, because std::getline leaves it on the line.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The whole text must be the number: "12a", "" and a value too large for int all fail. A leading
// '-' is accepted here, so callers check the sign themselves.
bool ParseNumber(const std::string& s, int* pValue)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *pValue);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// One conversion of a pattern: its width (0 for none) and whether it takes text.
struct Conversion {
    // begin is the offset of '%' and end is one past the letter, so the literal text between two
    // conversions runs from one's end to the next one's begin.
    size_t begin = 0, end = 0;
    int width = 0;
    bool bText = false;
};

// Finds the conversions from left to right. Every '%' must start one, so "%%" is an error, and so
// is "%2d", as a width needs the leading 0. For "%02d" at offset 3 it records begin 3, end 7 and
// width 2.
bool FindConversions(const std::string& pattern, std::vector<Conversion>* pOut, std::string* pError)
{
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        Conversion c;
        c.begin = i++;
        if (i < pattern.size() && pattern[i] == '0') {
            size_t j = ++i;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
            if (i == j || !ParseNumber(pattern.substr(j, i - j), &c.width) || c.width > 9) {
                *pError = "a width must be one digit after \"%0\"";
                return false;
            }
        }
        if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'u' && pattern[i] != 's')) {
            *pError = "a conversion must be %d, %u, %0Nd or %s";
            return false;
        }
        c.bText = pattern[i] == 's';
        if (c.bText && c.width) {
            *pError = "%s takes no width";
            return false;
        }
        c.end = i + 1;
        pOut->push_back(c);
    }
    return true;
}

}  // namespace

// Names are appended only after every check has passed, so a false result leaves pNames as it was.
// A pattern without conversions needs a blank "over" and gives just itself.
bool ExpandPattern(const std::string& pattern, const std::string& over,
                   const std::map<std::string, std::vector<std::string>>& tables, std::vector<std::string>* pNames,
                   std::string* pError)
{
    std::vector<Conversion> conversions;
    if (!FindConversions(pattern, &conversions, pError)) return false;
    const std::vector<std::string> items = SplitBlank(over);
    if (items.size() != conversions.size()) {
        *pError = std::to_string(conversions.size()) + " conversions but " + std::to_string(items.size()) +
                  " items to fill them";
        return false;
    }
    std::vector<std::vector<std::string>> values(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        // Reading the first character is fine because SplitBlank yields no empty items. A text
        // item that starts with '@' is always taken as a table, never as a word list.
        if (item[0] == '@') {
            const auto it = tables.find(item.substr(1));
            if (it == tables.end()) {
                *pError = "no table " + item;
                return false;
            }
            if (!conversions[k].bText) {
                *pError = "table " + item + " fills a number";
                return false;
            }
            if (it->second.empty()) {
                *pError = "the table " + item + " is empty";
                return false;
            }
            values[k] = it->second;
            continue;
        }
        if (conversions[k].bText) {
            // A list "a|b|c": a text conversion takes its words in order.
            for (size_t from = 0;;) {
                const size_t bar = item.find('|', from);
                values[k].push_back(item.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
                if (values[k].back().empty()) {
                    *pError = "\"" + item + "\" has an empty word";
                    return false;
                }
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            continue;
        }
        // The first dash splits the range, so a negative start leaves an empty first half and is
        // refused. "5-5" is valid and gives one number; the bound on last - first is checked after
        // both signs are known, so it cannot overflow.
        const size_t dash = item.find('-');
        int first = 0, last = 0;
        if (dash == std::string::npos || !ParseNumber(item.substr(0, dash), &first) ||
            !ParseNumber(item.substr(dash + 1), &last) || first < 0 || last < first || last - first > 10000) {
            *pError = "\"" + item + "\" is no range FIRST-LAST of a number conversion";
            return false;
        }
        for (int n = first; n <= last; ++n) {
            std::string digits = std::to_string(n);
            // The width is a minimum: with width 2, 7 becomes "07" while 100 stays "100". The test
            // also keeps the unsigned subtraction from wrapping.
            if (static_cast<int>(digits.size()) < conversions[k].width)
                digits.insert(0, static_cast<size_t>(conversions[k].width) - digits.size(), '0');
            values[k].push_back(digits);
        }
    }
    uint64_t count = 1;
    // Clamping after each factor keeps the product from overflowing however many conversions there
    // are. No list is empty at this point, so a count that has reached the clamp stays there.
    for (const std::vector<std::string>& v : values) count = std::min<uint64_t>(count * v.size(), kMaxPatternNames + 1);
    if (count > kMaxPatternNames) {
        *pError = "it makes more than " + std::to_string(kMaxPatternNames) + " names";
        return false;
    }
    // Every combination, the first conversion slowest.
    std::vector<size_t> at(items.size(), 0);
    for (;;) {
        std::string name;
        size_t from = 0;
        for (size_t k = 0; k < conversions.size(); ++k) {
            name += pattern.substr(from, conversions[k].begin - from) + values[k][at[k]];
            from = conversions[k].end;
        }
        pNames->push_back(name + pattern.substr(from));
        // Advances like an odometer from the last conversion: a position that runs out returns to
        // 0 and carries to the one before it. "%s%d" over "a|b 1-2" gives a1, a2, b1, b2; k
        // reaches 0 when the first position wraps, or at once if there are no conversions.
        size_t k = items.size();
        while (k > 0 && ++at[k - 1] == values[k - 1].size()) at[--k] = 0;
        if (k == 0) break;
    }
    return true;
}

bool ReadStageList(const std::string& text, StageList* pStages, std::vector<std::string>* pFaults)
{
    std::istringstream in(text);
    std::string line;
    bool ok = true;
    for (int number = 1; std::getline(in, line); ++number) {
        // Everything from '#' on is dropped, so a remark may follow a stage on its line.
        const std::vector<std::string> words = SplitBlank(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        if (words.size() != 2 || (words[1] != "done" && words[1] != "open") || pStages->known.count(words[0])) {
            pFaults->push_back("content/stage.txt:" + std::to_string(number) +
                               ": a line is a new stage and \"done\" or \"open\"");
            ok = false;
            continue;
        }
        // Done stages go into both sets, so done is always a subset of known. A repeated stage is
        // a fault and its first line stands.
        pStages->known.insert(words[0]);
        if (words[1] == "done") pStages->done.insert(words[0]);
    }
    return ok;
}

bool ReadContractRows(const std::map<std::string, std::string>& files, const StageList& stages,
                      std::vector<ContractRow>* pRows, std::vector<std::string>* pFaults)
{
    // The caller's vector may already hold faults, so success is judged by whether it has grown.
    const size_t faults = pFaults->size();
    struct Line {
        std::string where;
        std::vector<std::string> fields;
    };
    std::vector<Line> lines;
    for (const auto& [file, text] : files) {
        std::istringstream in(text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (Trim(line).empty() || Trim(line)[0] == '#') continue;
            Line l{file + ":" + std::to_string(number), {}};
            size_t from = 0;
            // Only the first four commas separate fields; the rest of the line, commas included,
            // is the user. A line with fewer commas ends up with fewer than five fields and is
            // faulted below.
            for (int k = 0; k < 4; ++k) {
                const size_t comma = line.find(',', from);
                if (comma == std::string::npos) break;
                l.fields.push_back(Trim(line.substr(from, comma - from)));
                from = comma + 1;
            }
            l.fields.push_back(Trim(line.substr(from)));
            lines.push_back(l);
        }
    }
    // Tables first: any row may fill from any table.
    std::map<std::string, std::vector<std::string>> tables;
    for (const Line& l : lines)
        if (l.fields.size() == 5 && l.fields[0] == "Tables") tables[l.fields[1]] = SplitBlank(l.fields[2]);
    std::map<std::pair<std::string, std::string>, std::string> seen;
    for (const Line& l : lines) {
        auto fault = [&](const std::string& why) { pFaults->push_back(l.where + ": " + why); };
        if (l.fields.size() != 5) {
            fault("a row is kind,name,over,stage,user");
            continue;
        }
        const std::string &kind = l.fields[0], &pattern = l.fields[1], &over = l.fields[2], &stage = l.fields[3],
                          &user = l.fields[4];
        if (!kRowKinds.count(kind)) {
            fault("no kind \"" + kind + "\"");
            continue;
        }
        if (user.empty()) {
            fault("the row of \"" + pattern + "\" names no user");
            continue;
        }
        // An empty stage is refused too, as the stage list cannot hold an empty word.
        if (stage != "out" && !stages.known.count(stage)) {
            fault("the row of \"" + pattern + "\" names the stage \"" + stage + "\", which content/stage.txt lacks");
            continue;
        }
        if (pattern.empty()) {
            fault("a row without a name");
            continue;
        }
        if (kind == "Tables") {
            if (SplitBlank(over).empty()) fault("the table " + pattern + " is empty");
            continue;
        }
        std::vector<std::string> names;
        std::string error;
        if (!ExpandPattern(pattern, over, tables, &names, &error)) {
            fault("the pattern \"" + pattern + "\": " + error);
            continue;
        }
        for (const std::string& name : names) {
            // Names are compared after expansion and per kind, so "G%d" over "1-31" clashes with a
            // plain "G5" of the same kind. Left-out rows take part as well.
            const auto [it, fresh] = seen.emplace(std::make_pair(kind, name), l.where);
            if (!fresh) {
                fault("the " + kind + " name \"" + name + "\" is also given at " + it->second);
                // One fault per row is enough: the names before the clash are kept, the rest of
                // the row is dropped.
                break;
            }
            pRows->push_back({kind, name, pattern, stage, user, l.where, stage == "out"});
        }
    }
    return pFaults->size() == faults;
}
