// The bytes of a binary object file: a 64-byte header, the type table, the GUID, schema and
// string chunks, then the data of objects 1 to N. Every integer is little-endian and nothing
// is padded, so the records below are copied to and from the file as they lie in memory.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "src/core/object/QimTypes.h"

static_assert(std::endian::native == std::endian::little, "object files are read and written in place");

namespace XBinaryFormat {

constexpr char kMagic[4] = {'M', 'O', 'I', 'K'};
// Written by this system; files of any version up to it are read.
constexpr uint32_t kVersion = 0x02000000u;
// Files from this version on carry a GUID chunk after the type table.
constexpr uint32_t kFirstVersionWithGuidChunk = 0x02000000u;

constexpr char kTypeTag[4] = {'T', 'Y', 'P', 'E'};
constexpr char kGuidTag[4] = {'G', 'U', 'I', 'D'};
constexpr char kSchemaTag[4] = {'S', 'C', 'H', 'M'};
constexpr char kStringTag[4] = {'S', 'T', 'R', 'S'};
constexpr uint16_t kSchemaChunkVersion = 1;

// Class names are stored cut to this many characters, always followed by a zero byte.
constexpr uint32_t kMaxClassNameLength = 31;
// A varint of a 32-bit value takes at most this many bytes.
constexpr uint32_t kMaxVarUintBytes = 5;

struct Header {
    char acMagic[4];
    uint32_t uVersion;
    uint8_t abReserved8[8];
    uint32_t uReserved16;
    uint32_t uReserved20;
    uint32_t uTypeCount;
    uint32_t uObjectCount;
    uint32_t uRootIndex;  // 1 to the object count; 0 only in a file without objects
    uint8_t abReserved36[28];
};
static_assert(sizeof(Header) == 64 && offsetof(Header, uTypeCount) == 24 && offsetof(Header, uRootIndex) == 32);

// One per class of the file's objects and per ancestor of such a class (count 0).
struct TypeRecord {
    char acTag[4];
    uint8_t uVersion;  // the class's schema version when the file was written
    uint8_t abReserved5[3];
    uint32_t uInstanceCount;
    uint32_t uReserved12;
    GUID classId;
    char acName[32];
};
static_assert(sizeof(TypeRecord) == 64 && offsetof(TypeRecord, classId) == 16 && offsetof(TypeRecord, acName) == 32);

struct GuidChunkHeader {
    char acTag[4];
    uint32_t uCount;
    uint8_t abReserved8[8];
};
static_assert(sizeof(GuidChunkHeader) == 16);

struct SchemaChunkHeader {
    char acTag[4];
    uint16_t uChunkVersion;
    uint16_t uRecordCount;
    uint32_t uByteSize;
    uint32_t uReserved12;
};
static_assert(sizeof(SchemaChunkHeader) == 16);

struct StringChunkHeader {
    char acTag[4];
    uint32_t uCount;
    uint32_t uDataSize;
};
static_assert(sizeof(StringChunkHeader) == 12);

// Encodes the value as an unsigned LEB128 varint; returns the byte count (1 to 5).
inline uint32_t EncodeVarUint(uint32_t value, uint8_t (&out)[kMaxVarUintBytes])
{
    uint32_t n = 0;
    while (value >= 0x80) {
        out[n++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[n++] = static_cast<uint8_t>(value);
    return n;
}

}  // namespace XBinaryFormat
