/*
 * Checks values of a parsed JSON source one at a time and hands out the accepted ones. The checks
 * take `where`, the caller's text for the value's place, and build the refusal from it. Refusals
 * end in Fail, so a chain of checks can stop at the first false and find its reason in the
 * caller's string.
 */
#include "tools/bundle/SourceReader.h"

#include <sstream>

using nlohmann::json;

namespace {

// A stream writes the short form for the messages: 0.5 gives "0.5", where std::to_string would
// give "0.500000".
std::string Format(double d)
{
    std::ostringstream s;
    s << d;
    return s.str();
}

}  // namespace

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool SourceReader::Fail(const std::string& reason)
{
    // A later reason is dropped, so the string must start empty for a reason to be kept.
    if (m_pError->empty()) *m_pError = reason;
    return false;
}

bool SourceReader::Object(const json& v, const std::string& where, std::initializer_list<const char*> keys)
{
    if (!v.is_object()) return Fail(where + " is not an object");
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) return Fail(where + ": unknown key " + Quoted(key));
    }
    return true;
}

bool SourceReader::Number(const json& v, const std::string& where, double lo, double hi, double* pOut)
{
    // The range test is negated as a whole so that a NaN, which fails both comparisons, is
    // refused.
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
        return Fail(where + " is not a number from " + Format(lo) + " to " + Format(hi));
    *pOut = v.get<double>();
    return true;
}

bool SourceReader::Numbers(const json& v, const std::string& where, size_t n, double lo, double hi, double* pOut)
{
    if (!v.is_array() || v.size() != n) return Fail(where + " is not a list of " + std::to_string(n) + " numbers");
    // On false, the numbers before the refused one are already in pOut.
    for (size_t i = 0; i < n; ++i)
        if (!Number(v[i], where + "[" + std::to_string(i) + "]", lo, hi, &pOut[i])) return false;
    return true;
}

bool SourceReader::Whole(const json& v, const std::string& where, int64_t lo, int64_t hi, int64_t* pOut)
{
    // An unsigned value above the int64_t range would wrap (2^64 - 1 reads as -1), so it is also
    // compared unsigned. 3.0 is refused too, being a float.
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(hi)))
        return Fail(where + " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    *pOut = v.get<int64_t>();
    return true;
}

bool SourceReader::Name(const json& v, const std::string& where, std::string* pOut)
{
    if (!v.is_string() || v.get_ref<const std::string&>().empty() || v.get_ref<const std::string&>().size() > kMaxSourceName)
        return Fail(where + " is not a name of 1 to " + std::to_string(kMaxSourceName) + " bytes");
    const std::string& s = v.get_ref<const std::string&>();
    if (s.find('|') != std::string::npos || s.find('\0') != std::string::npos)
        return Fail(where + " " + Quoted(s) + " holds a '|' or a zero byte");
    *pOut = s;
    return true;
}

bool SourceReader::List(const json& parent, const char* key, const std::string& where, size_t limit, const json** ppOut)
{
    // Static, because *ppOut still points here after the return. A list that is found is handed
    // out as a pointer into `parent`, which must outlive its use.
    static const json empty = json::array();
    *ppOut = &empty;
    if (!parent.contains(key)) return true;
    const json& v = parent[key];
    if (!v.is_array() || v.size() > limit)
        return Fail(where + Quoted(key) + " is not a list of at most " + std::to_string(limit) + " entries");
    *ppOut = &v;
    return true;
}
