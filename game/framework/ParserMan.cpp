/*
 * Loads the tuning archive into one buffer per file and copies values from those texts into
 * variables that callers register. LoadAllFiles comes first, because it drops registered keys
 * along with the old buffers. Callers then add the keys for one file and call ParseFile, which
 * writes straight through their pointers and empties the key list, whether or not the file was
 * loaded. A file that is not loaded leaves the destinations untouched, so defaults set beforehand
 * stand.
 */
#include "game/framework/ParserMan.h"

#include <cstring>
#include <string>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/core/text/LeadingNumber.h"

QIM_DEFINE_GUID(CLSID_ParserMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x06);

QIM_BEGIN_INTERFACE_MAP(ParserMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(ParserMan, Service, &CLSID_ParserMan, nullptr)

ParserMan* g_pParserMan = nullptr;

ParserMan::ParserMan()
{
    Init();
    g_pParserMan = this;
}

ParserMan::~ParserMan()
{
    UnloadAll();
    if (g_pParserMan == this) g_pParserMan = nullptr;
}

// Clears without freeing, so it fits only slots that own nothing, as in the constructor; UnloadAll
// is for slots in use.
void ParserMan::Init()
{
    for (uint32_t i = 0; i < kTuningFileCount; ++i) {
        m_pFileData[i] = nullptr;
        m_uFileSize[i] = 0;
        m_uFileLoaded[i] = 0;
    }
    m_nKeys = 0;
}

void ParserMan::UnloadAll()
{
    for (uint32_t i = 0; i < kTuningFileCount; ++i) {
        QimFree(m_pFileData[i]);
        m_pFileData[i] = nullptr;
        m_uFileSize[i] = 0;
        m_uFileLoaded[i] = 0;
    }
    m_nKeys = 0;
}

// A death frees the buffers before the base handles the message, a birth only after the base has
// accepted it. Any failure code of a birth becomes E_FAIL.
HRESULT ParserMan::HandleMessage(Message* pMessage)
{
    if (pMessage->m_uId == kMsgTaskDeath) UnloadAll();
    HRESULT hr = Service::HandleMessage(pMessage);
    if (pMessage->m_uId != kMsgTaskBirth) return hr;
    if (QIM_FAILED(hr)) return E_FAIL;
    UnloadAll();  // a birth starts with empty slots; nothing held may leak
    return hr;
}

HRESULT ParserMan::LoadAllFiles()
{
    UnloadAll();
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(kArchiveName, kStorageRead)) || QIM_FAILED(file.Stat(&stat))) {
        WriteDebugOutputF("ParserMan: no tuning archive \"%s\"; every tuning file keeps its defaults\n", kArchiveName);
        return E_FAIL;
    }
    uint8_t* bytes = static_cast<uint8_t*>(QimNew(static_cast<int32_t>(stat.uSize > 0x7FFFFFFF ? 0 : stat.uSize)));
    uint32_t read = 0;
    // After a failed allocation or read the length is 0, so the table reader is told there are no
    // bytes.
    if (stat.uSize > 0 && (!bytes || QIM_FAILED(file.Read(bytes, stat.uSize, &read)))) read = 0;
    file.Close();
    TuningSlot slots[kTuningFileCount];
    uint32_t bad = 0;
    HRESULT hr = ReadTuningArchiveTable(bytes, read, slots, &bad);
    if (QIM_FAILED(hr)) {
        WriteDebugOutputF("ParserMan: the tuning archive \"%s\" is too short for its table; every tuning file keeps its defaults\n",
              kArchiveName);
        QimFree(bytes);
        return E_FAIL;
    }
    for (uint32_t i = 0; i < kTuningFileCount; ++i) {
        if (!slots[i].bPresent) continue;
        char* text = static_cast<char*>(QimMalloc(static_cast<int32_t>(slots[i].uSize)));
        // A null buffer is accepted for size 0, so an empty file still counts as loaded. A failed
        // allocation skips just this file, whose slot stays as UnloadAll left it.
        if (!text && slots[i].uSize > 0) continue;
        if (slots[i].uSize > 0) std::memcpy(text, bytes + slots[i].uOffset, slots[i].uSize);
        m_pFileData[i] = text;
        m_uFileSize[i] = slots[i].uSize;
        m_uFileLoaded[i] = 1;
    }
    if (bad > 0) {
        // The files the table names but the bytes do not hold, by name.
        const uint32_t count = static_cast<uint32_t>(bytes[0]) | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        std::string line = "ParserMan: the tuning archive \"" + std::string(kArchiveName) + "\" is cut short; outside it:";
        // The count is the archive's first four bytes, low byte first, so 3, 0, 0, 0 gives 3;
        // slots from there on go unnamed.
        for (uint32_t i = 0; i < kTuningFileCount && i < count; ++i)
            if (!slots[i].bPresent) line += std::string(" ") + kTuningFileNames[i];
        WriteDebugOutput((line + " (they keep their defaults)\n").c_str());
    }
    QimFree(bytes);
    // S_FALSE is a success code: the files that were whole are loaded and usable.
    return bad > 0 ? S_FALSE : S_OK;
}

// The destination is kept as a bare pointer, so it must stay valid, with room for count elements,
// until ParseFile has run.
HRESULT ParserMan::AddKey(KeyKind kind, const char* pName, void* pDest, uint32_t count)
{
    // Only a flag key may lack a destination, since ParseFile stores nothing for it.
    if (!pName || (!pDest && kind != kFlag)) return E_POINTER;
    if (m_nKeys >= kMaxKeys) {
        WriteDebugOutputF("ParserMan: key \"%s\" refused, %u keys are registered already\n", pName, kMaxKeys);
        return E_FAIL;
    }
    ParserKey& key = m_Keys[m_nKeys++];
    key.eKind = kind;
    key.strMatch = pName;
    // With the separator in the match text, "Speed" becomes "Speed = " and does not catch a line
    // "SpeedMax = 4".
    key.strMatch.Append(" = ");
    key.pDest = pDest;
    key.nCount = count;
    key.nNext = 0;
    return S_OK;
}

HRESULT ParserMan::AddIntKey(const char* pName, int32_t* pDest, uint32_t count) { return AddKey(kInt, pName, pDest, count); }
HRESULT ParserMan::AddFlagKey(const char* pName, void* pDest, uint32_t count) { return AddKey(kFlag, pName, pDest, count); }
HRESULT ParserMan::AddFloatKey(const char* pName, float* pDest, uint32_t count)
{
    return AddKey(kFloat, pName, pDest, count);
}
HRESULT ParserMan::AddStringKey(const char* pName, XString* pDest, uint32_t count)
{
    return AddKey(kString, pName, pDest, count);
}

uint32_t ParserMan::ParseFile(uint32_t index)
{
    m_nDropped = 0;
    if (index >= kTuningFileCount || !(m_uFileLoaded[index] & 1)) {
        // The keys go here too, or they would be matched against the next file parsed.
        m_nKeys = 0;
        return 0;
    }
    // The text has no terminator, so the size bounds every scan below.
    const char* text = m_pFileData[index];
    const uint32_t size = m_uFileSize[index];
    uint32_t pos = 0;
    while (pos < size) {
        uint32_t end = pos;
        while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
        const char* line = text + pos;
        const uint32_t length = end - pos;
        // The whole run of breaks is passed over, so CR LF counts once and blank lines vanish;
        // only breaks at the very start give a length of 0.
        pos = end;
        while (pos < size && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
        if (length == 0 || line[0] == '/') continue;
        // Keys are tried in the order they were added, and the first match takes the line.
        for (uint32_t k = 0; k < m_nKeys; ++k) {
            ParserKey& key = m_Keys[k];
            const uint32_t matchLength = key.strMatch.GetLength();
            if (length < matchLength || std::memcmp(line, key.strMatch.c_str(), matchLength) != 0) continue;
            // With a count of 2 and three matching lines, elements 0 and 1 are filled and the
            // third value is only counted as dropped.
            if (key.nNext >= key.nCount) {
                ++m_nDropped;
            } else {
                const std::string_view value(line + matchLength, length - matchLength);
                switch (key.eKind) {
                case kInt: static_cast<int32_t*>(key.pDest)[key.nNext] = ParseLeadingNumber<int32_t>(value); break;
                case kFloat: static_cast<float*>(key.pDest)[key.nNext] = ParseLeadingNumber<float>(value); break;
                case kString:
                    static_cast<XString*>(key.pDest)[key.nNext].AssignBytes(value.data(), static_cast<int>(value.size()));
                    break;
                case kFlag: break;
                }
            }
            ++key.nNext;
            break;
        }
    }
    if (m_nDropped > 0)
        WriteDebugOutputF("ParserMan: %u values of \"%s\" found no room in their keys' arrays\n", m_nDropped, kTuningFileNames[index]);
    m_nKeys = 0;
    return 1;
}

// The bytes are not terminated, so read them with GetFileSize; the pointer holds until the next
// load or unload.
const char* ParserMan::GetFileData(uint32_t index) const { return index < kTuningFileCount ? m_pFileData[index] : nullptr; }

uint32_t ParserMan::GetFileSize(uint32_t index) const { return index < kTuningFileCount ? m_uFileSize[index] : 0; }
