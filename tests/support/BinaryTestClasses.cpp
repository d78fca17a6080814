#include "tests/support/BinaryTestClasses.h"

#include <memory>

QIM_DEFINE_GUID(CLSID_TestContainer, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_TestLibrary, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
QIM_DEFINE_GUID(CLSID_TestClip, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_TestChannel, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_TestAttributeMap, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05);
QIM_DEFINE_GUID(CLSID_TestAllValues, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06);
QIM_DEFINE_GUID(CLSID_TestPair, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07);
QIM_DEFINE_GUID(CLSID_TestProbe, 0x7E57B1A0, 0x0C7A, 0x4B00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08);

QIM_BEGIN_INTERFACE_MAP(TestContainer)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(TestContainer, TestContainer, &CLSID_TestContainer, kClassKindContainer, nullptr)

#define TEST_CONTAINER_CLASS(Class)                                                    \
    QIM_BEGIN_INTERFACE_MAP(Class)                                                     \
    QIM_CHAIN_ENTRY(TestContainer)                                                     \
    QIM_END_INTERFACE_MAP()                                                            \
    QIM_IMPLEMENT_CLASS(Class, TestContainer, &CLSID_##Class, kClassKindContainer, nullptr)

TEST_CONTAINER_CLASS(TestLibrary)
TEST_CONTAINER_CLASS(TestClip)
TEST_CONTAINER_CLASS(TestChannel)
TEST_CONTAINER_CLASS(TestAttributeMap)
TEST_CONTAINER_CLASS(TestAllValues)
TEST_CONTAINER_CLASS(TestPair)
TEST_CONTAINER_CLASS(TestProbe)

void QueueBinaryTestClasses()
{
    QimClass* const classes[] = {
        TestContainer::GetClassObject(), TestLibrary::GetClassObject(),  TestClip::GetClassObject(),
        TestChannel::GetClassObject(),   TestAttributeMap::GetClassObject(), TestAllValues::GetClassObject(),
        TestPair::GetClassObject(),      TestProbe::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

bool TestIsA(IXSerializable* pObject, QimClass* pClass)
{
    for (QimClass* c = pObject->GetClass(); c; c = c->GetParent() == c ? nullptr : c->GetParent())
        if (c == pClass) return true;
    return false;
}

void TestRef::Set(IXSerializable* p)
{
    if (p) p->AddRef();
    IXSerializable* pOld = m_p;
    m_p = p;
    if (pOld) pOld->Release();
}

HRESULT TestRef::Read(IXObjectInputStream* pStream, const char* pName, QimClass* pClass)
{
    HRESULT hr = pStream->ReadObject(&m_p, pName);
    if (QIM_FAILED(hr)) return hr;
    if (m_p && !TestIsA(m_p, pClass)) {
        Set(nullptr);
        return E_FAIL;
    }
    return S_OK;
}

void TestRefArray::Append(IXSerializable* p)
{
    if (p) p->AddRef();
    m_items.push_back(p);
}

void TestRefArray::Resize(uint32_t n)
{
    while (m_items.size() > n) {
        IXSerializable* p = m_items.back();
        m_items.pop_back();
        if (p) p->Release();
    }
    m_items.resize(n, nullptr);
}

HRESULT TestRefArray::Write(IXObjectOutputStream* pStream, const char* pName)
{
    HRESULT hr = pStream->WriteCount(GetCount(), pName);
    return QIM_FAILED(hr) ? hr : pStream->WriteObjects(m_items.data(), GetCount(), pName);
}

HRESULT TestRefArray::Read(IXObjectInputStream* pStream, const char* pName, QimClass* pClass)
{
    uint32_t n = 0;
    HRESULT hr = pStream->ReadCount(&n, pName);
    if (QIM_FAILED(hr)) return hr;
    Resize(n);
    hr = pStream->ReadObjects(m_items.data(), n, pName);
    if (QIM_FAILED(hr)) return hr;
    for (IXSerializable*& p : m_items)
        if (p && !TestIsA(p, pClass)) {
            Resize(0);
            return E_FAIL;
        }
    return S_OK;
}

namespace {

// Runs the steps in order and returns the first failure.
template <class... Steps>
HRESULT All(Steps&&... steps)
{
    HRESULT hr = S_OK;
    ((QIM_SUCCEEDED(hr) ? (hr = steps(), 0) : 0), ...);
    return hr;
}

// A stored count, then the elements through the stream's array operation.
template <class T, class Fn>
HRESULT ReadVector(IXObjectInputStream* pStream, std::vector<T>& values, const char* pName, Fn readElements)
{
    uint32_t n = 0;
    HRESULT hr = pStream->ReadCount(&n, pName);
    if (QIM_FAILED(hr)) return hr;
    values.resize(n);
    return readElements(values.data(), n);
}

}  // namespace

HRESULT TestContainer::Write(IXObjectOutputStream* pStream)
{
    const uint8_t flags[3] = {0, 0, 0};
    return All([&] { return pStream->WriteTag("CTNR", 4, "Tag"); },
               [&] { return pStream->WriteUint8(flags[0], "InternalFlags", false); },
               [&] { return pStream->WriteUint8(flags[1], "UserFlags", false); },
               [&] { return pStream->WriteUint8(flags[2], "DxFieldCount", false); }, [&] { return WriteFields(pStream); });
}

HRESULT TestContainer::Read(IXObjectInputStream* pStream)
{
    if (QIM_FAILED(pStream->ReadTag("CTNR", 4))) return E_FAIL;
    uint8_t flags = 0;
    return All([&] { return pStream->ReadUint8(&flags, "InternalFlags"); },
               [&] { return pStream->ReadUint8(&flags, "UserFlags"); },
               [&] { return pStream->ReadUint8(&flags, "DxFieldCount"); }, [&] { return ReadFields(pStream); });
}

HRESULT TestAttributeMap::WriteFields(IXObjectOutputStream* s)
{
    uint32_t n = static_cast<uint32_t>(names.size());
    return All([&] { return s->WriteCount(n, "Names"); }, [&] { return s->WriteStrings(names.data(), n, "Names"); });
}

HRESULT TestAttributeMap::ReadFields(IXObjectInputStream* s)
{
    return ReadVector(s, names, "Names", [&](XString* p, uint32_t n) { return s->ReadStrings(p, n, "Names"); });
}

HRESULT TestChannel::WriteFields(IXObjectOutputStream* s)
{
    uint32_t n = static_cast<uint32_t>(keys.size());
    return All([&] { return s->WriteString(name, "Name", false); }, [&] { return s->WriteCount(n, "Keys"); },
               [&] { return s->WriteFloat32s(keys.data(), n, "Keys"); });
}

HRESULT TestChannel::ReadFields(IXObjectInputStream* s)
{
    return All([&] { return s->ReadString(name, "Name"); },
               [&] { return ReadVector(s, keys, "Keys", [&](float* p, uint32_t n) { return s->ReadFloat32s(p, n, "Keys"); }); });
}

HRESULT TestClip::WriteFields(IXObjectOutputStream* s)
{
    return All([&] { return s->WriteString(name, "Name", false); },
               [&] { return s->WriteFloat32(duration, "Duration", false); },
               [&] { return channels.Write(s, "AnimChannels"); });
}

HRESULT TestClip::ReadFields(IXObjectInputStream* s)
{
    return All([&] { return s->ReadString(name, "Name"); }, [&] { return s->ReadFloat32(&duration, "Duration"); },
               [&] { return channels.Read(s, "AnimChannels", TestChannel::GetClassObject()); });
}

HRESULT TestLibrary::WriteFields(IXObjectOutputStream* s)
{
    return All([&] { return s->WriteString(name, "Name", false); },
               [&] { return attributeMap.Write(s, "AttributeMap"); }, [&] { return clips.Write(s, "AnimClips"); });
}

HRESULT TestLibrary::ReadFields(IXObjectInputStream* s)
{
    return All([&] { return s->ReadString(name, "Name"); },
               [&] { return attributeMap.Read(s, "AttributeMap", TestAttributeMap::GetClassObject()); },
               [&] { return clips.Read(s, "AnimClips", TestClip::GetClassObject()); });
}

HRESULT TestAllValues::WriteFields(IXObjectOutputStream* s)
{
    auto count = [](const auto& v) { return static_cast<uint32_t>(v.size()); };
    return All([&] { return s->WriteBool(b, "B", false); }, [&] { return s->WriteInt8(i8, "I8", false); },
               [&] { return s->WriteUint8(u8, "U8", false); }, [&] { return s->WriteInt16(i16, "I16", false); },
               [&] { return s->WriteUint16(u16, "U16", false); }, [&] { return s->WriteInt32(i32, "I32", false); },
               [&] { return s->WriteUint32(u32, "U32", false); }, [&] { return s->WriteInt64(i64, "I64", false); },
               [&] { return s->WriteUint64(u64, "U64", false); }, [&] { return s->WriteFloat32(f32, "F32", false); },
               [&] { return s->WriteFloat64(f64, "F64", false); }, [&] { return s->WriteString(text, "Text", false); },
               [&] { return s->WriteGuid(guid, "Guid", false); }, [&] { return s->WriteEnum(item, nullptr, "Item", false); },
               [&] { return s->WriteCount(count(bytes), "Bytes"); },
               [&] { return s->WriteBytes(bytes.data(), count(bytes), "Bytes"); },
               [&] { return s->WriteCount(count(bools), "Bools"); },
               [&] {
                   std::unique_ptr<bool[]> values(new bool[bools.size()]);
                   for (size_t i = 0; i < bools.size(); ++i) values[i] = bools[i] != 0;
                   return s->WriteBools(values.get(), count(bools), "Bools");
               },
               [&] { return s->WriteCount(count(shorts), "Shorts"); },
               [&] { return s->WriteInt16s(shorts.data(), count(shorts), "Shorts"); },
               [&] { return s->WriteCount(count(longs), "Longs"); },
               [&] { return s->WriteUint64s(longs.data(), count(longs), "Longs"); },
               [&] { return s->WriteCount(count(doubles), "Doubles"); },
               [&] { return s->WriteFloat64s(doubles.data(), count(doubles), "Doubles"); },
               [&] { return s->WriteCount(count(guids), "Guids"); },
               [&] { return s->WriteGuids(guids.data(), count(guids), "Guids"); },
               [&] { return s->WriteCount(count(items), "Items"); },
               [&] { return s->WriteEnums(items.data(), count(items), nullptr, "Items"); },
               [&] { return s->WriteCount(count(texts), "Texts"); },
               [&] { return s->WriteStrings(texts.data(), count(texts), "Texts"); },
               [&] { return other.Write(s, "Other"); });
}

HRESULT TestAllValues::ReadFields(IXObjectInputStream* s)
{
    return All(
        [&] { return s->ReadBool(&b, "B"); }, [&] { return s->ReadInt8(&i8, "I8"); },
        [&] { return s->ReadUint8(&u8, "U8"); }, [&] { return s->ReadInt16(&i16, "I16"); },
        [&] { return s->ReadUint16(&u16, "U16"); }, [&] { return s->ReadInt32(&i32, "I32"); },
        [&] { return s->ReadUint32(&u32, "U32"); }, [&] { return s->ReadInt64(&i64, "I64"); },
        [&] { return s->ReadUint64(&u64, "U64"); }, [&] { return s->ReadFloat32(&f32, "F32"); },
        [&] { return s->ReadFloat64(&f64, "F64"); }, [&] { return s->ReadString(text, "Text"); },
        [&] { return s->ReadGuid(&guid, "Guid"); }, [&] { return s->ReadEnum(&item, nullptr, "Item"); },
        [&] { return ReadVector(s, bytes, "Bytes", [&](uint8_t* p, uint32_t n) { return s->ReadBytes(p, n, "Bytes"); }); },
        [&] {
            return ReadVector(s, bools, "Bools",
                              [&](uint8_t* p, uint32_t n) { return s->ReadBools(reinterpret_cast<bool*>(p), n, "Bools"); });
        },
        [&] { return ReadVector(s, shorts, "Shorts", [&](int16_t* p, uint32_t n) { return s->ReadInt16s(p, n, "Shorts"); }); },
        [&] { return ReadVector(s, longs, "Longs", [&](uint64_t* p, uint32_t n) { return s->ReadUint64s(p, n, "Longs"); }); },
        [&] { return ReadVector(s, doubles, "Doubles", [&](double* p, uint32_t n) { return s->ReadFloat64s(p, n, "Doubles"); }); },
        [&] { return ReadVector(s, guids, "Guids", [&](GUID* p, uint32_t n) { return s->ReadGuids(p, n, "Guids"); }); },
        [&] { return ReadVector(s, items, "Items", [&](uint32_t* p, uint32_t n) { return s->ReadEnums(p, n, nullptr, "Items"); }); },
        [&] { return ReadVector(s, texts, "Texts", [&](XString* p, uint32_t n) { return s->ReadStrings(p, n, "Texts"); }); },
        [&] { return other.Read(s, "Other", TestContainer::GetClassObject()); });
}

HRESULT TestPair::WriteFields(IXObjectOutputStream* s)
{
    return All([&] { return s->WriteString(label, "Label", false); }, [&] { return first.Write(s, "First"); },
               [&] { return second.Write(s, "Second"); });
}

HRESULT TestPair::ReadFields(IXObjectInputStream* s)
{
    return All([&] { return s->ReadString(label, "Label"); },
               [&] { return first.Read(s, "First", TestContainer::GetClassObject()); },
               [&] { return second.Read(s, "Second", TestContainer::GetClassObject()); });
}

HRESULT TestProbe::WriteFields(IXObjectOutputStream* s) { return s_write ? s_write(s, this) : S_OK; }

HRESULT TestProbe::ReadFields(IXObjectInputStream* s) { return s_read ? s_read(s, this) : S_OK; }
