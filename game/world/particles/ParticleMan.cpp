/*
 * Loads the particle effects when the service is born and answers lookups by name. The emitter
 * descriptions come from ParticleData.qim or, when that cannot be used, from single XML files;
 * either way ParticleList.txt names the effect files, and each of those is parsed into blocks of
 * emitter file and delay. The parsers write into member arrays that the next file overwrites, so
 * an effect has to be built before another file is read. Effects refer to descriptions by their
 * byte index in one table, so a description must keep its slot.
 */
#include "game/world/particles/ParticleMan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "src/app/Message.h"
#include "src/app/data/XDataBank.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/storage/XFile.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/xml/XXmlObjectIn.h"

QIM_DEFINE_GUID(CLSID_ParticleMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x06, 0x28);

QIM_BEGIN_INTERFACE_MAP(ParticleMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(ParticleMan, Service, &CLSID_ParticleMan, nullptr)

ParticleMan* g_pParticleMan = nullptr;

namespace {

constexpr const char* kFolder = "common:/Particles/";

// The whole file, or nothing when it cannot be opened or read.
std::vector<char> ReadWholeFile(const char* pFileName)
{
    XString path;
    path.Format("%s%s", kFolder, pFileName);
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(path.c_str(), kStorageRead)) || QIM_FAILED(file.Stat(&stat))) {
        WriteDebugOutputF("ParticleMan: no file \"%s\"\n", path.c_str());
        return {};
    }
    std::vector<char> bytes(stat.uSize);
    uint32_t read = 0;
    if (stat.uSize > 0 && (QIM_FAILED(file.Read(bytes.data(), stat.uSize, &read)) || read != stat.uSize)) {
        WriteDebugOutputF("ParticleMan: cannot read \"%s\"\n", path.c_str());
        return {};
    }
    return bytes;
}

// Calls take(line) for every line split at newline bytes (a carriage return stays in the line)
// until it returns false; the last line counts without a newline after it.
template <class F>
void ForEachLine(const char* pBytes, size_t size, F take)
{
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && pBytes[end] != '\n') ++end;
        if (!take(std::string_view(pBytes + start, end - start))) return;
        // Steps over the newline. Two in a row give an empty line between them, while one at the
        // very end gives no extra line.
        start = end + 1;
    }
}

// In a file with carriage returns a blank line still holds one and is not skipped here; it matches
// no keyword in the parsers and so has no effect.
bool Skipped(std::string_view line) { return line.empty() || line[0] == '/'; }

XString StringOf(std::string_view text)
{
    return XString(text.data(), static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF)));
}

// The name without its last four characters (".txt", ".xml").
XString WithoutExtension(const XString& name)
{
    XString cut = name;
    cut.Truncate(name.GetLength() >= 4 ? name.GetLength() - 4 : 0);
    return cut;
}

// Seconds in decimal as milliseconds: the leading number of the text (blanks and a sign before
// it allowed, the point always '.', whatever the locale), times 1000 in single precision and
// truncated. No number, a negative or non-finite value gives 0; one past 32 bits saturates.
uint32_t DelayMs(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // from_chars accepts a minus sign but no plus sign, so a plus is stepped over here.
    if (i < text.size() && text[i] == '+') ++i;
    double seconds = 0;
    if (std::from_chars(text.data() + i, text.data() + text.size(), seconds).ec != std::errc()) return 0;
    if (!std::isfinite(seconds) || !(seconds > 0)) return 0;
    const float ms = static_cast<float>(seconds) * 1000.0f;
    // Tested before the cast, because converting a float beyond the range of the target type is
    // undefined. A text of 0.25 passes and gives 250.
    if (ms >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(ms);
}

}  // namespace

ParticleMan::ParticleMan() { g_pParticleMan = this; }

ParticleMan::~ParticleMan()
{
    FreeEffects();
    ClearDescriptions();
    if (g_pParticleMan == this) g_pParticleMan = nullptr;
}

HRESULT ParticleMan::HandleMessage(Message* pMessage)
{
    switch (pMessage->m_uId) {
    case kMsgTaskBirth:
        if (QIM_FAILED(Service::HandleMessage(pMessage))) return E_FAIL;
        LoadParticleData();
        return S_OK;
    // Only the effects go here; the descriptions stay until the destructor, which calls
    // FreeEffects again on a list that is then empty.
    case kMsgTaskDeath: FreeEffects(); return Service::HandleMessage(pMessage);
    default: return Service::HandleMessage(pMessage);
    }
}

uint32_t ParticleMan::HashName(const char* pName)
{
    uint32_t hash = 5381;
    // Read as unsigned bytes, so that characters above 127 hash alike on every platform; the
    // product wraps at 32 bits. The name A (65) gives 5381 * 33 = 177573, xor 65 = 177636.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pName); *p; ++p) hash = (hash * 33) ^ *p;
    return hash;
}

// Compares hashes only, never the names themselves, and upper and lower case differ. Of two
// effects with equal hashes the one added last is found, since new ones go to the front of the
// list. The name must not be null.
ParticleEffectDesc* ParticleMan::FindEffect(const char* pName) const
{
    const uint32_t hash = HashName(pName);
    for (ParticleEffectDesc* e = m_pEffects; e; e = e->pNext)
        if (e->uNameHash == hash) return e;
    return nullptr;
}

void ParticleMan::FreeEffects()
{
    while (ParticleEffectDesc* e = m_pEffects) {
        m_pEffects = e->pNext;
        delete e;
    }
}

// Takes over the caller's reference on pNew without counting again, so it has to be counted
// beforehand; the slot must be below kMaxDescriptions.
void ParticleMan::ReleaseDescription(uint32_t slot, XParticleEmitter* pNew)
{
    if (m_apDescriptions[slot]) m_apDescriptions[slot]->Release();
    m_apDescriptions[slot] = pNew;
}

void ParticleMan::ClearDescriptions()
{
    for (uint32_t i = 0; i < kMaxDescriptions; ++i) ReleaseDescription(i, nullptr);
    m_uDescriptionCount = 0;
}

void ParticleMan::LoadParticleData()
{
    XString path;
    path.Format("%sParticleData.qim", kFolder);
    QimPtr<IXSerializable> loaded;
    if (const HRESULT hr = LoadObjectFromFile(path.c_str(), loaded.Receive()); QIM_FAILED(hr)) {
        WriteDebugOutputF("ParticleMan: \"%s\" cannot be loaded (0x%08x); the emitter files \"%s*.xml\" are read instead\n",
                          path.c_str(), static_cast<unsigned>(hr), kFolder);
        BuildFromXmlFiles();
        return;
    }
    if (!ClassDerivesFrom(loaded->GetClass(), XDataBank::GetClassObject())) {
        WriteDebugOutputF("ParticleMan: \"%s\" holds no data bank; the emitter files \"%s*.xml\" are read instead\n",
                          path.c_str(), kFolder);
        BuildFromXmlFiles();
        return;
    }
    BuildFromDataBank(static_cast<XDataBank*>(static_cast<XContainer*>(loaded.get())));
}

ParticleEffectDesc* ParticleMan::NewEffect(const XString& fileName)
{
    auto* effect = new ParticleEffectDesc;
    effect->Name = WithoutExtension(fileName);
    // Hashed without the extension, so the effect of Fire.txt is found under Fire.
    effect->uNameHash = HashName(effect->Name.c_str());
    return effect;
}

void ParticleMan::BuildFromDataBank(XDataBank* pBank)
{
    uint32_t hashes[kMaxDescriptions] = {};
    ClearDescriptions();
    m_nBlocks = 0;
    const auto& entries = pBank->m_ContainerResources;
    uint32_t n = entries.GetCount();
    // The ids are bytes and 255 means none: a larger bank keeps its first entries.
    if (n > kMaxDescriptions) {
        WriteDebugOutputF("ParticleMan: %u emitter descriptions, the first %u kept\n", n, kMaxDescriptions);
        n = kMaxDescriptions;
    }
    m_uDescriptionCount = static_cast<uint8_t>(n);
    // Entry j of the bank goes into slot j even when earlier entries are unusable, so an id is
    // also the position in the bank.
    for (uint32_t j = 0; j < n; ++j) {
        XContainer* value = entries[j] ? entries[j]->GetValue() : nullptr;
        // A slot without a description matches no name and starts no emitter.
        if (!value || !ClassDerivesFrom(value->GetClass(), XParticleEmitter::GetClassObject())) continue;
        auto* d = static_cast<XParticleEmitter*>(value);
        // The table needs a reference of its own, because the bank is let go when LoadParticleData
        // returns.
        d->AddRef();
        ReleaseDescription(j, d);
        hashes[j] = HashName(d->GetName().c_str());
    }
    ReadEffectList("ParticleList.txt");
    for (uint32_t f = 0; f < m_nEffectFiles; ++f) {
        ReadEffectFile(m_aEffectFiles[f].c_str());
        ParticleEffectDesc* effect = NewEffect(m_aEffectFiles[f]);
        // Goes over every block rather than the first m_nBlocks: a last File line with no Delay
        // after it is not counted, but is still used here with delay 0.
        for (uint32_t k = 0; k < kMaxBlocks; ++k) {
            if (m_aScratchFiles[k].IsEmpty()) continue;
            // The descriptions of a bank are known by their object names, so Smoke.xml is looked
            // up as Smoke.
            const uint32_t hash = HashName(WithoutExtension(m_aScratchFiles[k]).c_str());
            for (uint32_t j = 0; j < m_uDescriptionCount; ++j)
                if (m_apDescriptions[j] && hashes[j] == hash) {
                    effect->auEmitterIds[k] = static_cast<uint8_t>(j);
                    break;
                }
            effect->auDelays[k] = m_auScratchDelays[k];
        }
        effect->pNext = m_pEffects;
        m_pEffects = effect;
    }
}

void ParticleMan::BuildFromXmlFiles()
{
    uint32_t hashes[kMaxDescriptions] = {};
    ClearDescriptions();
    m_nBlocks = 0;
    ReadEffectList("ParticleList.txt");
    for (uint32_t f = 0; f < m_nEffectFiles; ++f) {
        ReadEffectFile(m_aEffectFiles[f].c_str());
        ParticleEffectDesc* effect = NewEffect(m_aEffectFiles[f]);
        for (uint32_t k = 0; k < kMaxBlocks; ++k) {
            const XString& file = m_aScratchFiles[k];
            if (file.IsEmpty()) continue;
            // Unlike the data bank path, this one uses the whole file name with its extension as
            // the key.
            const uint32_t hash = HashName(file.c_str());
            uint32_t id = ParticleEffectDesc::kNoEmitter;
            // A file named by several blocks or effects is loaded once, and they share its slot.
            for (uint32_t j = 0; j < m_uDescriptionCount && id == ParticleEffectDesc::kNoEmitter; ++j)
                if (hashes[j] == hash) id = j;
            if (id == ParticleEffectDesc::kNoEmitter) {
                if (m_uDescriptionCount >= kMaxDescriptions) {
                    WriteDebugOutputF("ParticleMan: the table is full, \"%s\" is not loaded\n", file.c_str());
                } else if (XParticleEmitter* d = LoadEmitterXml(file.c_str())) {
                    // The count grows only after a successful load, so a file that fails takes no
                    // slot and its block gets kNoEmitter.
                    id = m_uDescriptionCount++;
                    ReleaseDescription(id, d);
                    hashes[id] = hash;
                }
            }
            effect->auEmitterIds[k] = static_cast<uint8_t>(id);
            effect->auDelays[k] = m_auScratchDelays[k];
        }
        effect->pNext = m_pEffects;
        m_pEffects = effect;
    }
}

XParticleEmitter* ParticleMan::LoadEmitterXml(const char* pFileName)
{
    XString path;
    path.Format("%s%s", kFolder, pFileName);
    QimPtr<IXSerializable> loaded;
    if (QIM_FAILED(LoadObjectFromXmlFile(path.c_str(), loaded.Receive())) || !loaded ||
        !ClassDerivesFrom(loaded->GetClass(), XParticleEmitter::GetClassObject())) {
        WriteDebugOutputF("ParticleMan: no emitter description in \"%s\"\n", path.c_str());
        return nullptr;
    }
    // The loaded object is let go on return; the copy gets a reference of its own, which passes to
    // the caller and from there into the table.
    auto* copy = static_cast<XParticleEmitter*>(XContainer::Clone(static_cast<XContainer*>(loaded.get())));
    if (copy) copy->AddRef();
    return copy;
}

void ParticleMan::ReadEffectList(const char* pFileName)
{
    const std::vector<char> bytes = ReadWholeFile(pFileName);
    // Runs for a file that could not be read too, with size 0, to clear the names of an earlier
    // list. The message below needs content in the file, as ReadWholeFile reports one it cannot
    // read.
    ParseEffectList(bytes.data(), bytes.size());
    if (!bytes.empty() && m_nEffectFiles == 0)
        WriteDebugOutputF("ParticleMan: \"%s%s\" lists no effect file; there are no effects\n", kFolder, pFileName);
}

void ParticleMan::ReadEffectFile(const char* pFileName)
{
    const std::vector<char> bytes = ReadWholeFile(pFileName);
    // Also runs on no bytes, so that a missing file does not leave the previous effect's blocks in
    // the scratch arrays.
    ParseEffectFile(bytes.data(), bytes.size());
    if (!bytes.empty() && m_nBlocks == 0)
        WriteDebugOutputF("ParticleMan: \"%s%s\" names no emitter; the effect shows nothing\n", kFolder, pFileName);
}

void ParticleMan::ParseEffectList(const char* pBytes, size_t size)
{
    for (XString& name : m_aEffectFiles) name = XString();
    m_nEffectFiles = 0;
    ForEachLine(pBytes, size, [&](std::string_view line) {
        if (!Skipped(line) && line.find(".txt") != std::string_view::npos) m_aEffectFiles[m_nEffectFiles++] = StringOf(line);
        // Ends the scan once the array is full, which keeps the index above inside it.
        return m_nEffectFiles < kMaxEffectFiles;
    });
}

void ParticleMan::ParseEffectFile(const char* pBytes, size_t size)
{
    for (XString& name : m_aScratchFiles) name = XString();
    for (uint32_t& delay : m_auScratchDelays) delay = 0;
    m_nBlocks = 0;
    ForEachLine(pBytes, size, [&](std::string_view line) {
        if (Skipped(line)) return true;
        // Ends the scan before a block beyond the last could be written.
        if (m_nBlocks >= kMaxBlocks) return false;
        if (line.find("File = ") != std::string_view::npos) {
            // The keyword is searched for anywhere, but the value is cut at a fixed seven
            // characters, so the keyword belongs at the start of the line: File = Smoke.xml gives
            // Smoke.xml.
            m_aScratchFiles[m_nBlocks] = line.size() > 7 ? StringOf(line.substr(7)) : XString();
        } else if (line.find("Name = ") != std::string_view::npos) {
        } else if (line.find("Delay = ") != std::string_view::npos) {
            // A Delay line closes the block, so it has to follow its File line; of two File lines
            // in a row only the second remains. Delay = 0.5 stores 500.
            m_auScratchDelays[m_nBlocks++] = DelayMs(line.substr(8));
        }
        return true;
    });
}
