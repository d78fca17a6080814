/*
 * Runs nm over built objects and picks out symbol lines by regular expression. ScanObjectSymbols
 * reads the output line by line, chooses objects by name, then counts and collects lines within
 * the chosen ones; LibmTranscendentalCall builds a pattern that can serve as 'calls'.
 */
#include "tests/game/ObjectSymbols.h"

#include <cstdio>
#include <cstdlib>

std::string LibmTranscendentalCall(bool withSqrt)
{
    // "U" marks a symbol the object uses but does not define. The optional f or l also takes sinf
    // and sinl, and the closing $ keeps out longer names.
    return std::string(" U (sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|"
                       "hypot|sincos") +
           (withSqrt ? "|sqrt" : "") + ")[fl]?$";
}

SymbolScan ScanObjectSymbols(const std::string& files, const std::regex& objects, const std::regex& calls)
{
    SymbolScan scan;
    FILE* pipe = popen(("nm -A -C " + files + " 2>/dev/null").c_str(), "r");
    if (!pipe) return scan;
    std::string object;
    bool chosen = false;
    char* buffer = nullptr;  // getline grows it to the longest line
    size_t capacity = 0;
    for (ssize_t length; (length = getline(&buffer, &capacity, pipe)) > 0;) {
        const std::string line(buffer, buffer[length - 1] == '\n' ? length - 1 : length);
        // The object's path (with the archive's before it) ends at the first ".o:".
        const size_t end = line.find(".o:");
        if (end == std::string::npos) continue;
        const std::string name = line.substr(0, end + 3);
        if (name != object) {  // nm lists each object's symbols together
            object = name;
            chosen = std::regex_search(name, objects);
            if (chosen) ++scan.objects;
        }
        if (!chosen) continue;
        ++scan.lines;
        if (std::regex_search(line, calls)) scan.found += line + "\n";
    }
    std::free(buffer);
    pclose(pipe);
    return scan;
}
