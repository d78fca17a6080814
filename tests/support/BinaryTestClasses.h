// Serialisable classes for the object-file tests, the fuzz target and the benchmark. They
// write the container layout ("CTNR", three flag bytes, then their fields) by hand, with the
// shapes of an animation clip library: a library with a name, an attribute-map reference and
// an array of clips; a clip with a name, a duration and an array of channels.
#pragma once
#include <functional>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_TestContainer);
QIM_DECLARE_GUID(CLSID_TestLibrary);
QIM_DECLARE_GUID(CLSID_TestClip);
QIM_DECLARE_GUID(CLSID_TestChannel);
QIM_DECLARE_GUID(CLSID_TestAttributeMap);
QIM_DECLARE_GUID(CLSID_TestAllValues);
QIM_DECLARE_GUID(CLSID_TestPair);
QIM_DECLARE_GUID(CLSID_TestProbe);

// Queues every class below (for an EngineTest's QueueTestClasses, or a fuzz target).
void QueueBinaryTestClasses();

// Whether the object's class is the given one or derives from it.
bool TestIsA(IXSerializable* pObject, QimClass* pClass);

// A counted reference; reading refuses (and drops) an object of any other class.
class TestRef {
public:
    TestRef() = default;
    TestRef(const TestRef&) = delete;
    TestRef& operator=(const TestRef&) = delete;
    ~TestRef() { Set(nullptr); }
    IXSerializable* Get() const { return m_p; }
    void Set(IXSerializable* p);
    HRESULT Write(IXObjectOutputStream* pStream, const char* pName) { return pStream->WriteObject(m_p, pName); }
    HRESULT Read(IXObjectInputStream* pStream, const char* pName, QimClass* pClass);

private:
    IXSerializable* m_p = nullptr;
};

// A counted array of references, stored as a count and the references.
class TestRefArray {
public:
    TestRefArray() = default;
    TestRefArray(const TestRefArray&) = delete;
    TestRefArray& operator=(const TestRefArray&) = delete;
    ~TestRefArray() { Resize(0); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    IXSerializable* operator[](uint32_t i) const { return m_items[i]; }
    void Append(IXSerializable* p);
    void Resize(uint32_t n);
    HRESULT Write(IXObjectOutputStream* pStream, const char* pName);
    HRESULT Read(IXObjectInputStream* pStream, const char* pName, QimClass* pClass);

private:
    std::vector<IXSerializable*> m_items;
};

// The abstract root of the test classes, a container class.
class TestContainer : public QimObject<IXSerializable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestContainer)
public:
    virtual ~TestContainer() = default;
    HRESULT Write(IXObjectOutputStream* pStream) override;
    // The tag must match; then the fields, of which the first failure is returned.
    HRESULT Read(IXObjectInputStream* pStream) override;

protected:
    virtual HRESULT WriteFields(IXObjectOutputStream*) { return S_OK; }
    virtual HRESULT ReadFields(IXObjectInputStream*) { return S_OK; }
};

class TestAttributeMap : public TestContainer {
    QIM_DECLARE_CLASS(TestAttributeMap)
public:
    std::vector<XString> names;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

class TestChannel : public TestContainer {
    QIM_DECLARE_CLASS(TestChannel)
public:
    XString name;
    std::vector<float> keys;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

// "Name", "Duration", "AnimChannels".
class TestClip : public TestContainer {
    QIM_DECLARE_CLASS(TestClip)
public:
    XString name;
    float duration = 0;
    TestRefArray channels;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

// "Name", "AttributeMap", "AnimClips".
class TestLibrary : public TestContainer {
    QIM_DECLARE_CLASS(TestLibrary)
public:
    XString name;
    TestRef attributeMap;
    TestRefArray clips;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

// One field of every value kind, arrays of several, and a reference to any test object.
class TestAllValues : public TestContainer {
    QIM_DECLARE_CLASS(TestAllValues)
public:
    bool b = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    XString text;
    GUID guid = {};
    uint32_t item = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> bools;  // stored as bools
    std::vector<int16_t> shorts;
    std::vector<uint64_t> longs;
    std::vector<double> doubles;
    std::vector<GUID> guids;
    std::vector<uint32_t> items;
    std::vector<XString> texts;
    TestRef other;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

// Two references to any test objects and a label: graphs with cycles and sharing.
class TestPair : public TestContainer {
    QIM_DECLARE_CLASS(TestPair)
public:
    XString label;
    TestRef first;
    TestRef second;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};

// Its fields are whatever the test makes of them: writing and reading call the test's
// functions (when set) with the stream and the object.
class TestProbe : public TestContainer {
    QIM_DECLARE_CLASS(TestProbe)
public:
    static inline std::function<HRESULT(IXObjectOutputStream*, TestProbe*)> s_write;
    static inline std::function<HRESULT(IXObjectInputStream*, TestProbe*)> s_read;
    int32_t value = 0;
    TestRef ref;

protected:
    HRESULT WriteFields(IXObjectOutputStream* pStream) override;
    HRESULT ReadFields(IXObjectInputStream* pStream) override;
};
