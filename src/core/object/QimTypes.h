// Basic types shared by every engine and game file: result codes and GUIDs.
#pragma once
#include <cstdint>
#include <cstring>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

constexpr bool QIM_FAILED(HRESULT hr) { return hr < 0; }
constexpr bool QIM_SUCCEEDED(HRESULT hr) { return hr >= 0; }

// The usual 16-byte GUID record; in memory and in files the three integer fields are
// least significant byte first. Registries order GUIDs by their 16 bytes as memcmp does.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

inline bool QimGuidEqual(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator==(const GUID& a, const GUID& b) { return QimGuidEqual(a, b); }
inline int QimGuidCompare(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)); }

// Orders pointers to static GUIDs by the bytes they point at.
struct QimGuidPtrLess {
    bool operator()(const GUID* a, const GUID* b) const { return QimGuidCompare(*a, *b) < 0; }
};

// Declares (in a header) or defines (in one source file) a named static GUID constant,
// written as {d1-d2-d3-d4[0]d4[1]-d4[2]...d4[7]}.
#define QIM_DECLARE_GUID(name) extern const GUID name
#define QIM_DEFINE_GUID(name, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7) \
    extern const GUID name;                                                \
    const GUID name = {d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}
