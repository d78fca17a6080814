#include "src/core/serial/XBinaryObjectIn.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "src/core/serial/XContainer.h"
#include "src/core/serial/XContainerClass.h"
#include "src/core/serial/XFieldDescriptor.h"

QIM_DEFINE_GUID(CLSID_XBinaryObjectIn, 0x5B0E1B17, 0x4F11, 0x4A20, 0x9C, 0x01, 0x6E, 0x2D, 0x11, 0xA0, 0x00, 0x01);

QIM_BEGIN_INTERFACE_MAP(XBinaryObjectIn)
QIM_INTERFACE_ENTRY(IID_IXObjectInputStream, IXObjectInputStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XBinaryObjectIn, XBinaryObjectIn, &CLSID_XBinaryObjectIn, kClassKindPlain, nullptr)

namespace {

constexpr uint32_t kChunkTagSize = 4;
// Skips move the stream in steps that a signed 32-bit seek offset holds.
constexpr uint32_t kMaxSeekStep = 0x40000000u;

}  // namespace

XBinaryObjectIn::~XBinaryObjectIn()
{
    ReleaseObjects(true);
    FreeStrings();
}

HRESULT XBinaryObjectIn::SetStream(IXStream* pStream)
{
    if (m_uState != kStateIdle) return E_FAIL;
    m_pMemory = nullptr;
    m_uMemorySize = m_uMemoryPos = 0;
    m_pStream = pStream;
    return pStream ? StartRead() : S_OK;
}

HRESULT XBinaryObjectIn::SetMemory(const void* pData, uint32_t length)
{
    if (m_uState != kStateIdle) return E_FAIL;
    m_pStream = nullptr;
    m_pMemory = static_cast<const uint8_t*>(pData);
    m_uMemorySize = pData ? length : 0;
    m_uMemoryPos = 0;
    return pData ? StartRead() : S_OK;
}

HRESULT XBinaryObjectIn::StartRead()
{
    m_hrError = S_OK;
    m_uBytesLeft = 0;
    m_uCachePos = m_uCacheEnd = 0;
    m_pWindow = m_abCache;
    m_pVersionClass = nullptr;
    if (m_pMemory) {
        // The whole rest of the block is at hand: no read ever needs the stream.
        m_pWindow = m_pMemory + m_uMemoryPos;
        m_uBytesLeft = m_uCacheEnd = m_uMemorySize - m_uMemoryPos;
        return S_OK;
    }
    if (!m_pStream) return E_FAIL;
    XStreamStat stat = {};
    HRESULT hr = m_pStream->Stat(&stat);
    if (QIM_FAILED(hr)) return hr;
    uint32_t position = 0;
    hr = m_pStream->Seek(0, kSeekCurrent, &position);
    if (QIM_FAILED(hr)) return hr;
    m_uBytesLeft = stat.uSize > position ? stat.uSize - position : 0;
    return S_OK;
}

HRESULT XBinaryObjectIn::Fail(HRESULT hr)
{
    if (QIM_SUCCEEDED(m_hrError)) m_hrError = QIM_FAILED(hr) ? hr : E_FAIL;
    return m_hrError;
}

HRESULT XBinaryObjectIn::ReadRawChecked(void* pBuffer, uint32_t n)
{
    if (m_uState == kStateReleasing) {
        if (n) std::memset(pBuffer, 0, n);
        return S_OK;
    }
    if (QIM_FAILED(m_hrError)) return m_hrError;
    if (!m_pStream && !m_pMemory) return Fail(E_FAIL);
    if (n > m_uBytesLeft) return Fail(kStreamEndOfData);
    uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
    while (n > 0) {
        if (m_uCachePos == m_uCacheEnd) {
            // Large reads go straight to the stream, small ones through the cache.
            if (n >= kCacheSize) {
                HRESULT hr = m_pStream->Read(pOut, n, nullptr);
                if (QIM_FAILED(hr)) return Fail(hr);
                m_uBytesLeft -= n;
                return S_OK;
            }
            HRESULT hr = FillCache();
            if (QIM_FAILED(hr)) return hr;
        }
        uint32_t piece = std::min(n, m_uCacheEnd - m_uCachePos);
        std::memcpy(pOut, m_pWindow + m_uCachePos, piece);
        m_uCachePos += piece;
        m_uBytesLeft -= piece;
        pOut += piece;
        n -= piece;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::FillCache()
{
    // The cache is empty: the stream holds exactly the bytes left.
    uint32_t fill = std::min(kCacheSize, m_uBytesLeft);
    HRESULT hr = m_pStream->Read(m_abCache, fill, nullptr);
    if (QIM_FAILED(hr)) return Fail(hr);
    m_uCachePos = 0;
    m_uCacheEnd = fill;
    return S_OK;
}

void XBinaryObjectIn::ReturnCachedBytes()
{
    if (m_pMemory) {
        m_uMemoryPos = m_uMemorySize - m_uBytesLeft;
        m_uCachePos = m_uCacheEnd = 0;
        return;
    }
    uint32_t cached = m_uCacheEnd - m_uCachePos;
    if (cached && m_pStream) m_pStream->Seek(-static_cast<int32_t>(cached), kSeekCurrent, nullptr);
    m_uCachePos = m_uCacheEnd = 0;
}

HRESULT XBinaryObjectIn::Skip(uint32_t n)
{
    if (m_uState == kStateReleasing) return S_OK;
    if (QIM_FAILED(m_hrError)) return m_hrError;
    if (!m_pStream && !m_pMemory) return Fail(E_FAIL);
    if (n > m_uBytesLeft) return Fail(kStreamEndOfData);
    uint32_t cached = std::min(n, m_uCacheEnd - m_uCachePos);
    m_uCachePos += cached;
    m_uBytesLeft -= cached;
    n -= cached;
    while (n > 0) {
        uint32_t step = std::min(n, kMaxSeekStep);
        HRESULT hr = m_pStream->Seek(static_cast<int32_t>(step), kSeekCurrent, nullptr);
        if (QIM_FAILED(hr)) return Fail(hr);
        m_uBytesLeft -= step;
        n -= step;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadVarUintChecked(uint32_t* pValue)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < XBinaryFormat::kMaxVarUintBytes; ++i) {
        uint8_t b = 0;
        HRESULT hr = ReadRaw(&b, 1);
        if (QIM_FAILED(hr)) return hr;
        // The fifth byte holds the top 4 bits and ends the value.
        if (i == XBinaryFormat::kMaxVarUintBytes - 1 && (b & 0xF0)) return Fail(E_FAIL);
        value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            *pValue = value;
            return S_OK;
        }
    }
    return Fail(E_FAIL);
}

HRESULT XBinaryObjectIn::ReadObject(IXSerializable** ppObject, const char*)
{
    switch (m_uState) {
    case kStateIdle: return ReadGraph(ppObject);
    case kStateReadingObjects: return ReadReference(ppObject);
    case kStateReleasing:
        if (ppObject && *ppObject) {
            IXSerializable* pOld = *ppObject;
            *ppObject = nullptr;
            pOld->Release();
        }
        return S_OK;
    default: return E_FAIL;
    }
}

HRESULT XBinaryObjectIn::ReadReference(IXSerializable** ppObject)
{
    uint32_t index = 0;
    HRESULT hr = ReadVarUint(&index);
    if (QIM_FAILED(hr)) return hr;
    if (index >= m_uNextIndex) return Fail(E_FAIL);
    if (!ppObject) return S_OK;
    IXSerializable* pNew = EntryObject(m_ppObjects[index]);
    if (pNew) pNew->AddRef();
    IXSerializable* pOld = *ppObject;
    *ppObject = pNew;
    if (pOld) pOld->Release();
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName)
{
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = ReadObject(ppObjects ? &ppObjects[i] : nullptr, pName);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadInterface(void** ppOut, const GUID& riid)
{
    IXSerializable* pObject = nullptr;
    HRESULT hr = ReadObject(&pObject, nullptr);
    if (QIM_FAILED(hr)) return hr;
    void* pNew = nullptr;
    if (pObject) {
        hr = pObject->QueryInterface(riid, &pNew);
        pObject->Release();
        if (QIM_FAILED(hr)) return Fail(hr);  // a reference to an object of the wrong kind
    }
    if (!ppOut) {
        if (pNew) static_cast<IUnknown*>(pNew)->Release();
        return S_OK;
    }
    IUnknown* pOld = static_cast<IUnknown*>(*ppOut);
    *ppOut = pNew;
    if (pOld) pOld->Release();
    return S_OK;
}

HRESULT XBinaryObjectIn::AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority)
{
    if (m_uState == kStateReleasing) return S_OK;
    return m_postLoad.PushBack({pContext, pfnCallback, priority}) ? S_OK : Fail(E_FAIL);
}

HRESULT XBinaryObjectIn::ReadBool(bool* pValue, const char*)
{
    uint8_t b = 0;
    HRESULT hr = ReadRaw(&b, 1);
    if (QIM_SUCCEEDED(hr)) *pValue = b != 0;
    return hr;
}

HRESULT XBinaryObjectIn::ReadBools(bool* pValues, uint32_t count, const char*)
{
    if (!pValues) return Skip(count);
    uint8_t bytes[256];
    for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min<uint32_t>(count - done, sizeof bytes);
        HRESULT hr = ReadRaw(bytes, n);
        if (QIM_FAILED(hr)) return hr;
        for (uint32_t i = 0; i < n; ++i) pValues[done + i] = bytes[i] != 0;
        done += n;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadString(XString& value, const char*)
{
    if (m_uState == kStateReleasing) {
        value = XString();
        return S_OK;
    }
    uint32_t index = 0;
    HRESULT hr = ReadVarUint(&index);
    if (QIM_FAILED(hr)) return hr;
    if (index >= m_uStringCount) return Fail(E_FAIL);
    value = m_pStrings[index];
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadStrings(XString* pValues, uint32_t count, const char* pName)
{
    XString discarded;
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = ReadString(pValues ? pValues[i] : discarded, pName);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadBytes(void* pDestination, uint32_t n, const char*)
{
    return pDestination ? ReadRaw(pDestination, n) : Skip(n);
}

HRESULT XBinaryObjectIn::ReadTag(const void* pExpected, uint32_t n)
{
    if (m_uState == kStateReleasing) return S_OK;
    const uint8_t* pBytes = static_cast<const uint8_t*>(pExpected);
    uint8_t buffer[64];
    if (n <= sizeof buffer && n - 1 < m_uCacheEnd - m_uCachePos && IsReading()) {
        const uint8_t* pAtHand = m_pWindow + m_uCachePos;
        m_uCachePos += n;
        m_uBytesLeft -= n;
        if (n == sizeof(uint32_t)) {
            // Every container starts with a four-byte tag: one word compare, not a library call.
            uint32_t read, expected;
            std::memcpy(&read, pAtHand, sizeof read);
            std::memcpy(&expected, pBytes, sizeof expected);
            return read == expected ? S_OK : Fail(E_FAIL);
        }
        return std::memcmp(pAtHand, pBytes, n) == 0 ? S_OK : Fail(E_FAIL);
    }
    for (uint32_t done = 0; done < n;) {
        uint32_t piece = std::min<uint32_t>(n - done, sizeof buffer);
        HRESULT hr = ReadRaw(buffer, piece);
        if (QIM_FAILED(hr)) return hr;
        if (std::memcmp(buffer, pBytes + done, piece) != 0) return Fail(E_FAIL);
        done += piece;
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadCount(uint32_t* pCount, const char*)
{
    *pCount = 0;
    if (m_uState == kStateReleasing) return S_OK;
    uint32_t count = 0;
    HRESULT hr = ReadVarUint(&count);
    if (QIM_FAILED(hr)) return hr;
    // Every element takes at least one byte.
    if (count > m_uBytesLeft) return Fail(kStreamEndOfData);
    *pCount = count;
    return S_OK;
}

namespace {

// Small arrays (4 to 8 bytes: a colour, a few indexes) as two overlapping words, without a
// library call; others by the library.
inline void CopySmallOrLarge(void* pTo, const uint8_t* pFrom, uint32_t n)
{
    if (n - 4 > 4) {
        std::memcpy(pTo, pFrom, n);
        return;
    }
    uint32_t first, last;
    std::memcpy(&first, pFrom, 4);
    std::memcpy(&last, pFrom + n - 4, 4);
    std::memcpy(pTo, &first, 4);
    std::memcpy(static_cast<uint8_t*>(pTo) + n - 4, &last, 4);
}

}  // namespace

HRESULT XBinaryObjectIn::ReadContainer(XContainer* pObject) { return DecodeContainer(pObject); }

// Inline into the loop over a file's objects: the call and its saving of registers would
// cost as much as the steps of a small object.
[[gnu::always_inline]] inline HRESULT XBinaryObjectIn::DecodeContainer(XContainer* pObject)
{
    // The tag and three flag bytes (internal, user, dynamic-field count; the last two unused).
    constexpr uint32_t kHeadBytes = sizeof XContainer::kFileTag + 3;
    if (!IsReading() || m_uCacheEnd - m_uCachePos < kHeadBytes) return pObject->ReadThroughStream(this);
    const uint8_t* pHead = m_pWindow + m_uCachePos;
    uint32_t tag, expected;
    std::memcpy(&tag, pHead, sizeof tag);
    std::memcpy(&expected, XContainer::kFileTag, sizeof expected);
    // A wrong tag fails as the tag's own read does, past its four bytes.
    uint32_t taken = tag == expected ? kHeadBytes : sizeof tag;
    m_uCachePos += taken;
    m_uBytesLeft -= taken;
    if (tag != expected) return Fail(E_FAIL);
    pObject->SetInternalFlags(static_cast<uint32_t>(pHead[sizeof tag]) << 24);
    // Objects of one dynamic type are of one class: the steps found for the last one serve.
    const void* pTable = nullptr;
    std::memcpy(&pTable, static_cast<const void*>(pObject), sizeof pTable);
    if (pTable != m_pStepsTable) {
        m_pStepsTable = nullptr;
        uint32_t first = 0, count = 0;
        if (FindFieldSteps(pObject, &first, &count)) {
            m_pStepsTable = pTable;
            m_pSteps = m_fieldSteps.begin() + first;
            m_pStepsEnd = m_pSteps + count;
        }
    }
    // No steps are added while the fields read.
    return m_pStepsTable ? ReadSteps(m_pSteps, m_pStepsEnd, pObject) : ReadFieldsOneByOne(pObject);
}

HRESULT XBinaryObjectIn::ReadFieldsOneByOne(XContainer* pObject)
{
    for (XContainerClass* c = pObject->GetContainerClass(); !c->IsRoot(); c = c->GetContainerParent())
        for (uint32_t i = 0; i < c->GetFieldCount(); ++i) {
            FieldStep step;
            if (!MakeFieldStep(c->GetOwnField(i), pObject, &step)) continue;
            HRESULT hr = IsReading() ? ReadSteps(&step, &step + 1, pObject) : ReadFieldByDescriptor(step, pObject);
            if (hr < 0) return hr;
        }
    return S_OK;
}

bool XBinaryObjectIn::FindFieldSteps(XContainer* pObject, uint32_t* pFirst, uint32_t* pCount)
{
    XContainerClass* pClass = pObject->GetContainerClass();
    uint32_t index = pClass->GetIndex();
    if (m_classSteps.GetCount() == 0 && !m_classSteps.Resize(kMaxContainerClasses, ClassSteps{}))
        return false;
    ClassSteps& slot = m_classSteps[index];
    if (slot.pClass != pClass) {
        if (slot.pClass) return false;  // two classes on one index: neither keeps steps
        uint32_t first = m_fieldSteps.GetCount();
        for (XContainerClass* c = pClass; !c->IsRoot(); c = c->GetContainerParent())
            for (uint32_t i = 0; i < c->GetFieldCount(); ++i) {
                FieldStep step;
                if (!MakeFieldStep(c->GetOwnField(i), pObject, &step)) continue;
                if (m_fieldSteps.GetCount() > first && MergeNumbers(m_fieldSteps.end() - 1, step)) continue;
                if (!m_fieldSteps.PushBack(step)) {
                    m_fieldSteps.Resize(first, FieldStep{});
                    return false;
                }
            }
        SumFixedAhead(m_fieldSteps.begin() + first, m_fieldSteps.GetCount() - first);
        slot = ClassSteps{pClass, first, m_fieldSteps.GetCount() - first};
    }
    *pFirst = slot.uFirst;
    *pCount = slot.uCount;
    return true;
}

bool XBinaryObjectIn::MakeFieldStep(const XFieldDescriptor* pField, XContainer* pObject, FieldStep* pStep)
{
    if (pField->GetFlags() & kFieldFlagTransient) return false;
    XFieldDescriptor::ReadAction action =
        pField->GetReadAction(XBinaryObjectIn::GetVersion(pField->GetVersionClass(pObject)));
    if (action == XFieldDescriptor::kReadSkip) return false;
    bool discard = action == XFieldDescriptor::kReadDiscard;
    auto kind = static_cast<uint8_t>(discard ? XFieldDescriptor::kRawNone : pField->GetRawKind());
    uint32_t fixed = 0;
    switch (kind) {
    case XFieldDescriptor::kRawNumber: fixed = pField->GetRawSize(); break;
    case XFieldDescriptor::kRawString:  // an index, as the direct path decodes it
    case XFieldDescriptor::kRawNumberArray: fixed = XBinaryFormat::kMaxVarUintBytes - 1; break;
    default: break;
    }
    *pStep = FieldStep{pField, pField->GetOffset(), kind, pField->GetRawSize(), discard, fixed, nullptr};
    return true;
}

bool XBinaryObjectIn::MergeNumbers(FieldStep* pStep, const FieldStep& next)
{
    // Two numbers of the sizes the run copies in one move, the second's member just after the
    // first's: the bytes go over unchanged, as each would go alone.
    uint32_t size = pStep->uRawSize + next.uRawSize;
    if (pStep->uRawKind != XFieldDescriptor::kRawNumber || next.uRawKind != XFieldDescriptor::kRawNumber ||
        pStep->pSecond || pStep->uOffset + pStep->uRawSize != next.uOffset || (size != 2 && size != 4 && size != 8))
        return false;
    pStep->uRawSize = static_cast<uint8_t>(size);
    pStep->uFixedAhead = size;
    pStep->pSecond = next.pField;
    return true;
}

void XBinaryObjectIn::SumFixedAhead(FieldStep* pSteps, uint32_t count)
{
    for (uint32_t i = count; i-- > 1;) {
        FieldStep& step = pSteps[i - 1];
        // A step not read at hand ends a run: what follows it is checked again.
        if (step.uFixedAhead != 0) step.uFixedAhead += pSteps[i].uFixedAhead;
    }
}

// Inline into ReadContainer: once per object.
[[gnu::always_inline]] inline HRESULT XBinaryObjectIn::ReadSteps(const FieldStep* pStep, const FieldStep* pEnd,
                                                                  XContainer* pObject)
{
    while (pStep != pEnd) {
        HRESULT hr = ReadRunAtHand(&pStep, pEnd, pObject);
        if (hr < 0 || pStep == pEnd) return hr;
        // The step the run stopped at, and the rest the slow way once the stream no longer reads.
        do {
            hr = pStep->uRawKind == XFieldDescriptor::kRawReferenceArray && IsReading()
                     ? ReadReferenceArray(*pStep, pObject)
                     : ReadFieldByDescriptor(*pStep, pObject);
            if (hr < 0) return hr;
        } while (++pStep != pEnd && !IsReading());
    }
    return S_OK;
}

// Inline into ReadSteps: most steps take a few instructions, and the cursor stays in a
// register while the members are stored.
[[gnu::always_inline]] inline HRESULT XBinaryObjectIn::ReadRunAtHand(const FieldStep** ppStep, const FieldStep* pEnd,
                                                                      XContainer* pObject)
{
    const FieldStep* pStep = *ppStep;
    const uint8_t* const pStart = m_pWindow + m_uCachePos;
    const uint8_t* const pLimit = m_pWindow + m_uCacheEnd;
    const uint8_t* p = pStart;
    HRESULT hr = S_OK;
    // A step whose fixed part may be missing is left to its descriptor; every later step's
    // fixed part is at hand as long as every array's elements leave room for it.
    if (pStep->uFixedAhead != 0 && static_cast<size_t>(pLimit - p) >= pStep->uFixedAhead) {
        const XString* const pStrings = m_pStrings;
        const uint32_t stringCount = m_uStringCount;
        for (; pStep != pEnd; ++pStep) {
            uint8_t* pMember = reinterpret_cast<uint8_t*>(pObject) + pStep->uOffset;
            uint32_t kind = pStep->uRawKind;
            if (kind == XFieldDescriptor::kRawNumber) {
                switch (pStep->uRawSize) {  // copies of a known size, not a library call
                case 1: *pMember = *p; break;
                case 2: std::memcpy(pMember, p, 2); break;
                case 4: std::memcpy(pMember, p, 4); break;
                default: std::memcpy(pMember, p, 8); break;
                }
                p += pStep->uRawSize;
                continue;
            }
            uint32_t value = 0;
            uint32_t length = kind == XFieldDescriptor::kRawString || kind == XFieldDescriptor::kRawNumberArray
                                  ? DecodeFour(p, &value)
                                  : 0;
            if (length == 0) break;  // another kind, or a value of five bytes
            if (kind == XFieldDescriptor::kRawString) {
                // Assigns only an index that names a string; the checked way refuses others.
                if (value >= stringCount) break;
                p += length;
                *reinterpret_cast<XString*>(pMember) = pStrings[value];
                continue;
            }
            auto* pField = static_cast<const XMFDescriptor*>(pStep->pField);
            if (value == 0) {  // empties the field, as the descriptor's read does
                p += length;
                pField->Empty(pObject);
                continue;
            }
            // The elements, with the fixed part of the rest of the run, must be at hand: then
            // the count passes ReadCount's limit and the descriptor's too.
            uint64_t bytes = static_cast<uint64_t>(value) * pStep->uRawSize;
            uint32_t ahead = pStep + 1 != pEnd ? pStep[1].uFixedAhead : 0;
            if (bytes > 0x7FFFFFFFu || bytes + ahead > static_cast<size_t>(pLimit - p - length)) break;
            p += length;
            // A new object's field holds its kind's shared empty array: the elements go to an
            // array of exactly their count that the field takes, as the descriptor would read
            // them.
            auto** ppSlot = reinterpret_cast<QimArray**>(pMember);
            QimArray* pOwn = *ppSlot;
            bool fresh = pOwn->IsStatic();
            QimArray* pTarget = fresh ? pOwn->AllocatePlainExact(value, pStep->uRawSize) : pField->BeginRead(pObject, value);
            if (!pTarget) {  // as the descriptor fails without memory: the count taken, not sticky
                hr = E_FAIL;
                break;
            }
            CopySmallOrLarge(pTarget->GetData(), p, static_cast<uint32_t>(bytes));
            p += bytes;
            if (fresh) {
                pTarget->m_uRefCount = 1;
                *ppSlot = pTarget;
            } else {
                pField->EndRead(pObject, pTarget, S_OK);
            }
        }
    }
    auto taken = static_cast<uint32_t>(p - pStart);
    m_uCachePos += taken;
    m_uBytesLeft -= taken;
    *ppStep = pStep;
    return hr;
}

HRESULT XBinaryObjectIn::ReadFieldByDescriptor(const FieldStep& step, XContainer* pObject)
{
    if (step.uRawKind == XFieldDescriptor::kRawString)
        return XBinaryObjectIn::ReadString(*reinterpret_cast<XString*>(reinterpret_cast<uint8_t*>(pObject) + step.uOffset),
                                           step.pField->GetName());
    HRESULT hr = step.pField->Read(this, step.bDiscard ? nullptr : pObject);
    if (hr < 0 || !step.pSecond) return hr;
    return step.pSecond->Read(this, pObject);
}

// Inline: both array paths take their count here, once per array.
inline uint32_t XBinaryObjectIn::TakeArrayCount(const XMFDescriptor* pField, XContainer* pObject, uint32_t* pCount)
{
    uint32_t used = DecodeAtHand(m_pWindow + m_uCachePos, m_uCacheEnd - m_uCachePos, pCount);
    if (used != 0 && *pCount == 0) {
        m_uCachePos += used;
        m_uBytesLeft -= used;
        pField->Empty(pObject);
    }
    return used;
}

HRESULT XBinaryObjectIn::ReadReferenceArray(const FieldStep& step, XContainer* pObject)
{
    auto* pField = static_cast<const XMFDescriptor*>(step.pField);
    // The count and every index as ReadVarUint's direct path decodes them must be at hand,
    // each index must name an object of the file and each object must be of the field's
    // class; otherwise nothing is taken and the descriptor reads the field, refusing what it
    // refuses as it always does.
    const uint8_t* p = m_pWindow + m_uCachePos;
    uint32_t atHand = m_uCacheEnd - m_uCachePos;
    uint32_t n = 0;
    uint32_t used = TakeArrayCount(pField, pObject, &n);
    if (used == 0) return pField->Read(this, pObject);
    if (n == 0) return S_OK;
    const XFieldInfo* pInfo = pField->GetInfo();
    // Every index takes a byte, so a count whose indexes are at hand passes the limits of
    // ReadCount and of the descriptor. Elements of a required class are containers.
    if (n > atHand - used || !pInfo->pfnRequiredClass) return pField->Read(this, pObject);
    QimObjectArray* pTarget = pField->BeginReadReferences(pObject, n);
    if (!pTarget) return pField->Read(this, pObject);
    auto** const ppElements = static_cast<IXSerializable**>(pTarget->GetData());
    IXSerializable** const ppElementsEnd = ppElements + n;
    // The dynamic type of the last element found acceptable: an object of the same type is of
    // the same class, so most elements are accepted without being asked for their class.
    const void* pAccepted = nullptr;
    // In locals: the stores into the elements and their counts could otherwise be taken to
    // change them.
    const uint32_t objectCount = m_uNextIndex;
    IXSerializable** const ppTable = m_ppObjects;
    const bool handingOver = m_bHandingOver;
    const uint8_t* q = p + used;
    const uint8_t* const pEnd = p + atHand;
    for (IXSerializable** ppOut = ppElements; ppOut != ppElementsEnd; ++ppOut) {
        uint32_t index = 0;
        uint32_t length = DecodeAtHand(q, static_cast<uint32_t>(pEnd - q), &index);
        if (length == 0 || index >= objectCount)
            return RefuseReferenceArray(pField, pObject, pTarget, static_cast<uint32_t>(ppOut - ppElements));
        IXSerializable* pEntry = ppTable[index];
        IXSerializable* pElement = EntryObject(pEntry);
        if (pElement) {
            const void* pTable = nullptr;
            std::memcpy(&pTable, static_cast<const void*>(pElement), sizeof pTable);
            if (pTable != pAccepted) {
                if (!pField->Accepts(pElement))
                    return RefuseReferenceArray(pField, pObject, pTarget, static_cast<uint32_t>(ppOut - ppElements));
                pAccepted = pTable;
            }
            // Given the reader's reference, or counted without a call.
            if (handingOver && pEntry == pElement)
                ppTable[index] = reinterpret_cast<IXSerializable*>(reinterpret_cast<uintptr_t>(pElement) | 1);
            else
                XContainer::AddRefContainer(static_cast<XContainer*>(pElement));
        }
        *ppOut = pElement;
        q += length;
    }
    pTarget->TakeWritten(n);
    used = static_cast<uint32_t>(q - p);
    m_uCachePos += used;
    m_uBytesLeft -= used;
    return pField->EndRead(pObject, pTarget, S_OK);
}

HRESULT XBinaryObjectIn::RefuseReferenceArray(const XMFDescriptor* pField, XContainer* pObject,
                                              QimObjectArray* pTarget, uint32_t taken)
{
    pTarget->TakeWritten(taken);
    RetakeReferences();
    pField->EndRead(pObject, pTarget, E_FAIL);  // drops the references taken so far
    return pField->Read(this, pObject);
}

HRESULT XBinaryObjectIn::SetInputHook(IXObjectInputHook* pHook)
{
    m_pHook = pHook;
    return S_OK;
}

HRESULT XBinaryObjectIn::SetTypeResolver(IXTypeResolver* pResolver)
{
    m_pTypeResolver = pResolver;
    return S_OK;
}

uint32_t XBinaryObjectIn::GetVersion(const XBase::TypeInfo* pClass)
{
    if (!pClass) return 0;
    if (pClass == m_pVersionClass) return m_uVersion;
    uint32_t version = pClass->GetVersion();
    if (const GUID* pId = pClass->GetGuid())
        for (const XBinaryFormat::TypeRecord& record : m_typeRecords)
            if (QimGuidEqual(record.classId, *pId)) {
                version = record.uVersion;
                break;
            }
    m_pVersionClass = pClass;
    m_uVersion = version;
    return version;
}

HRESULT XBinaryObjectIn::ReadHeader()
{
    std::memset(&m_header, 0, sizeof m_header);
    HRESULT hr = ReadRaw(&m_header, sizeof m_header);
    if (QIM_FAILED(hr)) return hr;
    if (std::memcmp(m_header.acMagic, XBinaryFormat::kMagic, sizeof m_header.acMagic) != 0 ||
        m_header.uVersion > XBinaryFormat::kVersion)
        return Fail(E_FAIL);
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadTypeTable()
{
    int32_t bytes = QimArrayBytes(m_header.uTypeCount, sizeof(XBinaryFormat::TypeRecord));
    if (bytes < 0 || static_cast<uint32_t>(bytes) > m_uBytesLeft) return Fail(kStreamEndOfData);
    m_typeRecords.Clear();
    if (!m_typeRecords.Resize(m_header.uTypeCount, XBinaryFormat::TypeRecord{})) return Fail(E_FAIL);
    HRESULT hr = ReadRaw(m_typeRecords.begin(), static_cast<uint32_t>(bytes));
    if (QIM_FAILED(hr)) return hr;
    for (const XBinaryFormat::TypeRecord& record : m_typeRecords)
        if (std::memcmp(record.acTag, XBinaryFormat::kTypeTag, kChunkTagSize) != 0) return Fail(E_FAIL);
    return S_OK;
}

HRESULT XBinaryObjectIn::SkipGuidTable()
{
    if (m_header.uVersion < XBinaryFormat::kFirstVersionWithGuidChunk) return S_OK;
    XBinaryFormat::GuidChunkHeader chunk = {};
    HRESULT hr = ReadRaw(&chunk, sizeof chunk);
    if (QIM_FAILED(hr)) return hr;
    if (std::memcmp(chunk.acTag, XBinaryFormat::kGuidTag, kChunkTagSize) != 0) return Fail(E_FAIL);
    int32_t bytes = QimArrayBytes(chunk.uCount, sizeof(GUID));
    if (bytes < 0) return Fail(kStreamEndOfData);
    return Skip(static_cast<uint32_t>(bytes));
}

HRESULT XBinaryObjectIn::SkipSchemaTable()
{
    XBinaryFormat::SchemaChunkHeader chunk = {};
    HRESULT hr = ReadRaw(&chunk, sizeof chunk);
    if (QIM_FAILED(hr)) return hr;
    if (std::memcmp(chunk.acTag, XBinaryFormat::kSchemaTag, kChunkTagSize) != 0) return Fail(E_FAIL);
    return Skip(chunk.uByteSize);
}

HRESULT XBinaryObjectIn::ReadStringTable()
{
    XBinaryFormat::StringChunkHeader chunk = {};
    HRESULT hr = ReadRaw(&chunk, sizeof chunk);
    if (QIM_FAILED(hr)) return hr;
    if (std::memcmp(chunk.acTag, XBinaryFormat::kStringTag, kChunkTagSize) != 0) return Fail(E_FAIL);
    int32_t offsetBytes = QimArrayBytes(chunk.uCount, sizeof(uint32_t));
    if (offsetBytes < 0 || static_cast<uint64_t>(offsetBytes) + chunk.uDataSize > m_uBytesLeft)
        return Fail(kStreamEndOfData);
    XDynArray<uint32_t> offsets;
    XDynArray<char> data;
    if (!offsets.Resize(chunk.uCount, 0) || !data.Resize(chunk.uDataSize, 0)) return Fail(E_FAIL);
    hr = ReadRaw(offsets.begin(), static_cast<uint32_t>(offsetBytes));
    if (QIM_SUCCEEDED(hr)) hr = ReadRaw(data.begin(), chunk.uDataSize);
    if (QIM_FAILED(hr)) return hr;
    return BuildStringTable(data.begin(), chunk.uDataSize, offsets.begin(), chunk.uCount);
}

HRESULT XBinaryObjectIn::BuildStringTable(const char* pData, uint32_t dataSize, const uint32_t* pOffsets,
                                          uint32_t count)
{
    FreeStrings();
    if (count == 0 || dataSize == 0 || pData[dataSize - 1] != 0) return Fail(E_FAIL);
    // Texts may neither overlap nor be shared by two indexes, so that the strings together
    // hold no more bytes than the data block: one bit per byte of the block marks the offsets
    // taken, without sorting them.
    constexpr uint32_t kWordBits = 64;
    XDynArray<uint64_t> taken;
    if (!taken.Resize(dataSize / kWordBits + 1, 0)) return Fail(E_FAIL);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = pOffsets[i];
        if (offset >= dataSize || (offset > 0 && pData[offset - 1] != 0)) return Fail(E_FAIL);
        uint64_t& word = taken[offset / kWordBits];
        uint64_t bit = uint64_t{1} << (offset % kWordBits);
        if (word & bit) return Fail(E_FAIL);
        word |= bit;
    }
    if (pData[pOffsets[0]] != 0) return Fail(E_FAIL);

    int32_t bytes = QimArrayBytes(count, sizeof(XString));
    m_pStrings = static_cast<XString*>(bytes < 0 ? nullptr : QimNew(bytes));
    if (!m_pStrings) return Fail(E_FAIL);
    for (uint32_t i = 0; i < count; ++i) new (&m_pStrings[i]) XString();
    m_uStringCount = count;
    for (uint32_t i = 0; i < count; ++i)
        if (!m_pStrings[i].Assign(pData + pOffsets[i])) return Fail(E_FAIL);
    return S_OK;
}

void XBinaryObjectIn::FreeStrings()
{
    for (uint32_t i = 0; i < m_uStringCount; ++i) m_pStrings[i].~XString();
    QimFree(m_pStrings);
    m_pStrings = nullptr;
    m_uStringCount = 0;
}

HRESULT XBinaryObjectIn::CheckTables()
{
    uint64_t total = 0;
    for (const XBinaryFormat::TypeRecord& record : m_typeRecords) total += record.uInstanceCount;
    uint32_t count = m_header.uObjectCount;
    if (total != count) return Fail(E_FAIL);
    if (count == 0) return m_header.uRootIndex == 0 ? S_OK : Fail(E_FAIL);
    if (m_header.uRootIndex == 0 || m_header.uRootIndex > count) return Fail(E_FAIL);
    if (static_cast<uint64_t>(count) * kMinObjectBytes > m_uBytesLeft) return Fail(kStreamEndOfData);
    return S_OK;
}

// Inline: once per object of the file.
inline HRESULT XBinaryObjectIn::AdoptObject(IUnknown* pNew, QimClass* pClass, KnownType* pKnown)
{
    const void* pTable = nullptr;
    std::memcpy(&pTable, static_cast<const void*>(pNew), sizeof pTable);
    IXSerializable* pObject = nullptr;
    if (pKnown->pTable && pTable == pKnown->pTable) {
        pObject = reinterpret_cast<IXSerializable*>(reinterpret_cast<char*>(pNew) + pKnown->partOffset);
        if (pKnown->bContainer)
            XContainer::AddRefContainer(static_cast<XContainer*>(pObject));
        else
            pObject->AddRef();
        m_ppObjects[m_uNextIndex++] = pObject;
        return S_OK;
    }
    if (QIM_FAILED(pNew->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&pObject)))) {
        pNew->AddRef();
        pNew->Release();
        return Fail(E_FAIL);
    }
    m_ppObjects[m_uNextIndex++] = pObject;  // the reference QueryInterface added
    if (pObject->GetClass() != pClass) return Fail(E_FAIL);
    pKnown->pTable = pTable;
    pKnown->partOffset = reinterpret_cast<char*>(pObject) - reinterpret_cast<char*>(pNew);
    pKnown->bContainer = XContainerClass::IsContainerClass(pClass);
    return S_OK;
}

HRESULT XBinaryObjectIn::CreateObjects()
{
    uint32_t count = m_header.uObjectCount;
    int32_t bytes = QimArrayBytes(static_cast<uint64_t>(count) + 1, sizeof(IXSerializable*));
    m_ppObjects = static_cast<IXSerializable**>(bytes < 0 ? nullptr : QimNew(bytes));
    if (!m_ppObjects) return Fail(E_FAIL);
    m_ppObjects[0] = nullptr;
    m_uNextIndex = 1;
    m_pVersionClass = nullptr;  // the type table is final now
    m_classSteps.Clear();
    m_fieldSteps.Clear();
    m_pStepsTable = nullptr;
    Qimmo* pRoot = Qimmo::GetInstance();
    for (const XBinaryFormat::TypeRecord& record : m_typeRecords) {
        if (record.uInstanceCount == 0) continue;
        // Only containers (render-state attributes among them) and graph sets make up object
        // files: a stream, a service or a reader named in a file is refused before anything of
        // it is made.
        QimClass* pClass = pRoot->FindClass(record.classId);
        if (!pClass || !pClass->IsFileClass()) return Fail(E_FAIL);
        // Objects of one dynamic type (the same table of virtual functions at their identity)
        // hold their serialisable part at the same distance from it and report the same class:
        // the first object's answers serve the others without a search of the interface map.
        KnownType known = {};
        uint32_t made = 0;
        while (made < record.uInstanceCount) {
            // After the first object, whose creation initialises the class, a class that can
            // make its objects several at once makes the others so.
            QimBatchFactory pfnBatch = made > 0 ? pClass->GetBatchFactory() : nullptr;
            if (!pfnBatch) {
                IUnknown* pNew = pClass->CreateInstance();
                if (!pNew) return Fail(E_FAIL);
                HRESULT hr = AdoptObject(pNew, pClass, &known);
                if (QIM_FAILED(hr)) return hr;
                ++made;
                continue;
            }
            IUnknown* apNew[64];
            uint32_t wanted = std::min<uint32_t>(record.uInstanceCount - made, std::size(apNew));
            uint32_t got = pfnBatch(apNew, wanted);
            for (uint32_t i = 0; i < got; ++i) {
                HRESULT hr = AdoptObject(apNew[i], pClass, &known);
                if (QIM_FAILED(hr)) {
                    for (uint32_t j = i + 1; j < got; ++j) {  // made but not taken
                        apNew[j]->AddRef();
                        apNew[j]->Release();
                    }
                    return hr;
                }
            }
            if (got < wanted) return Fail(E_FAIL);
            made += got;
        }
    }
    return S_OK;
}

HRESULT XBinaryObjectIn::ReadGraph(IXSerializable** ppRoot)
{
    if (!ppRoot) return E_POINTER;
    *ppRoot = nullptr;
    HRESULT hr = StartRead();
    if (QIM_FAILED(hr)) return hr;
    m_uState = kStateReadingObjects;
    hr = ReadHeader();
    if (QIM_SUCCEEDED(hr)) hr = ReadTypeTable();
    if (QIM_SUCCEEDED(hr)) hr = SkipGuidTable();
    if (QIM_SUCCEEDED(hr)) hr = SkipSchemaTable();
    if (QIM_SUCCEEDED(hr)) hr = ReadStringTable();
    if (QIM_SUCCEEDED(hr)) ReadExtension();
    if (QIM_SUCCEEDED(hr)) hr = CheckTables();
    if (QIM_SUCCEEDED(hr) && m_header.uObjectCount > 0) {
        hr = CreateObjects();
        if (QIM_SUCCEEDED(hr)) {
            *ppRoot = m_ppObjects[m_header.uRootIndex];
            (*ppRoot)->AddRef();
        }
        if (QIM_SUCCEEDED(hr)) {
            m_bHandingOver = true;
            hr = ReadAllObjects();
        }
    }
    if (QIM_SUCCEEDED(hr)) {
        m_uState = kStateRunningCallbacks;
        if (m_postLoad.GetCount() > 0) RetakeReferences();
        RunPostLoadCallbacks();
    } else {
        RetakeReferences();
        Fail(hr);
        m_postLoad.Clear();
        if (IXSerializable* pRootObject = *ppRoot) {
            *ppRoot = nullptr;
            pRootObject->Release();
        }
    }
    ReleaseObjects(QIM_FAILED(hr));
    ReturnCachedBytes();
    m_uState = kStateIdle;
    return QIM_FAILED(hr) ? hr : S_OK;
}

HRESULT XBinaryObjectIn::ReadAllObjects()
{
    // The objects of a class lie together, in the type table's order, all made.
    uint32_t k = 1;
    for (const XBinaryFormat::TypeRecord& record : m_typeRecords) {
        if (record.uInstanceCount == 0) continue;
        uint32_t end = k + record.uInstanceCount;
        QimClass* pClass = EntryObject(m_ppObjects[k])->GetClass();
        bool asContainer =
            XContainerClass::IsContainerClass(pClass) && static_cast<XContainerClass*>(pClass)->ReadsAsContainer();
        if (!asContainer) RetakeReferences();  // the class's own code reads its objects
        for (; k < end; ++k) {
            IXSerializable* pObject = EntryObject(m_ppObjects[k]);
            HRESULT hr = asContainer ? DecodeContainer(static_cast<XContainer*>(pObject))
                                     : pObject->Read(this);
            if (QIM_FAILED(m_hrError)) hr = m_hrError;
            if (QIM_FAILED(hr)) return hr;
            if (m_pHook) {
                RetakeReferences();
                m_pHook->HandleObjectReadEvent(k, pObject);
            }
        }
    }
    return S_OK;
}

void XBinaryObjectIn::RunPostLoadCallbacks()
{
    std::stable_sort(m_postLoad.begin(), m_postLoad.end(),
                     [](const PostLoadEntry& a, const PostLoadEntry& b) { return a.priority > b.priority; });
    uint32_t count = m_postLoad.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        PostLoadEntry entry = m_postLoad[i];
        entry.pfnCallback(entry.pContext, this);
    }
    m_postLoad.Clear();
}

void XBinaryObjectIn::ReleaseReferences(IXSerializable* const* ppObjects, uint32_t count)
{
    QimPtr<XBinaryObjectIn> reader = QimNewObject<XBinaryObjectIn>();
    if (!reader) return;
    reader->m_uState = kStateReleasing;
    for (uint32_t k = 0; k < count; ++k)
        if (ppObjects[k]) ppObjects[k]->Read(reader);
    reader->m_uState = kStateIdle;
}

void XBinaryObjectIn::RetakeReferences()
{
    if (!m_bHandingOver) return;
    m_bHandingOver = false;
    // Only the arrays of container references take the reader's reference.
    for (uint32_t k = 1; k < m_uNextIndex; ++k)
        if (IsHandedOver(m_ppObjects[k])) {
            m_ppObjects[k] = EntryObject(m_ppObjects[k]);
            XContainer::AddRefContainer(static_cast<XContainer*>(m_ppObjects[k]));
        }
}

void XBinaryObjectIn::ReleaseObjects(bool failed)
{
    if (!m_ppObjects) return;
    if (failed) {
        RetakeReferences();
        m_uState = kStateReleasing;
        for (uint32_t k = 1; k < m_uNextIndex; ++k) m_ppObjects[k]->Read(this);
    }
    // The objects of a class lie together, in the type table's order; the reader's own
    // references to containers are dropped without a call while others hold them. Those it
    // handed over are not its own any more, and are not looked at: letting go of an object
    // before them may have ended them.
    uint32_t k = 1;
    for (const XBinaryFormat::TypeRecord& record : m_typeRecords) {
        uint32_t end = k + std::min(record.uInstanceCount, m_uNextIndex - k);
        enum { kUnknown, kContainers, kOthers } kind = kUnknown;
        for (; k < end; ++k) {
            if (IsHandedOver(m_ppObjects[k])) continue;
            if (kind == kUnknown)
                kind = XContainerClass::IsContainerClass(m_ppObjects[k]->GetClass()) ? kContainers : kOthers;
            if (kind == kContainers)
                XContainer::ReleaseContainer(static_cast<XContainer*>(m_ppObjects[k]));
            else
                m_ppObjects[k]->Release();
        }
    }
    for (; k < m_uNextIndex; ++k)
        if (!IsHandedOver(m_ppObjects[k])) m_ppObjects[k]->Release();
    QimFree(m_ppObjects);
    m_ppObjects = nullptr;
    m_uNextIndex = 0;
    m_bHandingOver = false;
}
