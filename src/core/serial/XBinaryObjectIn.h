// Reads one binary object file from a stream and rebuilds its object graph. Every object of
// the file is created by class id before any of them reads its fields, so that references,
// forward ones too, resolve at once; then each object reads itself through this stream's
// operations, and the callbacks the objects queued run by priority.
//
// The file is outside input. Every count, index and offset is checked against the tables and
// against the bytes the stream still holds before anything is allocated or read, and the
// first failure is sticky: once a read has failed, every later read fails with the same code
// and changes nothing, and the load as a whole fails. The reader holds a reference to every
// object it created until the load ends (or has passed it to the first array that took the
// object, see m_bHandingOver); a failed load releases them all (cycles included) and leaves
// the caller's pointer null.
#pragma once
#include <cstring>

#include "src/core/object/QimClass.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XBinaryObjectFormat.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XDynArray.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_XBinaryObjectIn);

class XFieldDescriptor;
class XMFDescriptor;
class XContainerClass;
class QimObjectArray;

class XBinaryObjectIn : public QimObject<IXObjectInputStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XBinaryObjectIn)
public:
    enum State : uint32_t {
        kStateIdle = 0,
        kStateReadingObjects = 1,
        kStateRunningCallbacks = 2,
        // After a failure: each object reads itself once more and every read succeeds with
        // zeros, empty strings, zero counts and null references, so that the object lets go
        // of the other objects of the file (cycles included) before they are released.
        kStateReleasing = 3,
    };
    // Every object of a file writes at least one byte: a container its tag and three flag
    // bytes, a graph set (empty ones too) its entry count.
    static constexpr uint32_t kMinObjectBytes = 1;
    // Small reads are served from a cache of this size; after a top-level read the stream
    // stands just past the file's last byte.
    static constexpr uint32_t kCacheSize = 8192;

    XBinaryObjectIn() = default;
    virtual ~XBinaryObjectIn();

    HRESULT SetStream(IXStream* pStream) override;
    // Reads from the caller's block instead of a stream, without copying it: the block must
    // outlive every read. Top-level reads follow each other through the block as through a
    // stream; a null block ends it.
    HRESULT SetMemory(const void* pData, uint32_t length);
    HRESULT BeginValue(const char*) override { return S_OK; }
    HRESULT EndValue(const char*) override { return S_OK; }
    // Idle: reads the whole graph; the root (with the caller's reference) goes to *ppObject,
    // which is null after any failure. While objects read: one reference.
    HRESULT ReadObject(IXSerializable** ppObject, const char* pName) override;
    HRESULT ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName) override;
    // *ppOut holds an interface pointer (counted) or null; it is replaced by the object read,
    // asked for the interface, and the old one is released.
    HRESULT ReadInterface(void** ppOut, const GUID& riid) override;
    HRESULT AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority) override;
    HRESULT ReadBool(bool* pValue, const char* pName) override;
    HRESULT ReadBools(bool* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt8s(int8_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadUint8s(uint8_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadInt16s(int16_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadUint16s(uint16_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadInt32s(int32_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadUint32s(uint32_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadInt64s(int64_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadUint64s(uint64_t* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadFloat32s(float* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadFloat64s(double* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadStrings(XString* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadGuids(GUID* pValues, uint32_t count, const char*) override { return ReadArray(pValues, count); }
    HRESULT ReadEnums(uint32_t* pValues, uint32_t count, EnumItems, const char*) override
    {
        return ReadArray(pValues, count);
    }
    HRESULT ReadInt8(int8_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadUint8(uint8_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadInt16(int16_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadUint16(uint16_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadInt32(int32_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadUint32(uint32_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadInt64(int64_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadUint64(uint64_t* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadFloat32(float* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadFloat64(double* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadString(XString& value, const char* pName) override;
    HRESULT ReadGuid(GUID* pValue, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadEnum(uint32_t* pValue, EnumItems, const char*) override { return ReadRaw(pValue, sizeof *pValue); }
    HRESULT ReadBytes(void* pDestination, uint32_t n, const char*) override;
    HRESULT ReadTag(const void* pExpected, uint32_t n) override;
    // A count above the bytes left in the file cannot be followed by its elements: it fails.
    HRESULT ReadCount(uint32_t* pCount, const char* pName) override;
    HRESULT SetInputHook(IXObjectInputHook* pHook) override;
    HRESULT SetTypeResolver(IXTypeResolver* pResolver) override;
    uint32_t IsTextFormat() override { return 0; }
    uint32_t GetVersion(const XBase::TypeInfo* pClass) override;

    // Makes the objects let go of each other (cycles included), as a failed load does: each
    // reads itself once from a reader whose every read gives nothing and null references.
    // The objects themselves stay alive as long as others hold them; for the owner of a graph
    // that may be cyclic, before it lets go of the graph.
    static void ReleaseReferences(IXSerializable* const* ppObjects, uint32_t count);

    // The steps of a top-level read, in order; each fails on malformed data.
    virtual HRESULT ReadHeader();
    virtual HRESULT ReadTypeTable();
    virtual HRESULT SkipGuidTable();
    virtual HRESULT SkipSchemaTable();
    virtual HRESULT ReadStringTable();
    virtual HRESULT ReadExtension() { return E_NOTIMPL; }

    // The bytes the stream still holds; no read goes beyond them.
    uint64_t GetBytesLeft() override { return m_uBytesLeft; }
    bool IsReleasingReferences() override { return m_uState == kStateReleasing; }
    // While the container's tag and flags are at hand: the tag, the flags and each field
    // decoded here (numbers, strings and arrays of numbers or of references straight from the
    // bytes at hand, the other kinds by their descriptors); anything else goes field by field
    // through the interface.
    HRESULT ReadContainer(XContainer* pObject) final;

    uint32_t GetState() const { return m_uState; }

protected:
    // The sticky failure: the first one is kept and returned from then on.
    HRESULT Fail(HRESULT hr);
    // Reads exactly n bytes, refusing more than the stream still holds. Reads that the bytes
    // at hand hold are served here; the rest, failures and releasing go the checked way.
    HRESULT ReadRaw(void* pBuffer, uint32_t n)
    {
        if (n - 1 < m_uCacheEnd - m_uCachePos && IsReading()) {  // 0 < n <= the bytes at hand
            std::memcpy(pBuffer, m_pWindow + m_uCachePos, n);
            m_uCachePos += n;
            m_uBytesLeft -= n;
            return S_OK;
        }
        return ReadRawChecked(pBuffer, n);
    }
    HRESULT Skip(uint32_t n);
    // Reads an unsigned LEB128 value of at most five bytes into *pValue.
    HRESULT ReadVarUint(uint32_t* pValue)
    {
        if (m_uCacheEnd - m_uCachePos >= XBinaryFormat::kMaxVarUintBytes && IsReading()) {
            if (uint32_t n = DecodeFour(m_pWindow + m_uCachePos, pValue)) {
                m_uCachePos += n;
                m_uBytesLeft -= n;
                return S_OK;
            }
        }
        return ReadVarUintChecked(pValue);
    }

    // For the compact form's reader: the tables it decodes.
    XBinaryFormat::Header m_header = {};
    XDynArray<XBinaryFormat::TypeRecord> m_typeRecords;
    // Makes the string table from a data block and the offset of each string index. Every
    // offset must start a text (at 0 or after a zero byte), no two may be equal, string 0
    // must be empty and the block must end with a zero byte.
    HRESULT BuildStringTable(const char* pData, uint32_t dataSize, const uint32_t* pOffsets, uint32_t count);

private:
    struct PostLoadEntry {
        void* pContext;
        QimPostLoadCallback pfnCallback;
        int32_t priority;
    };

    template <class T>
    HRESULT ReadArray(T* pValues, uint32_t count)
    {
        int32_t bytes = QimArrayBytes(count, sizeof(T));
        if (bytes < 0) return Fail(E_FAIL);
        return pValues ? ReadRaw(pValues, static_cast<uint32_t>(bytes)) : Skip(static_cast<uint32_t>(bytes));
    }

    // Not releasing and no failure yet: the bytes at hand may be read directly.
    bool IsReading() const { return m_uState != kStateReleasing && QIM_SUCCEEDED(m_hrError); }
    HRESULT ReadRawChecked(void* pBuffer, uint32_t n);
    HRESULT ReadVarUintChecked(uint32_t* pValue);
    HRESULT ReadGraph(IXSerializable** ppRoot);
    // Every object of the file reads itself, in order; those of a class that reads as
    // XContainer does are decoded here without the calls through their table.
    HRESULT ReadAllObjects();
    // ReadContainer's work.
    HRESULT DecodeContainer(XContainer* pObject);
    // What reading one field of a container takes, as its descriptor's ReadField would decide
    // it for this file: fields the file does not hold have no step.
    struct FieldStep {
        const XFieldDescriptor* pField;
        uint16_t uOffset;
        uint8_t uRawKind;  // kRawNone also for fields read and dropped
        uint8_t uRawSize;
        bool bDiscard;
        // The most bytes that the fixed parts (numbers, string indexes, array counts) of this
        // step and of the steps after it up to the next one not read at hand can take.
        uint32_t uFixedAhead;
        // A number field whose member and bytes follow this number's at once, read with it
        // as one copy (uRawSize covers both); null when there is none.
        const XFieldDescriptor* pSecond;
    };
    // Whether the field has a step in this file, and the step (standing alone).
    bool MakeFieldStep(const XFieldDescriptor* pField, XContainer* pObject, FieldStep* pStep);
    // Whether the number step takes the one that follows it in the file (see pSecond).
    static bool MergeNumbers(FieldStep* pStep, const FieldStep& next);
    // Sets each step's uFixedAhead for the steps that follow it.
    static void SumFixedAhead(FieldStep* pSteps, uint32_t count);
    // While the stream reads: the steps in order, runs of them from the bytes at hand while
    // it still reads, the others (and any a run leaves) as ReadFieldByDescriptor reads them.
    HRESULT ReadSteps(const FieldStep* pStep, const FieldStep* pEnd, XContainer* pObject);
    // While the stream reads: the steps from *ppStep on that read numbers, strings and arrays
    // of numbers, from the bytes at hand, with one bounds check for the fixed parts of the
    // run and one per array for its elements; stops at the first step that is of another
    // kind or whose value is not wholly at hand or would be refused, taking nothing of it.
    // *ppStep is left at that step; fails only without memory for an array (its count taken,
    // as the descriptor's read fails, not sticky).
    HRESULT ReadRunAtHand(const FieldStep** ppStep, const FieldStep* pEnd, XContainer* pObject);
    // The step by its descriptor (a string by ReadString), refusing what they refuse.
    [[gnu::noinline]] HRESULT ReadFieldByDescriptor(const FieldStep& step, XContainer* pObject);
    // The fields of a class whose steps are not kept, one step at a time.
    [[gnu::noinline]] HRESULT ReadFieldsOneByOne(XContainer* pObject);
    // While the stream reads: an array of container references, from the bytes at hand as its
    // descriptor's Read would read it when the count and every index are there and every
    // object is accepted, else by the descriptor.
    [[gnu::noinline]] HRESULT ReadReferenceArray(const FieldStep& step, XContainer* pObject);
    // What ReadReferenceArray does at an element it cannot take: the array with the elements
    // taken so far is let go, and the descriptor reads the field.
    [[gnu::noinline, gnu::cold]] HRESULT RefuseReferenceArray(const XMFDescriptor* pField, XContainer* pObject,
                                                              QimObjectArray* pTarget, uint32_t taken);
    // The count of an array field as DecodeAtHand finds it; a count of 0 is taken at once and
    // empties the field, as the descriptor's read does. The bytes the count takes, or 0.
    uint32_t TakeArrayCount(const XMFDescriptor* pField, XContainer* pObject, uint32_t* pCount);
    // Decodes a varint of at most four bytes (as ReadVarUint's direct path does) from the
    // bytes at p; the number of bytes it takes, or 0 when it is not complete among them.
    static uint32_t DecodeAtHand(const uint8_t* p, uint32_t atHand, uint32_t* pValue)
    {
        if (atHand >= XBinaryFormat::kMaxVarUintBytes - 1) return DecodeFour(p, pValue);
        uint32_t value = 0;
        for (uint32_t i = 0; i < atHand; ++i) {
            value |= static_cast<uint32_t>(p[i] & 0x7F) << (7 * i);
            if (!(p[i] & 0x80)) {
                *pValue = value;
                return i + 1;
            }
        }
        return 0;
    }
    // The same with four bytes at hand, a byte at a time without a loop: most counts and
    // indexes take one to three.
    static uint32_t DecodeFour(const uint8_t* p, uint32_t* pValue)
    {
        uint32_t value = p[0];
        if (!(value & 0x80)) {
            *pValue = value;
            return 1;
        }
        value = (value & 0x7F) | static_cast<uint32_t>(p[1]) << 7;
        if (!(p[1] & 0x80)) {
            *pValue = value;
            return 2;
        }
        value = (value & 0x3FFF) | static_cast<uint32_t>(p[2]) << 14;
        if (!(p[2] & 0x80)) {
            *pValue = value;
            return 3;
        }
        value = (value & 0x1FFFFF) | static_cast<uint32_t>(p[3]) << 21;
        if (!(p[3] & 0x80)) {
            *pValue = value;
            return 4;
        }
        return 0;
    }
    // The steps of every field of the object's class, most derived class first, made once per
    // class and file (where in m_fieldSteps they start, how many); false when they cannot be
    // kept (the caller then decides field by field).
    bool FindFieldSteps(XContainer* pObject, uint32_t* pFirst, uint32_t* pCount);
    HRESULT CheckTables();
    HRESULT CreateObjects();
    // The last dynamic type met among a class's new objects, and where its serialisable part lies.
    struct KnownType {
        const void* pTable;
        ptrdiff_t partOffset;
        bool bContainer;  // the objects are containers, counted without a call
    };
    // Puts a new object of the class into the table with the reader's reference; fails for one
    // that is not serialisable (destroying it) or reports another class.
    HRESULT AdoptObject(IUnknown* pNew, QimClass* pClass, KnownType* pKnown);
    HRESULT ReadReference(IXSerializable** ppObject);
    // The object of an entry of m_ppObjects, whose bit 0 may be set (see m_bHandingOver).
    static IXSerializable* EntryObject(IXSerializable* pEntry)
    {
        return reinterpret_cast<IXSerializable*>(reinterpret_cast<uintptr_t>(pEntry) & ~uintptr_t{1});
    }
    static bool IsHandedOver(IXSerializable* pEntry) { return (reinterpret_cast<uintptr_t>(pEntry) & 1) != 0; }
    // Ends the hand-over: the reader holds a counted reference to every object again.
    void RetakeReferences();
    void RunPostLoadCallbacks();
    // Lets every object of the file go; after a failure they first drop their references.
    void ReleaseObjects(bool failed);
    HRESULT StartRead();
    void FreeStrings();
    HRESULT FillCache();
    // Moves the stream back over the bytes read ahead into the cache.
    void ReturnCachedBytes();

    QimPtr<IXStream> m_pStream;
    uint32_t m_uState = kStateIdle;
    // Objects 0 (null) to N of the file being read, each with one reference held here.
    IXSerializable** m_ppObjects = nullptr;
    uint32_t m_uNextIndex = 0;
    // While the objects read and only this reader's own decoding runs: the first array of
    // container references to take an object takes the reader's reference instead of a new
    // one, and the object's entry gets bit 0 set, so that the end of the load need not visit
    // it again. Before anything else could let go of a reference or look at a count (an
    // object's own Read, the hook, a refused array, a failure, the callbacks) the reader
    // takes its references back.
    bool m_bHandingOver = false;
    IXObjectInputHook* m_pHook = nullptr;
    QimPtr<IXTypeResolver> m_pTypeResolver;
    XDynArray<PostLoadEntry> m_postLoad;
    HRESULT m_hrError = S_OK;
    uint32_t m_uBytesLeft = 0;
    XString* m_pStrings = nullptr;
    uint32_t m_uStringCount = 0;
    // The bytes at hand, [m_uCachePos, m_uCacheEnd) of the window: the cache, or all that is
    // left of the caller's block.
    const uint8_t* m_pWindow = m_abCache;
    uint32_t m_uCachePos = 0;
    uint32_t m_uCacheEnd = 0;
    // The caller's block (null when reading a stream) and how far top-level reads have come.
    const uint8_t* m_pMemory = nullptr;
    uint32_t m_uMemorySize = 0;
    uint32_t m_uMemoryPos = 0;
    // The last class GetVersion answered for: a file's objects ask once per field.
    const XBase::TypeInfo* m_pVersionClass = nullptr;
    uint32_t m_uVersion = 0;
    // The field steps of this file's classes, by container-class index: where a class's steps
    // start in m_fieldSteps and how many there are.
    struct ClassSteps {
        const XContainerClass* pClass;
        uint32_t uFirst;
        uint32_t uCount;
    };
    XDynArray<ClassSteps> m_classSteps;
    XDynArray<FieldStep> m_fieldSteps;
    // The table of virtual functions of the last object whose steps were found (null when
    // none are kept), and its steps: the list grows only when another class's steps are
    // found, which replaces them.
    const void* m_pStepsTable = nullptr;
    const FieldStep* m_pSteps = nullptr;
    const FieldStep* m_pStepsEnd = nullptr;
    uint8_t m_abCache[kCacheSize];
};
