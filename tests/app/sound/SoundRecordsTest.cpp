// The sound-bank records: their class table, starting values, accessors and reference
// handling, and a bank written by the engine's binary writer and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/sound/SoundBankContainer.h"
#include "src/app/sound/SoundInstanceContainer.h"
#include "src/app/sound/XSoundModule.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "tests/support/ObjectFileBytes.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestEngine.h"

namespace {

// Checks the four sound-bank record classes from their class tables up to a saved and reloaded
// bank. The fixture sets up the sound classes and unit for the engine, then gives the tests three
// helpers: one reads a class's field names, one makes a record through its class id, one turns an
// object into file bytes. The tests build on each other's ground: class description first, then
// single records, then ownership inside a bank, then the whole bank through the writer and loader.
// Live-object counts are kept per class, so the ownership test relies on no other header or sound
// record being alive.
class SoundRecordsTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSoundModuleClasses();
        RegisterSoundUnit();
    }

    static std::vector<std::string> FieldNames(QimClass* c)
    {
        // The field list is read from an initialised class; one that is initialised already is
        // left alone.
        if (!c->IsInitialised()) QimClass::Initialise(c);
        auto* cc = static_cast<XContainerClass*>(c);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < cc->GetAllFieldCount(); ++i) names.push_back(cc->GetField(i)->GetName());
        return names;
    }

    // Both casts are unchecked, so clsid must be the id of C itself. A failed creation comes out
    // as a null pointer, which callers assert on. The returned pointer is built before the local
    // one lets go, so the object survives the return.
    template <class C>
    static QimPtr<C> Make(const GUID& clsid)
    {
        QimPtr<IUnknown> made = QimCreateInstance(clsid);
        return QimPtr<C>(static_cast<C*>(static_cast<IXSerializable*>(made.get())));
    }

    static std::string Written(IXSerializable* root)
    {
        return ObjectFileBytes(root);
    }
};

TEST_F(SoundRecordsTest, ClassTableGivesIdsParentsKindsAndFieldsInOrder)
{
    struct Row {
        QimClass* c;
        const GUID* id;
        const char* name;
        std::vector<std::string> fields;
    };
    const Row rows[] = {
        {SoundBankContainer::GetClassObject(), &CLSID_SoundBankContainer, "SoundBankContainer",
         {"Header", "SoundHeaders", "RawSoundData"}},
        {SoundBankHeader::GetClassObject(), &CLSID_SoundBankHeader, "SoundBankHeader",
         {"FileVersion", "ToolVersion", "NumSounds", "BankName"}},
        {SoundHeader::GetClassObject(), &CLSID_SoundHeader, "SoundHeader",
         {"Pitch", "Pan", "RawSize", "RawOffset", "ADSR1", "ADSR2", "Name"}},
        {SoundInstanceContainer::GetClassObject(), &CLSID_SoundInstanceContainer, "SoundInstanceContainer",
         {"Volume", "Pitch", "Pan", "ADSR1", "ADSR2"}},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(r.c->GetName(), r.name);
        // Compares the ids by value, not by address.
        EXPECT_EQ(*r.c->GetClassId(), *r.id) << r.name;
        EXPECT_EQ(r.c->GetParent(), XContainer::GetClassObject()) << r.name;
        EXPECT_EQ(r.c->GetKind(), kClassKindContainer) << r.name;
        EXPECT_EQ(FieldNames(r.c), r.fields) << r.name;
    }
    EXPECT_EQ(std::string(g_XSoundUnit.pName), "XSound");
    EXPECT_EQ(*g_XSoundUnit.pGuid, GUID_XSound);
}

TEST_F(SoundRecordsTest, FactoriesStartAtZeroAndSettersStoreUnchecked)
{
    QimPtr<SoundInstanceContainer> instance = Make<SoundInstanceContainer>(CLSID_SoundInstanceContainer);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetVolume(), 0.0f);
    EXPECT_EQ(instance->GetPitch(), 0.0f);
    EXPECT_EQ(instance->GetPan(), 0.0f);
    EXPECT_EQ(instance->GetADSR1(), 0);
    EXPECT_EQ(instance->GetADSR2(), 0);
    instance->SetVolume(-3.5f);  // no range checks
    instance->SetPan(7.0f);
    // The largest 16-bit value also shows the getter is unsigned: a signed short would come back
    // as -1, not 65535.
    instance->SetADSR2(0xFFFF);
    EXPECT_EQ(instance->GetVolume(), -3.5f);
    EXPECT_EQ(instance->GetPan(), 7.0f);
    EXPECT_EQ(instance->GetADSR2(), 0xFFFF);

    QimPtr<SoundHeader> sound = Make<SoundHeader>(CLSID_SoundHeader);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetRawSize(), 0u);
    EXPECT_EQ(sound->GetRawOffset(), 0u);
    EXPECT_EQ(sound->GetName().GetLength(), 0u);
    QimPtr<SoundBankHeader> header = Make<SoundBankHeader>(CLSID_SoundBankHeader);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetNumSounds(), 0u);
    EXPECT_EQ(header->GetFileVersion(), 0);
    XString name("Misc");
    header->SetBankName(name);
    // EXPECT_EQ on two char pointers compares addresses, so equal text in a second buffer would
    // fail here.
    EXPECT_EQ(header->GetBankName().c_str(), name.c_str());  // shared, not copied

    QimPtr<SoundBankContainer> bank = Make<SoundBankContainer>(CLSID_SoundBankContainer);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->GetHeader(), nullptr);
    EXPECT_EQ(bank->GetSoundHeaders().GetCount(), 0u);
    EXPECT_EQ(bank->GetRawSoundData().GetCount(), 0u);
}

TEST_F(SoundRecordsTest, SettingTheHeldHeaderKeepsItAlive)
{
    QimPtr<SoundBankContainer> bank = QimNewContainer<SoundBankContainer>();
    // Kept as a raw pointer on purpose: a QimPtr here would add a reference of its own, and the
    // count of 1 checked below would be 2.
    SoundBankHeader* header = QimNewContainer<SoundBankHeader>();
    bank->SetHeader(header);  // the bank's reference is the only one
    // With one reference held, a setter that released the old header before taking the new one
    // would drop the count from 1 to 0 and destroy the object it is about to store.
    bank->SetHeader(header);
    ASSERT_EQ(bank->GetHeader(), header);
    EXPECT_EQ(header->m_uRefCount, 1);
    EXPECT_EQ(SoundBankHeader::GetClassObject()->GetLiveCount(), 1u);
    bank->SetHeader(nullptr);
    // The header pointer dangles from here on, so the check goes through the class's live count.
    EXPECT_EQ(SoundBankHeader::GetClassObject()->GetLiveCount(), 0u);
    // The last release of a bank lets its header and its sound headers go.
    bank->SetHeader(QimNewContainer<SoundBankHeader>());
    bank->SoundHeaders().Append(QimNewContainer<SoundHeader>());
    bank = nullptr;
    EXPECT_EQ(SoundBankHeader::GetClassObject()->GetLiveCount(), 0u);
    EXPECT_EQ(SoundHeader::GetClassObject()->GetLiveCount(), 0u);
}

TEST_F(SoundRecordsTest, BankRoundTripsThroughTheBinaryWriterWithItsFieldsInOrder)
{
    QimPtr<SoundBankContainer> bank = QimNewContainer<SoundBankContainer>();
    QimPtr<SoundBankHeader> header = QimNewContainer<SoundBankHeader>();
    header->SetFileVersion(3);
    header->SetToolVersion(0x1234);
    header->SetNumSounds(2);
    header->SetBankName(XString("Misc"));
    bank->SetHeader(header);
    const char* names[] = {"Boing", "Splash"};
    for (uint32_t i = 0; i < 2; ++i) {
        QimPtr<SoundHeader> sound = QimNewContainer<SoundHeader>();
        // 1.25, 2.25 and -0.5 are exact in binary floating point, so the values read back can be
        // compared with plain equality.
        sound->SetPitch(1.25f + static_cast<float>(i));
        sound->SetPan(-0.5f);
        sound->SetRawSize(3 + i);
        sound->SetRawOffset(3 * i);  // the second runs past the data: nothing checks it here
        // Gives 0x8000 and 0x8001: the top bit is set, so a sign extension on the way through the
        // file would show.
        sound->SetADSR1(static_cast<unsigned short>(0x8000 + i));
        sound->SetADSR2(7);
        sound->SetName(XString(names[i]));
        bank->SoundHeaders().Append(sound);
    }
    // The leading zero would cut the data short if it were handled as text; 0x80 and 0xFF have the
    // top bit set.
    const uint8_t raw[] = {0x00, 0x7F, 0x80, 0xFF, 0x10};
    uint8_t* data = bank->RawSoundData().MakeWritable(sizeof(raw));
    std::copy(std::begin(raw), std::end(raw), data);

    RecordingObjectOutputStream recording;
    ASSERT_EQ(bank->Write(&recording), S_OK);
    std::vector<std::string> fieldCalls;
    for (const std::string& line : recording.Calls()) {
        // The spaces around each name keep " Header " from matching inside "SoundHeaders". Lines
        // in a row for the same field count once, while a field that comes back after another adds
        // a further entry and fails the comparison.
        for (const char* f : {" Header ", " SoundHeaders ", " RawSoundData "})
            if (line.find(f) != std::string::npos && (fieldCalls.empty() || fieldCalls.back() != f))
                fieldCalls.push_back(f);
    }
    EXPECT_EQ(fieldCalls, (std::vector<std::string>{" Header ", " SoundHeaders ", " RawSoundData "}));

    const std::string bytes = Written(bank);
    QimPtr<IXSerializable> back;
    ASSERT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), back.Receive()), S_OK);
    auto* read = static_cast<SoundBankContainer*>(static_cast<XContainer*>(back.get()));
    // The cast above is unchecked, so the class is confirmed before any field is read through it.
    ASSERT_EQ(read->GetClass(), SoundBankContainer::GetClassObject());
    ASSERT_NE(read->GetHeader(), nullptr);
    EXPECT_EQ(read->GetHeader()->GetFileVersion(), 3);
    EXPECT_EQ(read->GetHeader()->GetToolVersion(), 0x1234);
    EXPECT_EQ(read->GetHeader()->GetNumSounds(), 2u);
    EXPECT_STREQ(read->GetHeader()->GetBankName().c_str(), "Misc");
    ASSERT_EQ(read->GetSoundHeaders().GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        SoundHeader* s = read->GetSoundHeaders()[i];
        EXPECT_EQ(s->GetPitch(), 1.25f + static_cast<float>(i));
        EXPECT_EQ(s->GetPan(), -0.5f);
        EXPECT_EQ(s->GetRawSize(), 3 + i);
        EXPECT_EQ(s->GetRawOffset(), 3 * i);
        EXPECT_EQ(s->GetADSR1(), 0x8000 + i);
        EXPECT_EQ(s->GetADSR2(), 7);
        EXPECT_STREQ(s->GetName().c_str(), names[i]);
    }
    // Asserted first because the comparison below reads as many bytes as raw holds from the loaded
    // array.
    ASSERT_EQ(read->GetRawSoundData().GetCount(), sizeof(raw));
    EXPECT_TRUE(std::equal(std::begin(raw), std::end(raw), read->GetRawSoundData().GetData()));
    // Written again, the bank read back gives the same bytes.
    EXPECT_EQ(Written(read), bytes);
}

}  // namespace
