// Puts a recording function in front of every entry of the GL table while it lives: each
// call is written down as text, "Name(arg, ...)", then forwarded to the GL library. Enums,
// bit fields and names show in hexadecimal, other integers in decimal, floats as %g and
// pointers as "*". One recorder at a time.
#pragma once
#include <string>
#include <vector>

class GlCallRecorder {
public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    // The calls since the last Take, which starts a new list.
    std::vector<std::string> Take();
    void Append(std::string call) { m_calls.push_back(static_cast<std::string&&>(call)); }

private:
    std::vector<std::string> m_calls;
};
