// Reads an XML object file through expat, in two passes over the stream. The first checks the
// document's structure and creates one object per object element (by class name through the
// type resolver), mapping each identifier to its object; the second gives every object the
// field elements of its element, and the object reads itself from them by name: a value is
// consumed by the first read that asks for it, repeated elements of one name fill an array in
// document order, references name the identifier of their object ("Null" and "obj-0" are the
// null reference). Fields the document lacks leave their values and are reported to the input
// hook, as are fields and attributes nobody read. When every object has read itself the
// queued post-load callbacks run, by priority.
//
// The document is outside input: a document type declaration (and with it any entity
// definition) is refused; a malformed GUID or a byte block shorter than its count fails the
// read, as does a duplicate identifier, a class that is not a registered container class, an
// element out of place or a syntax error. Numbers are read as atoi and atof read them; a
// boolean or enumeration text that names no value leaves the value.
// A failed load releases every object it made (cycles included) and leaves the caller's
// pointer as it was. A reader serves one document.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XDynArray.h"

QIM_DECLARE_GUID(CLSID_XXmlObjectIn);

typedef struct XML_ParserStruct* XML_Parser;

class XXmlObjectIn : public QimObject<IXObjectInputStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XXmlObjectIn)
public:
    enum State : uint32_t {
        kStateIdle = 0,
        kStateExpectingRoot = 3,
        kStateInRoot = 4,
        kStateInHeader = 5,
        kStateInUnit = 6,
        kStateInObjects = 7,
        kStateInObject = 8,
        kStateInField = 9,
        kStateDone = 10,
        kStateError = 11,
    };
    static constexpr uint32_t kParseBufferSize = 16384;

    XXmlObjectIn();
    ~XXmlObjectIn();

    HRESULT SetStream(IXStream* pStream) override;
    HRESULT BeginValue(const char* pName) override;
    HRESULT EndValue(const char* pName) override;
    // Idle: reads the document; the first object element's object goes to *ppObject (counted,
    // the previous value released). 0, the stream's failure, or E_FAIL for a bad document.
    // While an object reads itself: the reference named pName.
    HRESULT ReadObject(IXSerializable** ppObject, const char* pName) override;
    HRESULT ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName) override;
    HRESULT ReadInterface(void**, const GUID&) override { return E_NOTIMPL; }
    HRESULT AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority) override;
    HRESULT ReadBool(bool* pValue, const char* pName) override;
    HRESULT ReadBools(bool* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt8s(int8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint8s(uint8_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt16s(int16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint16s(uint16_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt32s(int32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint32s(uint32_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadInt64s(int64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadUint64s(uint64_t* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadFloat32s(float* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadFloat64s(double* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadStrings(XString* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadGuids(GUID* pValues, uint32_t count, const char* pName) override;
    HRESULT ReadEnums(uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName) override;
    HRESULT ReadInt8(int8_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadUint8(uint8_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadInt16(int16_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadUint16(uint16_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadInt32(int32_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadUint32(uint32_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadInt64(int64_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadUint64(uint64_t* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadFloat32(float* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadFloat64(double* pValue, const char* pName) override { return ReadNumber(pValue, pName); }
    HRESULT ReadString(XString& value, const char* pName) override;
    // E_FAIL (value unchanged) unless the text has the GUID form "{8-4-4-4-12}".
    HRESULT ReadGuid(GUID* pValue, const char* pName) override;
    // The item whose full name, or name without the common prefix, is the text, else the
    // number the text begins with; any other text leaves the value.
    HRESULT ReadEnum(uint32_t* pValue, EnumItems ppItems, const char* pName) override;
    // Copies the n bytes of the field's byte block (or of its plain text); E_FAIL when it
    // holds fewer.
    HRESULT ReadBytes(void* pDestination, uint32_t n, const char* pName) override;
    HRESULT ReadTag(const void*, uint32_t) override { return S_OK; }
    // The number of field elements with the name; for a byte block its byte count.
    HRESULT ReadCount(uint32_t* pCount, const char* pName) override;
    HRESULT SetInputHook(IXObjectInputHook* pHook) override;
    HRESULT SetTypeResolver(IXTypeResolver* pResolver) override;
    uint32_t IsTextFormat() override { return 1; }
    // The class's current version (the format stores none).
    uint32_t GetVersion(const XBase::TypeInfo* pClass) override;
    // The document's length: every element takes more than one byte of it.
    uint64_t GetBytesLeft() override { return m_uDocumentBytes; }
    bool IsReleasingReferences() override { return m_bReleasing != 0; }

    uint32_t GetState() const { return m_uState; }
    // What made the last read fail, with the line and column where the parser was; empty
    // when nothing failed (or only the stream did).
    const std::string& GetErrorText() const { return m_error; }

private:
    // The records of one object, kept (with their strings' room) for the next object, which
    // mostly has the same fields: Clear forgets them without freeing anything.
    template <class T>
    struct ReusedList {
        std::vector<T> items;
        size_t count = 0;
        T& Add()
        {
            if (count == items.size()) items.emplace_back();
            return items[count++];
        }
        void Clear() { count = 0; }
        bool Empty() const { return count == 0; }
        size_t Size() const { return count; }
        T& Back() { return items[count - 1]; }
        T* begin() { return items.data(); }
        T* end() { return items.data() + count; }
        const T* begin() const { return items.data(); }
        const T* end() const { return items.data() + count; }
        T& operator[](size_t i) { return items[i]; }
    };
    struct Attribute {
        std::string name;
        std::string value;
        bool consumed = false;
    };
    // The unconsumed records of one name, in document order: items from head on.
    struct NameQueue {
        std::vector<uint32_t> items;
        size_t head = 0;
        size_t GetCount() const { return items.size() - head; }
    };
    struct FieldRecord {
        std::string name;
        std::string text;
        ReusedList<Attribute> attributes;
        NameQueue* pQueue = nullptr;  // the queue of its name
        bool block = false;      // its text is a byte block (CDATA)
        bool decoded = false;    // the block's bytes replaced its text
        bool consumed = false;
    };
    // Finds names given as text without making a string of them.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
    struct PostLoadEntry {
        void* pContext;
        QimPostLoadCallback pfnCallback;
        int32_t priority;
    };

    static void OnStartElement(void* pUser, const char* pName, const char** ppAttributes);
    static void OnEndElement(void* pUser, const char* pName);
    static void OnCharacters(void* pUser, const char* pText, int length);
    static void OnCdataStart(void* pUser);
    static void OnCdataEnd(void* pUser);
    static void OnDoctype(void* pUser, const char*, const char*, const char*, int);
    void StartElement(const char* pName, const char** ppAttributes);
    void EndElement(const char* pName);
    void StartObject(const char* pName, const char** ppAttributes);
    void EndObject();
    void SetError();
    // Records the first failure (with the parser's position) and enters the error state.
    void Fail(const std::string& what);
    void Misplaced(const char* pName);
    // E_FAIL, noting which field's text failed for the object's failure.
    HRESULT BadValue(const char* pName, const char* pWhat);

    // Empties the field records and attributes of the object read last.
    void ForgetFields();
    HRESULT ReadDocument(IXSerializable** ppObject);
    HRESULT Parse();
    HRESULT StartParser();
    void ReleaseObjects(bool failed);
    void RunPostLoadCallbacks();

    // The text of the value named pName (consumed), or null when it is missing.
    const std::string* FindValue(const char* pName);
    static void AddAttribute(ReusedList<Attribute>& list, const char* pName, const char* pValue);
    // The first unconsumed field record with the name, or null.
    FieldRecord* FirstField(const char* pName);
    void ConsumeField(FieldRecord* pField);
    template <class T>
    HRESULT ReadNumber(T* pValue, const char* pName);
    template <class T, class F>
    HRESULT ReadEach(T* pValues, uint32_t count, F read);

    QimPtr<IXStream> m_pStream;
    QimPtr<IXTypeResolver> m_pTypeResolver;
    IXObjectInputHook* m_pHook = nullptr;
    XDynArray<PostLoadEntry> m_postLoad;
    uint8_t m_bMissingValue = 0;
    QimPtr<IXSerializable> m_pCurrentObject;
    uint32_t m_uCurrentIndex = 0;  // its index in the object array
    std::string m_className;
    ReusedList<FieldRecord> m_fields;
    NameMap<NameQueue> m_fieldsByName;
    // The record after the one consumed last: objects read their fields mostly in document
    // order, so this is where the next lookup looks first.
    size_t m_uNextField = 0;
    ReusedList<Attribute> m_attributes;
    FieldRecord* m_pValueElement = nullptr;
    NameMap<uint32_t> m_ids;
    std::vector<IXSerializable*> m_objects;  // element 0 null; each other one counted
    uint32_t m_uState = kStateIdle;
    uint8_t m_bFirstPass = 0;
    uint8_t m_bInCdata = 0;
    uint8_t m_bReleasing = 0;  // after a failure: every read gives nothing, references null
    HRESULT m_hrStop = S_OK;  // what stopped the parse early
    std::string m_error;
    std::string m_badValue;
    uint64_t m_uDocumentBytes = 0;
    XML_Parser m_parser = nullptr;
};

// Opens the path through the default storage (read), reads the XML object file through a
// read buffer and gives its first object to *ppObject (counted). The file layer's failure, or
// the reader's result.
HRESULT LoadObjectFromXmlFile(const char* pPath, IXSerializable** ppObject);
