// The reader of the bundle compiler's JSON model sources (the flat mesh and the cut-out rig):
// checked values, keeping the first reason it refuses one.
#pragma once
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

// The longest name of a node or clip, without its terminating zero.
constexpr size_t kMaxSourceName = 63;

std::string Quoted(const std::string& s);

class SourceReader {
public:
    explicit SourceReader(std::string* pError) : m_pError(pError) {}

    bool Fail(const std::string& reason);
    // Keys of the object other than the allowed ones are refused, so a misspelt key is not
    // silently ignored.
    bool Object(const nlohmann::json& v, const std::string& where, std::initializer_list<const char*> keys);
    bool Number(const nlohmann::json& v, const std::string& where, double lo, double hi, double* pOut);
    // Exactly n numbers of the range, into pOut.
    bool Numbers(const nlohmann::json& v, const std::string& where, size_t n, double lo, double hi, double* pOut);
    // A whole number of the range.
    bool Whole(const nlohmann::json& v, const std::string& where, int64_t lo, int64_t hi, int64_t* pOut);
    // 1 to kMaxSourceName bytes without '|' (the step of an animation path) or a zero byte.
    bool Name(const nlohmann::json& v, const std::string& where, std::string* pOut);
    // The list under the key (empty when the key is absent) of at most `limit` entries.
    bool List(const nlohmann::json& parent, const char* key, const std::string& where, size_t limit, const nlohmann::json** ppOut);

private:
    std::string* m_pError;
};
