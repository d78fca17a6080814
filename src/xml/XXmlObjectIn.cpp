/*
 * Turns expat's events into objects with a state machine whose state says where in the document
 * the parser stands. ReadObject on an idle reader leads to Parse, which feeds the stream to the
 * handlers twice: the first pass fills m_objects and m_ids, the second gathers one object's field
 * elements and calls its Read. That call comes back into the Read methods here, which find their
 * text through FindValue or FirstField and mark it used through ConsumeField. Failures in the
 * handlers go through Fail, which keeps the first message and stops the parser; ReadDocument then
 * either runs the post-load callbacks or undoes the load.
 */
#include "src/xml/XXmlObjectIn.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

#include "src/core/serial/XContainerClass.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/storage/XFile.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XString.h"
#include "src/xml/Base64.h"
#include "src/xml/XmlNumberText.h"

QIM_DEFINE_GUID(CLSID_XXmlObjectIn, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x02, 0x03);

QIM_BEGIN_INTERFACE_MAP(XXmlObjectIn)
QIM_INTERFACE_ENTRY(IID_IXObjectInputStream, IXObjectInputStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XXmlObjectIn, XXmlObjectIn, &CLSID_XXmlObjectIn, kClassKindPlain, nullptr)

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Expat's list alternates names and values and ends with a null, hence the step of two.
const char* FindAttribute(const char** ppAttributes, const char* pName)
{
    for (const char** a = ppAttributes; a && a[0]; a += 2)
        if (std::strcmp(a[0], pName) == 0) return a[1];
    return nullptr;
}

}  // namespace

// Takes the resolver from the Qimmo instance when there is one. Without it, and without a later
// SetTypeResolver, the first pass finds no class and refuses the document at its first object.
XXmlObjectIn::XXmlObjectIn()
{
    if (Qimmo::Exists())
        Qimmo::GetInstance()->QueryInterface(IID_IXTypeResolver, reinterpret_cast<void**>(m_pTypeResolver.Receive()));
}

XXmlObjectIn::~XXmlObjectIn()
{
    if (m_parser) XML_ParserFree(m_parser);
    ReleaseObjects(false);
}

HRESULT XXmlObjectIn::SetStream(IXStream* pStream)
{
    m_pStream = pStream;
    m_bMissingValue = 0;
    return S_OK;
}

HRESULT XXmlObjectIn::SetInputHook(IXObjectInputHook* pHook)
{
    // The hook is held as a plain pointer without a count, so it must outlive the read.
    m_pHook = pHook;
    return S_OK;
}

HRESULT XXmlObjectIn::SetTypeResolver(IXTypeResolver* pResolver)
{
    m_pTypeResolver = pResolver;
    return S_OK;
}

uint32_t XXmlObjectIn::GetVersion(const XBase::TypeInfo* pClass) { return pClass ? pClass->GetVersion() : 0; }

// Meant to be called while objects read themselves: the queue runs only after the last object has
// been read. The context is kept as a bare pointer and must still be valid then.
HRESULT XXmlObjectIn::AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t priority)
{
    if (!pfnCallback) return E_POINTER;
    return m_postLoad.PushBack(PostLoadEntry{pContext, pfnCallback, priority}) ? S_OK : E_FAIL;
}

// The document

HRESULT XXmlObjectIn::ReadObject(IXSerializable** ppObject, const char* pName)
{
    if (!ppObject) return E_POINTER;
    // The state decides which of two jobs the call does: an idle reader loads the document, and a
    // call made from inside an object's Read resolves one reference.
    if (m_uState == kStateIdle) return ReadDocument(ppObject);
    if (m_uState == kStateError) return S_OK;
    if (m_uState != kStateInObject || m_bFirstPass) {
        SetError();
        return S_OK;
    }
    IXSerializable* target = nullptr;
    if (!m_bReleasing) {
        FieldRecord* field = FirstField(pName);
        if (!field) {
            if (m_pHook) m_pHook->HandleMissingFieldEvent(m_pCurrentObject, pName);
            return S_OK;
        }
        // Consuming the element moves the name's queue on, so ReadObjects gets the next element of
        // the same name with each call.
        ConsumeField(field);
        auto href = std::find_if(field->attributes.begin(), field->attributes.end(),
                                 [](const Attribute& a) { return a.name == "href"; });
        if (href == field->attributes.end()) return E_FAIL;
        auto it = m_ids.find(href->value);
        if (it == m_ids.end()) return E_FAIL;  // names no object of the document
        target = m_objects[it->second];
    }
    // The new reference is counted before the old one is dropped, so a pointer that already holds
    // this object never brings its count to zero in between.
    if (target) target->AddRef();
    if (*ppObject) (*ppObject)->Release();
    *ppObject = target;
    return S_OK;
}

HRESULT XXmlObjectIn::ReadObjects(IXSerializable** ppObjects, uint32_t count, const char* pName)
{
    return ReadEach(ppObjects, count, [&](IXSerializable** pp) { return ReadObject(pp, pName); });
}

HRESULT XXmlObjectIn::ReadDocument(IXSerializable** ppObject)
{
    if (!m_pStream) return E_FAIL;
    // Index 0 is the null reference, and both of its names are entered like any identifier, so
    // ReadObject needs no special case for null. Real objects start at index 1.
    m_objects.assign(1, nullptr);
    m_ids = {{"obj-0", 0}, {"Null", 0}};
    HRESULT hr = Parse();
    if (QIM_SUCCEEDED(hr)) {
        RunPostLoadCallbacks();
        // A document without objects still succeeds and leaves the caller's pointer as it was.
        if (m_objects.size() > 1) {
            m_objects[1]->AddRef();
            if (*ppObject) (*ppObject)->Release();
            *ppObject = m_objects[1];
        }
    }
    // The queue is emptied whether or not it ran, so a failed load runs no callback.
    m_postLoad.Clear();
    // Drops the counts held by m_objects. The first object lives on through the count taken for
    // the caller; the others live on only where something else counts them.
    ReleaseObjects(QIM_FAILED(hr));
    return hr;
}

HRESULT XXmlObjectIn::StartParser()
{
    // An expat parser serves one document, so the second pass frees the first pass's parser and
    // starts a new one with the state back at the root.
    if (m_parser) XML_ParserFree(m_parser);
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser) return E_FAIL;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &OnStartElement, &OnEndElement);
    XML_SetCharacterDataHandler(m_parser, &OnCharacters);
    XML_SetCdataSectionHandler(m_parser, &OnCdataStart, &OnCdataEnd);
    XML_SetStartDoctypeDeclHandler(m_parser, &OnDoctype);
    m_uState = kStateExpectingRoot;
    m_bInCdata = 0;
    return S_OK;
}

HRESULT XXmlObjectIn::Parse()
{
    m_hrStop = StartParser();
    m_bFirstPass = 1;
    m_uDocumentBytes = 0;
    // Each turn reads up to 16384 bytes straight into expat's own buffer. If the stream gives full
    // reads, a document of 40000 bytes arrives as 16384, 16384 and 7232 bytes. The end may come
    // with the last bytes or as an empty read after them; either way the parser is told that this
    // piece is final.
    while (QIM_SUCCEEDED(m_hrStop)) {
        void* buffer = XML_GetBuffer(m_parser, kParseBufferSize);
        if (!buffer) {
            m_hrStop = E_FAIL;
            break;
        }
        uint32_t got = 0;
        HRESULT hr = m_pStream->Read(buffer, kParseBufferSize, &got);
        if (QIM_FAILED(hr) && hr != kStreamEndOfData) {
            m_hrStop = hr;
            break;
        }
        bool end = hr == kStreamEndOfData || got == 0;
        // Counted in the first pass only, so the total is complete before any object reads itself
        // and the second pass does not double it.
        if (m_bFirstPass) m_uDocumentBytes += got;
        // The state is tested as well as expat's result, because a handler may have entered the
        // error state. A handler's message is already in m_error and takes precedence over expat's
        // own text.
        if (XML_ParseBuffer(m_parser, static_cast<int>(got), end) != XML_STATUS_OK || m_uState == kStateError) {
            if (m_error.empty()) Fail(XML_ErrorString(XML_GetErrorCode(m_parser)));
            if (QIM_SUCCEEDED(m_hrStop)) m_hrStop = E_FAIL;
            break;
        }
        if (!end) continue;
        if (m_uState != kStateDone) {
            m_hrStop = E_FAIL;  // the document ended inside itself
            if (m_error.empty()) m_error = "the document ends early";
        }
        if (QIM_FAILED(m_hrStop) || !m_bFirstPass) break;
        // Second pass: the objects exist, now they read their fields.
        m_bFirstPass = 0;
        // The second pass needs the same bytes again, so the stream must be able to seek back to
        // its start.
        hr = m_pStream->Seek(0, kSeekSet, nullptr);
        m_hrStop = QIM_FAILED(hr) ? hr : StartParser();
    }
    if (m_parser) XML_ParserFree(m_parser);
    m_parser = nullptr;
    // A stream failure ends the loop without passing through Fail, so the error state is set here
    // for all failures alike.
    if (QIM_FAILED(m_hrStop)) m_uState = kStateError;
    return m_hrStop;
}

void XXmlObjectIn::Fail(const std::string& what)
{
    if (m_error.empty()) {
        m_error = what;
        // Expat counts columns from 0 and lines from 1, so only the column is raised by one.
        if (m_parser)
            m_error = "line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + ", column " +
                      std::to_string(XML_GetCurrentColumnNumber(m_parser) + 1) + ": " + what;
    }
    SetError();
}

void XXmlObjectIn::Misplaced(const char* pName) { Fail(std::string("element ") + pName + " is out of place"); }

HRESULT XXmlObjectIn::BadValue(const char* pName, const char* pWhat)
{
    // The object's read fails with it; the object's end reports the position.
    if (m_badValue.empty()) m_badValue = std::string("field ") + (pName ? pName : "") + " " + pWhat;
    return E_FAIL;
}

void XXmlObjectIn::SetError()
{
    // Expat can still deliver an event after it is stopped, such as the end of an empty element.
    // The error state makes StartElement and EndElement ignore it.
    m_uState = kStateError;
    if (m_parser) XML_StopParser(m_parser, XML_FALSE);
}

void XXmlObjectIn::RunPostLoadCallbacks()
{
    // Higher priorities run first and equal ones keep the order in which they were queued: A with
    // 0, B with 5 and C with 0 run as B, A, C.
    std::stable_sort(m_postLoad.begin(), m_postLoad.end(),
                     [](const PostLoadEntry& a, const PostLoadEntry& b) { return a.priority > b.priority; });
    // The count is read again on each turn, so a callback queued by another callback also runs,
    // after the sorted ones and whatever its priority.
    for (uint32_t i = 0; i < m_postLoad.GetCount(); ++i) m_postLoad[i].pfnCallback(m_postLoad[i].pContext, this);
}

void XXmlObjectIn::ForgetFields()
{
    // The next object mostly has the same fields: the records keep their room and their name's
    // entry, and the map keeps its (emptied) entries, so that nothing is rebuilt per object;
    // unless a document with many fields or names would make the keeping itself the cost.
    constexpr size_t kKeptNames = 256;
    constexpr size_t kKeptRecords = 256;
    m_fields.Clear();
    m_attributes.Clear();
    m_uNextField = 0;
    if (m_fields.items.size() > kKeptRecords) m_fields.items.resize(kKeptRecords);
    if (m_attributes.items.size() > kKeptRecords) m_attributes.items.resize(kKeptRecords);
    if (m_fieldsByName.size() > kKeptNames) {
        m_fieldsByName.clear();
        // Clearing the map destroys the queues that the kept records point to. A null pointer
        // makes StartElement look the name up again instead of using the old address.
        for (FieldRecord& kept : m_fields.items) kept.pQueue = nullptr;
        return;
    }
    // The entries are emptied but not erased, since kept records still point to them.
    for (auto& entry : m_fieldsByName) {
        entry.second.items.clear();
        entry.second.head = 0;
    }
}

void XXmlObjectIn::ReleaseObjects(bool failed)
{
    ForgetFields();
    m_pValueElement = nullptr;
    m_pCurrentObject = nullptr;
    if (failed) {
        // Each object reads itself once more with every reference null, so that the objects
        // let go of each other (cycles included) before they are released.
        m_bReleasing = 1;
        // The reads below find nothing, and without a hook none of that is reported as missing
        // fields.
        m_pHook = nullptr;
        uint32_t state = m_uState;
        // ReadObject hands out references only in this state and outside the first pass. Both are
        // therefore set for the reads below, and the real state is put back afterwards.
        m_uState = kStateInObject;
        m_bFirstPass = 0;
        for (size_t k = 1; k < m_objects.size(); ++k) m_objects[k]->Read(this);
        m_uState = state;
        m_bReleasing = 0;
    }
    // Starts at 1 because element 0 is the null reference.
    for (size_t k = 1; k < m_objects.size(); ++k) m_objects[k]->Release();
    m_objects.clear();
}

// Parser events

void XXmlObjectIn::OnStartElement(void* pUser, const char* pName, const char** ppAttributes)
{
    static_cast<XXmlObjectIn*>(pUser)->StartElement(pName, ppAttributes);
}

void XXmlObjectIn::OnEndElement(void* pUser, const char* pName) { static_cast<XXmlObjectIn*>(pUser)->EndElement(pName); }

// Expat calls this at the start of the declaration, before the entity definitions inside it, so
// the parse stops before any of them takes effect.
void XXmlObjectIn::OnDoctype(void* pUser, const char*, const char*, const char*, int)
{
    static_cast<XXmlObjectIn*>(pUser)->Fail("a document type is not allowed");
}

// Each state accepts only the elements that may stand at that place and moves one level down;
// EndElement moves back up. After an error neither changes anything.
void XXmlObjectIn::StartElement(const char* pName, const char** ppAttributes)
{
    auto is = [&](const char* p) { return std::strcmp(pName, p) == 0; };
    switch (m_uState) {
    case kStateExpectingRoot:
        if (is("qimArchive")) m_uState = kStateInRoot;
        else Misplaced(pName);
        break;
    case kStateInRoot:
        if (is("qimArchiveHeader")) m_uState = kStateInHeader;
        else if (is("qimObjects")) m_uState = kStateInObjects;
        else Misplaced(pName);
        break;
    case kStateInHeader:
        if (is("unit")) m_uState = kStateInUnit;
        else Misplaced(pName);
        break;
    case kStateInUnit:
        // A class entry has no state of its own and nothing is taken from it. Its end tag is not
        // "unit", so EndElement passes over it.
        if (!is("class")) Misplaced(pName);
        break;
    case kStateInObjects:
        StartObject(pName, ppAttributes);
        break;
    case kStateInObject:
        // The first pass checks only that the element stands in its place; its name, attributes
        // and text are kept in the second.
        if (!m_bFirstPass) {
            // The queues hold indices and not pointers, because a further Add may grow the vector
            // and move the records.
            auto index = static_cast<uint32_t>(m_fields.Size());
            FieldRecord& field = m_fields.Add();
            // A kept record that had this name already knows its entry in the map. (Names are
            // C strings from the parser, so they compare as such, in one pass.)
            if (!field.pQueue || std::strcmp(field.name.c_str(), pName) != 0) {
                field.name.assign(pName);
                // The address stays good while other names are added: an unordered_map keeps its
                // elements in place when it rehashes.
                field.pQueue = &m_fieldsByName[field.name];
            }
            field.text.clear();
            field.attributes.Clear();
            field.block = field.decoded = field.consumed = false;
            for (const char** a = ppAttributes; a[0]; a += 2) AddAttribute(field.attributes, a[0], a[1]);
            field.pQueue->items.push_back(index);
        }
        m_uState = kStateInField;
        break;
    case kStateInField:
        Misplaced(pName);  // fields hold text only
        break;
    default:
        break;
    }
}

void XXmlObjectIn::EndElement(const char* pName)
{
    auto is = [&](const char* p) { return std::strcmp(pName, p) == 0; };
    switch (m_uState) {
    case kStateExpectingRoot:
    case kStateInRoot:
        if (is("qimArchive")) m_uState = kStateDone;
        break;
    case kStateInHeader:
        if (is("qimArchiveHeader")) m_uState = kStateInRoot;
        break;
    case kStateInUnit:
        if (is("unit")) m_uState = kStateInHeader;
        break;
    case kStateInObjects:
        if (is("qimObjects")) m_uState = kStateInRoot;
        break;
    case kStateInObject:
        if (m_className != pName) {
            Misplaced(pName);
            break;
        }
        EndObject();  // the object reads itself while the state is still "in object"
        if (m_uState != kStateError) m_uState = kStateInObjects;
        break;
    case kStateInField:
        m_uState = kStateInObject;
        break;
    default:
        break;
    }
}

void XXmlObjectIn::StartObject(const char* pName, const char** ppAttributes)
{
    ForgetFields();
    // Copied because expat's strings last only for the duration of the handler, while the object
    // reads its attributes at its end tag.
    for (const char** a = ppAttributes; a[0]; a += 2) AddAttribute(m_attributes, a[0], a[1]);
    m_className = pName;
    m_uState = kStateInObject;
    m_pCurrentObject = nullptr;
    if (m_bFirstPass) {
        // Only containers make up object files: a stream, a service or a reader named in a
        // document is refused before anything of it is made.
        QimClass* cls = m_pTypeResolver ? m_pTypeResolver->FindClassByName(pName) : nullptr;
        if (!cls) return Fail("unknown class " + m_className);
        if (!cls || !cls->IsFileClass()) return Fail("class " + m_className + " is not a data class");
        IUnknown* instance = cls->CreateInstance();
        if (!instance) return Fail("class " + m_className + " cannot be made");
        // This count covers the interface query. Afterwards m_pCurrentObject holds the reader's
        // count, or nothing if the class lacks the interface.
        instance->AddRef();
        instance->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(m_pCurrentObject.Receive()));
        instance->Release();
        // The class is checked on the object itself, so one that reports a class other than the
        // one named is refused.
        if (!m_pCurrentObject || m_pCurrentObject->GetClass() != cls) {
            m_pCurrentObject = nullptr;
            Fail("class " + m_className + " cannot be made");
        }
        return;
    }
    // The second pass makes nothing: it finds the object that the first pass filed under this
    // identifier.
    const char* id = FindAttribute(ppAttributes, "id");
    auto it = m_ids.find(std::string_view(id ? id : ""));
    if (it != m_ids.end() && it->second < m_objects.size()) {
        m_pCurrentObject = m_objects[it->second];
        m_uCurrentIndex = it->second;
    }
}

void XXmlObjectIn::EndObject()
{
    QimPtr<IXSerializable> object = std::move(m_pCurrentObject);
    m_pCurrentObject = nullptr;
    // The first pass only files the object. Its index is the array's size before it is added, so
    // the first object gets 1 and the second 2. On a duplicate identifier the local pointer
    // releases the new object, which is not yet in the array.
    if (m_bFirstPass) {
        auto id = std::find_if(m_attributes.begin(), m_attributes.end(), [](const Attribute& a) { return a.name == "id"; });
        // Each identifier names one object; "Null" and "obj-0" are the null reference.
        if (!m_ids.emplace(id == m_attributes.end() ? std::string() : id->value, m_objects.size()).second)
            return Fail("identifier " + (id == m_attributes.end() ? std::string() : id->value) + " is used twice");
        // Detach hands the count over to the array; ReleaseObjects gives it back.
        m_objects.push_back(object.Detach());
        return;
    }
    if (!object) return;
    // Set again for the time of the read, so that the hook learns which object lacks a field.
    m_pCurrentObject = object;
    m_badValue.clear();
    HRESULT hr = object->Read(this);
    m_pCurrentObject = nullptr;
    // An object that began a value and returned without ending it must not leave that value open
    // for the next object.
    m_pValueElement = nullptr;
    m_bMissingValue = 0;
    if (QIM_FAILED(hr)) {
        Fail(m_badValue.empty() ? m_className + " cannot be read" : m_className + ": " + m_badValue);
        return;
    }
    if (!m_pHook) return;
    // Reached only after a successful read, when whatever is still unconsumed was not asked for by
    // the object.
    for (const FieldRecord& f : m_fields)
        if (!f.consumed) m_pHook->HandleUnknownFieldEvent(object, f.name.c_str());
    for (const Attribute& a : m_attributes)
        if (!a.consumed) m_pHook->HandleUnknownFieldEvent(object, a.name.c_str());
    m_pHook->HandleObjectReadEvent(m_uCurrentIndex, object);
}

// Expat may deliver one text in several pieces, so each piece is appended. Text after a decoded
// block is dropped, so the indentation before the end tag does not add to the bytes.
void XXmlObjectIn::OnCharacters(void* pUser, const char* pText, int length)
{
    auto* self = static_cast<XXmlObjectIn*>(pUser);
    if (self->m_bFirstPass || self->m_uState != kStateInField || self->m_fields.Empty()) return;
    FieldRecord& field = self->m_fields.Back();
    if (field.decoded) return;
    if (!self->m_bInCdata) {
        field.text.append(pText, static_cast<size_t>(length));
        return;
    }
    // A byte block's lines: the line breaks (and any indentation) are not part of the text.
    for (int i = 0; i < length; ++i)
        if (!IsSpace(pText[i])) field.text += pText[i];
}

void XXmlObjectIn::OnCdataStart(void* pUser)
{
    auto* self = static_cast<XXmlObjectIn*>(pUser);
    self->m_bInCdata = 1;
    if (self->m_bFirstPass || self->m_uState != kStateInField || self->m_fields.Empty()) return;
    FieldRecord& field = self->m_fields.Back();
    // The indentation before the block must go, or it would be decoded as part of the 8-character
    // length prefix.
    if (std::all_of(field.text.begin(), field.text.end(), IsSpace)) field.text.clear();
    field.block = true;
}

void XXmlObjectIn::OnCdataEnd(void* pUser)
{
    auto* self = static_cast<XXmlObjectIn*>(pUser);
    self->m_bInCdata = 0;
    if (self->m_bFirstPass || self->m_uState != kStateInField || self->m_fields.Empty()) return;
    FieldRecord& field = self->m_fields.Back();
    if (field.decoded) return self->Fail("field " + field.name + " holds two byte blocks");
    XDynArray<uint8_t> bytes;
    const auto* text = reinterpret_cast<const uint8_t*>(field.text.data());
    // The three bytes 1, 2, 3 arrive as "AwAAAA==" for the length and "AQID" for the content.
    // These 12 characters become 3 bytes, which replace the text, so ReadCount and ReadBytes then
    // work on the decoded size.
    if (QIM_FAILED(Base64DecodeBlock(text, static_cast<uint32_t>(field.text.size()), &bytes)))
        return self->Fail("field " + field.name + " holds a byte block shorter than its length says");
    field.text.assign(bytes.begin(), bytes.end());
    field.decoded = true;
}

// Field lookup

void XXmlObjectIn::AddAttribute(ReusedList<Attribute>& list, const char* pName, const char* pValue)
{
    // Add may return a used record, so all three members are set. Assigning to the strings reuses
    // their room.
    Attribute& attribute = list.Add();
    attribute.name.assign(pName);
    attribute.value.assign(pValue);
    attribute.consumed = false;
}

XXmlObjectIn::FieldRecord* XXmlObjectIn::FirstField(const char* pName)
{
    if (!pName) return nullptr;
    // The record after the last one consumed, when it is the first of its name still unread.
    if (m_uNextField < m_fields.Size()) {
        FieldRecord& next = m_fields[m_uNextField];
        const NameQueue& order = *next.pQueue;
        // Being next in the document is not enough: an earlier element of the same name may still
        // be unread. With elements A, B, A, reading B first leaves the second A next, but A's
        // queue still begins with index 0, so the map lookup below returns the first A.
        if (order.GetCount() && order.items[order.head] == m_uNextField && std::strcmp(next.name.c_str(), pName) == 0) return &next;
    }
    auto it = m_fieldsByName.find(std::string_view(pName));
    if (it == m_fieldsByName.end() || it->second.GetCount() == 0) return nullptr;
    return &m_fields[it->second.items[it->second.head]];
}

void XXmlObjectIn::ConsumeField(FieldRecord* pField)
{
    pField->consumed = true;
    NameQueue& order = *pField->pQueue;
    auto index = static_cast<uint32_t>(pField - m_fields.begin());
    m_uNextField = index + 1;
    // The usual case is the head of the queue, which only moves on. Otherwise the index is taken
    // out of the middle; a record consumed before is not found from the head on, and its queue
    // stays as it is.
    if (order.GetCount() && order.items[order.head] == index) {
        ++order.head;
        return;
    }
    auto it = std::find(order.items.begin() + static_cast<std::ptrdiff_t>(order.head), order.items.end(), index);
    if (it != order.items.end()) order.items.erase(it);
}

// Looks in a fixed order: between BeginValue and EndValue only at that element's attributes,
// otherwise at the object's attributes and then at its field elements. The pointer leads into the
// record and holds until ForgetFields or the next object's records reuse it.
const std::string* XXmlObjectIn::FindValue(const char* pName)
{
    if (m_bReleasing || !pName) return nullptr;
    auto take = [&](ReusedList<Attribute>& list) -> const std::string* {
        for (Attribute& a : list) {
            if (!a.consumed && std::strcmp(a.name.c_str(), pName) == 0) {
                a.consumed = true;
                return &a.value;
            }
        }
        return nullptr;
    };
    if (m_pValueElement) return take(m_pValueElement->attributes);
    if (m_bMissingValue) return nullptr;  // the value's element is missing, and was reported
    if (const std::string* value = take(m_attributes)) return value;
    if (FieldRecord* field = FirstField(pName)) {
        ConsumeField(field);
        return &field->text;
    }
    if (m_pHook) m_pHook->HandleMissingFieldEvent(m_pCurrentObject, pName);
    return nullptr;
}

// Opens an element whose attributes are the values that follow. It stays unconsumed until
// EndValue, so a repeated pair of calls walks through the elements of one name. When the element
// is missing the hook hears of it once, and the reads inside stay silent.
HRESULT XXmlObjectIn::BeginValue(const char* pName)
{
    if (m_bReleasing) return S_OK;
    m_pValueElement = FirstField(pName);
    if (!m_pValueElement) {
        m_bMissingValue = 1;
        if (m_pHook) m_pHook->HandleMissingFieldEvent(m_pCurrentObject, pName);
    }
    return S_OK;
}

HRESULT XXmlObjectIn::EndValue(const char*)
{
    if (m_pValueElement) ConsumeField(m_pValueElement);
    m_pValueElement = nullptr;
    m_bMissingValue = 0;
    return S_OK;
}

// Values

template <class T>
HRESULT XXmlObjectIn::ReadNumber(T* pValue, const char* pName)
{
    if (!pValue) return E_POINTER;
    const std::string* text = FindValue(pName);
    // A missing field leaves the value as it was and is no failure.
    if (text) *pValue = ParseLeadingNumber<T>(*text);
    return S_OK;
}
// The header's inline ReadInt8 ... ReadFloat64 call these; an optimising build may inline every
// use in this file and emit none of them, so each is instantiated here.
template HRESULT XXmlObjectIn::ReadNumber(int8_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(uint8_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(int16_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(uint16_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(int32_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(uint32_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(int64_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(uint64_t*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(float*, const char*);
template HRESULT XXmlObjectIn::ReadNumber(double*, const char*);

// Calls the single read once per element with the same name, so each call takes the next element
// of the document. With a count of 3 and two elements, the third value stays as it was. The first
// failure ends the loop and leaves the values read so far in place.
template <class T, class F>
HRESULT XXmlObjectIn::ReadEach(T* pValues, uint32_t count, F read)
{
    if (!pValues && count) return E_POINTER;
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = read(&pValues[i]);
        if (QIM_FAILED(hr)) return hr;
    }
    return S_OK;
}

// Defines an array read on top of the single read of the same type: ReadInt32s, for example, calls
// ReadInt32 for each value.
#define QIM_XML_READ_ARRAY(Name, T)                                                           \
    HRESULT XXmlObjectIn::Read##Name##s(T* pValues, uint32_t count, const char* pName)          \
    {                                                                                         \
        return ReadEach(pValues, count, [&](T* p) { return Read##Name(p, pName); });          \
    }
QIM_XML_READ_ARRAY(Bool, bool)
QIM_XML_READ_ARRAY(Int8, int8_t)
QIM_XML_READ_ARRAY(Uint8, uint8_t)
QIM_XML_READ_ARRAY(Int16, int16_t)
QIM_XML_READ_ARRAY(Uint16, uint16_t)
QIM_XML_READ_ARRAY(Int32, int32_t)
QIM_XML_READ_ARRAY(Uint32, uint32_t)
QIM_XML_READ_ARRAY(Int64, int64_t)
QIM_XML_READ_ARRAY(Uint64, uint64_t)
QIM_XML_READ_ARRAY(Float32, float)
QIM_XML_READ_ARRAY(Float64, double)
QIM_XML_READ_ARRAY(Guid, GUID)
#undef QIM_XML_READ_ARRAY

HRESULT XXmlObjectIn::ReadStrings(XString* pValues, uint32_t count, const char* pName)
{
    return ReadEach(pValues, count, [&](XString* p) { return ReadString(*p, pName); });
}

HRESULT XXmlObjectIn::ReadEnums(uint32_t* pValues, uint32_t count, EnumItems ppItems, const char* pName)
{
    return ReadEach(pValues, count, [&](uint32_t* p) { return ReadEnum(p, ppItems, pName); });
}

HRESULT XXmlObjectIn::ReadBool(bool* pValue, const char* pName)
{
    if (!pValue) return E_POINTER;
    const std::string* text = FindValue(pName);
    // Only these two exact texts count; "1" or "True" leaves the value as it was.
    if (text && (*text == "true" || *text == "false")) *pValue = *text == "true";
    return S_OK;
}

HRESULT XXmlObjectIn::ReadString(XString& value, const char* pName)
{
    const std::string* text = FindValue(pName);
    if (!text) return S_OK;
    // The length is passed on as an int, so a longer text would not fit.
    if (text->size() > 0x7FFFFFFF) return E_FAIL;
    return value.AssignBytes(text->data(), static_cast<int>(text->size())) ? S_OK : E_FAIL;
}

HRESULT XXmlObjectIn::ReadGuid(GUID* pValue, const char* pName)
{
    if (!pValue) return E_POINTER;
    const std::string* text = FindValue(pName);
    if (!text || XmlParseGuid(*text, pValue)) return S_OK;
    return BadValue(pName, "is not a GUID");
}

HRESULT XXmlObjectIn::ReadEnum(uint32_t* pValue, EnumItems ppItems, const char* pName)
{
    if (!pValue) return E_POINTER;
    const std::string* text = FindValue(pName);
    if (!text) return S_OK;
    uint32_t count = ppItems ? XBase::EnumTypeInfo::CountItems(ppItems) : 0;
    uint32_t prefix = count ? XBase::EnumTypeInfo::CommonPrefixLength(ppItems) : 0;
    // The first match wins. For the items kColorRed and kColorGreen with a common prefix of 6
    // characters, both "kColorGreen" and "Green" give 1. Without an item list only the number form
    // below applies.
    for (uint32_t i = 0; i < count; ++i) {
        if (*text == ppItems[i] || *text == ppItems[i] + prefix) {
            *pValue = i;
            return S_OK;
        }
    }
    // A value outside the item list (binary files can hold one) is written as its number.
    if (BeginsWithNumber(*text)) *pValue = ParseLeadingNumber<uint32_t>(*text);
    return S_OK;
}

HRESULT XXmlObjectIn::ReadBytes(void* pDestination, uint32_t n, const char* pName)
{
    if (m_bReleasing) return S_OK;
    if (!pDestination && n) return E_POINTER;
    // Looks at field elements only, not at attributes or at an element opened by BeginValue.
    FieldRecord* field = FirstField(pName);
    if (!field) {
        if (m_pHook) m_pHook->HandleMissingFieldEvent(m_pCurrentObject, pName);
        return S_OK;
    }
    ConsumeField(field);
    // A longer text is accepted, and the part beyond n is ignored.
    if (field->text.size() < n) return BadValue(pName, "holds fewer bytes than its count");
    if (n) std::memcpy(pDestination, field->text.data(), n);
    return S_OK;
}

HRESULT XXmlObjectIn::ReadCount(uint32_t* pCount, const char* pName)
{
    if (!pCount) return E_POINTER;
    *pCount = 0;
    // While references are being released the count is 0, so an object that sizes its arrays by it
    // asks for no elements.
    if (m_bReleasing) return S_OK;
    FieldRecord* field = FirstField(pName);
    if (!field) return S_OK;
    // The block stays unconsumed, because the ReadBytes that follows still has to find it.
    if (field->block) {
        *pCount = static_cast<uint32_t>(field->text.size());
        if (*pCount == 0) ConsumeField(field);  // an empty block is read by its count alone
        return S_OK;
    }
    *pCount = static_cast<uint32_t>(field->pQueue->GetCount());
    // Counts the elements not yet consumed, so it has to be asked for before they are read: of
    // five elements with two already read, it gives 3.
    return S_OK;
}

// Loading

HRESULT LoadObjectFromXmlFile(const char* pPath, IXSerializable** ppObject)
{
    if (!ppObject) return E_POINTER;
    XFile file;
    HRESULT hr = file.Open(pPath, kStorageRead);
    if (QIM_FAILED(hr)) return hr;
    {
        // The inner scope lets go of the reader and its buffer before the file they read from is
        // closed.
        QimPtr<XBufferedStream> buffered = QimNewObject<XBufferedStream>();
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        if (!buffered || !reader) return E_FAIL;
        buffered->SetStream(&file);
        reader->SetStream(buffered);
        // The reader is still idle here, so this call loads the whole document and the name is not
        // used.
        hr = reader->ReadObject(ppObject, nullptr);
    }
    file.Close();
    return hr;
}
