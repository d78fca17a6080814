// The game's own compact byte form of a data object and everything it refers to: the profile
// file and the match set-ups sent to peers. No names, lengths or schema travel: a container is
// its class's position in a list that writer and reader register in the same order, then its
// fields in the order of the class's flattened field list, least significant byte first.
//
//   one container:  class index (1 byte), then each field by kind:
//                   bool/int8/uint8 1, int16/uint16 2, int32/uint32/float/enum/bitfield32 4,
//                   uint64 8, string = characters + 0, container = a nested container,
//                   XVector3f 12, XMatrix4f 64; an array is a 16-bit count then its elements.
//                   A single reference that may be empty and holds no object is the one byte
//                   kNoObject in place of a nested container (so no class takes that index).
//                   Fields of any other kind take no bytes and keep their value on reading.
//
// The bytes come from files and peers, so the reader never trusts them: it stops at the end
// of the block it was given, refuses unlisted class indices, nested classes that do not fit
// their field and nesting past kMaxDepth, and reads into a fresh object whose fields replace
// the caller's only once the whole container has been read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/core/object/QimTypes.h"

class XContainer;
class XContainerClass;
class XFieldDescriptor;
class XString;

class tNetStream {
public:
    static constexpr uint32_t kMaxClasses = 255;
    static constexpr uint8_t kNoObject = 0xFF;
    // The field flag (a bit the object model leaves free) of a single container reference
    // that may hold no object; any other reference must hold one to be written or read.
    static constexpr uint8_t kFieldMayBeEmpty = 0x10;
    static constexpr uint32_t kMaxArrayCount = 0xFFFF;
    // The outermost container is depth 1; the profile itself needs 3.
    static constexpr uint32_t kMaxDepth = 8;

    tNetStream() = default;
    ~tNetStream();
    tNetStream(const tNetStream&) = delete;
    tNetStream& operator=(const tNetStream&) = delete;

    // Appends the class with the id to the list. E_FAIL when no container class has the id or
    // the list is full; nothing is appended then.
    HRESULT RegisterContainerClass(const GUID& classId);
    uint32_t GetClassCount() const { return m_uClassCount; }

    // The bytes of the container's fields (its own index byte not counted; nested containers
    // with theirs); 0 when the container cannot be written (see WriteContainer).
    uint32_t GetContainerSize(XContainer* pObject) const;
    // Makes the buffer hold exactly this one container. E_FAIL, with an empty buffer, for a
    // null object, a class not in the list (at any depth), a null reference in a field that
    // must hold an object, an array of more
    // than 65,535 elements or nesting past kMaxDepth (also without memory).
    HRESULT WriteContainer(XContainer* pObject);
    // The start of the buffer and the bytes written.
    const uint8_t* GetBuffer(uint32_t* pLength) const;

    // The block the next reads take their bytes from; reads never pass its end.
    void SetReadPointer(const uint8_t* pData, size_t size);
    const uint8_t* GetReadPointer() const { return m_pRead; }
    // Reads one container into a new object of the recorded class; the caller receives the
    // first reference. On failure *ppObject is null and the read cursor stays where it was.
    HRESULT ReadContainer(XContainer** ppObject);
    // Skips the index byte (which must name a listed class, whatever class it is) and reads
    // the fields of the object's own class. On failure the object is untouched.
    HRESULT RereadContainer(XContainer* pObject);
    // The same without an index byte.
    HRESULT RereadFields(XContainer* pObject);

private:
    enum class Kind : uint8_t { kNone, kPlain, kString, kContainer };
    struct FieldKind {
        Kind eKind;
        uint32_t uWidth;  // of one plain value
    };
    static FieldKind KindOf(const XFieldDescriptor* pField);
    // The kinds of the class's flattened fields: kept for listed classes, worked out into the
    // scratch list for any other.
    const FieldKind* KindsOf(const XContainerClass* pClass, std::vector<FieldKind>* pScratch) const;

    int32_t FindClass(const XContainerClass* pClass) const;
    bool Measure(XContainer* pObject, uint32_t depth, uint64_t* pSize) const;
    void Put(const void* pBytes, size_t n);
    void Write(XContainer* pObject);

    bool Take(void* pOut, size_t n);
    bool TakeString(XString* pText);
    bool ReadObject(const XFieldDescriptor* pField, uint32_t depth, XContainer** ppObject);
    bool ReadFields(XContainer* pObject, const FieldKind* pKinds, uint32_t depth);
    bool ReadInto(XContainer* pTarget, bool withIndex);

    uint8_t* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0;
    uint8_t* m_pWrite = nullptr;
    const uint8_t* m_pRead = nullptr;
    const uint8_t* m_pReadEnd = nullptr;
    XContainerClass* m_Classes[kMaxClasses] = {};
    std::vector<FieldKind> m_Kinds[kMaxClasses];
    uint16_t m_uClassCount = 0;
};
