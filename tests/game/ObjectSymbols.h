// Scans built objects for the functions they call, so that tests can hold the match logic to
// calls that give the same results on every device.
#pragma once
#include <regex>
#include <string>

// The `nm` line of a call of a libm function whose results may differ between C libraries;
// sqrt, exact by IEEE 754 and so the same everywhere, counts only when 'withSqrt' is set.
std::string LibmTranscendentalCall(bool withSqrt);

struct SymbolScan {
    int objects = 0;    // objects (or archive members) chosen
    int lines = 0;      // their symbol lines
    std::string found;  // those lines that 'calls' matched, one a line
};

// Reads `nm -A -C` of 'files' (objects or archives, separated by spaces) and keeps the lines of
// the objects or archive members whose name 'objects' matches: the object's path, after the
// archive's and a colon for a member, ending in ".o:".
SymbolScan ScanObjectSymbols(const std::string& files, const std::regex& objects, const std::regex& calls);
