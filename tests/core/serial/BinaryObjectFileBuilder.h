// Assembles binary object files byte by byte from the format's tables, independently of the
// writer: header, type records, GUID and schema chunks, string chunk, then the object data.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "src/core/object/QimTypes.h"

namespace filebytes {

inline std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
inline std::string U16(uint16_t v) { return U8(v & 0xFF) + U8(v >> 8); }
inline std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline std::string Zeros(size_t n) { return std::string(n, '\0'); }
inline std::string Guid(const GUID& g)
{
    std::string s = U32(g.Data1) + U16(g.Data2) + U16(g.Data3);
    for (uint8_t b : g.Data4) s += U8(b);
    return s;
}
inline std::string F32(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
}
// "CTNR" and the three flag bytes of a container.
inline std::string Ctnr() { return std::string("CTNR") + Zeros(3); }

struct Type {
    const GUID* pClassId;
    std::string name;
    uint32_t count;
    uint8_t version = 0;
};

// A whole file. The strings are given in index order (index 0 the empty string); their data
// is laid out in strcmp order.
inline std::string File(const std::vector<Type>& types, uint32_t objectCount, uint32_t root,
                        const std::vector<std::string>& strings, const std::string& objects,
                        uint32_t version = 0x02000000)
{
    std::string f = std::string("MOIK") + U32(version) + Zeros(16) + U32(static_cast<uint32_t>(types.size())) +
                    U32(objectCount) + U32(root) + Zeros(28);
    for (const Type& t : types) {
        std::string name = t.name.substr(0, 31);
        f += std::string("TYPE") + U8(t.version) + Zeros(3) + U32(t.count) + Zeros(4) + Guid(*t.pClassId) + name +
             Zeros(32 - name.size());
    }
    if (version >= 0x02000000) f += std::string("GUID") + Zeros(12);
    f += std::string("SCHM") + U16(1) + U16(0) + U32(0) + U32(0);
    std::vector<size_t> order(strings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return strings[a] < strings[b]; });
    std::vector<uint32_t> offsets(strings.size());
    std::string data;
    for (size_t i : order) {
        offsets[i] = static_cast<uint32_t>(data.size());
        data += strings[i] + '\0';
    }
    f += std::string("STRS") + U32(static_cast<uint32_t>(strings.size())) + U32(static_cast<uint32_t>(data.size()));
    for (uint32_t o : offsets) f += U32(o);
    return f + data + objects;
}

}  // namespace filebytes
