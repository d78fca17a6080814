// Data banks: the details classes in files, saving and loading groups, exports, and the
// error report that loads fill.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/core/object/ErrorHookClassResolver.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/core/text/XMemoryStream.h"
#include "tests/app/data/DataTest.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// Adds a writable folder for bank files to the data fixture, and a set of resources that covers
// the types a bank can store.
class DataBankTest : public DataTest {
protected:
    void TearDown() override
    {
        // The commit hook is global, so a test that stops early at an ASSERT would otherwise leave
        // its hook active for the tests after it.
        XReplacingFile::SetCommitHook(nullptr);
        DataTest::TearDown();
    }

    std::string Path(const char* pName) const { return m_folders.Writable() + "/" + pName; }

    // Resources of each type in group 3 (and one in group 4 that a save of 3 leaves out).
    void Fill(XDataResourceManager* drm)
    {
        const XMath::XVector3f v{1.0f, 2.0f, -3.5f};
        const XMath::XColor4ub k{10, 20, 30, 40};
        // The names are registered out of order and in mixed case, so a saved bank shows whether
        // its strings were sorted.
        ASSERT_EQ(drm->RegisterString("zeta", "last by name", 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterString("Alpha", "first by name", 3, 0x20), S_OK);
        // The value has bytes above 0x7F, which shows that text passes through a file unchanged.
        ASSERT_EQ(drm->RegisterString("beta", "\xC3\xA9t\xC3\xA9", 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterInt32("int", -77, 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterUint32("uint", 0xDEADBEEFu, 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterFloat32("float", 0.125f, 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterVector("vector", &v, 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterColor("color", &k, 3, 0x20), S_OK);
        // The stored object is itself a details object, used here simply as a container whose
        // value is easy to check after loading.
        QimPtr<XIntResourceDetails> object = QimNewContainer<XIntResourceDetails>();
        object->SetValue(1234);
        ASSERT_EQ(drm->RegisterContainer("object", object, 3, 0x20), S_OK);
        QimPtr<XStringTable> table = MakeTable({u"one", u"two"});
        ASSERT_EQ(drm->RegisterStringTable("table", table, 3, 0x20), S_OK);
        ASSERT_EQ(drm->RegisterString("elsewhere", "group 4", 4, 0x20), S_OK);
    }

    StorageTestFolders m_folders;
};

// The class of the details picks the array, with one exception: container details that hold a
// string table go to the string table array. Container details with no value stay with the
// containers, and the base class has no array and is refused.
TEST_F(DataBankTest, DetailsGoToTheArrayOfTheirClass)
{
    QimPtr<XDataBank> bank = QimNewContainer<XDataBank>();
    QimPtr<XContainerResourceDetails> plain = QimNewContainer<XContainerResourceDetails>();
    QimPtr<XContainerResourceDetails> table = QimNewContainer<XContainerResourceDetails>();
    QimPtr<XContainerResourceDetails> empty = QimNewContainer<XContainerResourceDetails>();
    QimPtr<XIntResourceDetails> number = QimNewContainer<XIntResourceDetails>();
    plain->SetValue(number);
    QimPtr<XStringTable> strings = MakeTable({u"x"});
    table->SetValue(strings);
    QimPtr<XColorResourceDetails> color = QimNewContainer<XColorResourceDetails>();
    QimPtr<XResourceDetails> base = QimNewContainer<XResourceDetails>();
    EXPECT_EQ(bank->AddDetails(plain), S_OK);
    EXPECT_EQ(bank->AddDetails(table), S_OK);
    EXPECT_EQ(bank->AddDetails(empty), S_OK);
    EXPECT_EQ(bank->AddDetails(number), S_OK);
    EXPECT_EQ(bank->AddDetails(color), S_OK);
    EXPECT_EQ(bank->AddDetails(base), E_INVALIDARG);
    ASSERT_EQ(bank->m_ContainerResources.GetCount(), 2u);
    // The order of adding is kept within an array: plain comes first and empty second, although
    // table was added between them.
    EXPECT_EQ(bank->m_ContainerResources[0], plain.get());
    EXPECT_EQ(bank->m_ContainerResources[1], empty.get());
    ASSERT_EQ(bank->m_StringTableResources.GetCount(), 1u);
    EXPECT_EQ(bank->m_StringTableResources[0], table.get());
    EXPECT_EQ(bank->m_IntResources.GetCount(), 1u);
    EXPECT_EQ(bank->m_ColorResources.GetCount(), 1u);
    EXPECT_EQ(bank->m_StringResources.GetCount(), 0u);
}

// Saves group 3, inspects the file as a plain object, then loads it into a second manager under
// another group and other flags.
TEST_F(DataBankTest, ASavedGroupLoadsBackIntoAnotherManager)
{
    XDataResourceManager* drm = MakeManager(64, 8);
    Fill(drm);
    const std::string path = Path("lang.bank");
    ASSERT_EQ(drm->SaveBank(path.c_str(), 3, 0x20), S_OK);
    // The temporary file, named with the suffix added to the path, must be gone once the save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + XReplacingFile::kSuffix));

    // The file holds one bank: section 3, strings by name in byte order.
    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromFile(path.c_str(), root.Receive()), S_OK);
    ASSERT_EQ(root->GetClass(), XDataBank::GetClassObject());
    // The way from the interface to the bank goes through XContainer, and the class check above
    // makes the downcast valid.
    auto* bank = static_cast<XDataBank*>(static_cast<XContainer*>(root.get()));
    EXPECT_EQ(bank->GetSection(), 3u);
    ASSERT_EQ(bank->m_StringResources.GetCount(), 3u);
    // In byte order 'A' (0x41) comes before 'b' (0x62) and 'z' (0x7A), although "zeta" was
    // registered first.
    EXPECT_EQ(bank->m_StringResources[0]->GetName(), "Alpha");
    EXPECT_EQ(bank->m_StringResources[1]->GetName(), "beta");
    EXPECT_EQ(bank->m_StringResources[2]->GetName(), "zeta");
    EXPECT_EQ(bank->m_StringTableResources.GetCount(), 1u);
    EXPECT_EQ(bank->m_ContainerResources.GetCount(), 1u);
    root = nullptr;

    QimPtr<XDataResourceManager> other;
    other.Attach(XDataResourceManager::CreateWithLimits(64, 8));
    ASSERT_EQ(other->LoadBank(path.c_str(), 7, 0x1), S_OK);
    EXPECT_EQ(other->GetErrorLevel(), 0u);
    // Three strings, five plain values, one object and one string table make 10; "elsewhere" is in
    // group 4 and was not saved.
    EXPECT_EQ(other->GetCount(), 10u);
    const char* s = nullptr;
    ASSERT_EQ(other->GetString("beta", &s), S_OK);
    EXPECT_STREQ(s, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(other->GetString("elsewhere", &s), E_FAIL);
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    XMath::XVector3f v{};
    XMath::XColor4ub k{};
    EXPECT_EQ(other->GetInt32("int", &i), S_OK);
    EXPECT_EQ(i, -77);
    EXPECT_EQ(other->GetUint32("uint", &u), S_OK);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(other->GetFloat32("float", &f), S_OK);
    EXPECT_EQ(f, 0.125f);
    EXPECT_EQ(other->GetVector("vector", &v), S_OK);
    EXPECT_EQ(v.z, -3.5f);
    EXPECT_EQ(other->GetColor("color", &k), S_OK);
    EXPECT_EQ(k.b, 30);
    XContainer* c = nullptr;
    ASSERT_EQ(other->GetContainer("object", &c), S_OK);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<XIntResourceDetails*>(c)->GetValue(), 1234);
    // Bank loads register string tables as containers.
    ASSERT_EQ(other->GetContainer("table", &c), S_OK);
    ASSERT_NE(c, nullptr);
    uint32_t n = 0;
    const uint16_t* t = static_cast<XStringTable*>(c)->GetString(1, &n);
    ASSERT_EQ(n, 3u);
    // Index 1 is u"two", whose three units put 'o' at position 2.
    EXPECT_EQ(t[2], u'o');
    // Group and flags: the given group, the given flags with the stored ones.
    QimPtr<IXDataResourceDescriptor> r;
    ASSERT_EQ(other->Find("int", r.Receive()), S_OK);
    EXPECT_EQ(r->GetGroup(), 7u);
    // The stored 0x20 survives, but the 0x1 passed to LoadBank does not show in the flags of a
    // plain integer.
    EXPECT_EQ(r->GetFlags(), 0x20u);
    ASSERT_EQ(other->Find("object", r.Receive()), S_OK);
    // For the object, 0x20 from the file, 0x1 from the call and 0x10 from the load combine to
    // 0x31.
    EXPECT_EQ(r->GetFlags(), 0x31u);  // containers keep every flag, 0x10 added by the load

    // ResetGroup empties the loaded strings.
    EXPECT_EQ(other->ResetGroup(7), S_OK);
    // The string resource itself remains after the reset, so the look-up still succeeds and gives
    // an empty text.
    ASSERT_EQ(other->GetString("zeta", &s), S_OK);
    EXPECT_STREQ(s, "");
}

// Makes saves fail at three points: before anything is opened, just before the new file replaces
// the old one, and when the file cannot be created. The first two must leave the old bank byte for
// byte as it was.
TEST_F(DataBankTest, ARefusedOrFailedSaveLeavesTheOldBankIntact)
{
    XDataResourceManager* drm = MakeManager(64, 8);
    Fill(drm);
    const std::string path = Path("keep.bank");
    ASSERT_EQ(drm->SaveBank(path.c_str(), 3, 0x20), S_OK);
    const std::string saved = StorageTestFolders::ReadFile(path);
    ASSERT_FALSE(saved.empty());
    // The manager must differ from the file from here on; with equal contents an overwritten bank
    // could not be told from an untouched one.
    ASSERT_EQ(drm->RegisterString("zeta", "changed", 3, kDataUpdate), S_OK);

    // Without the bank flag nothing is opened.
    EXPECT_EQ(drm->SaveBank(path.c_str(), 3, 0), E_FAIL);
    EXPECT_EQ(StorageTestFolders::ReadFile(path), saved);

    // A failure after the new bank is written and before it replaces the old one.
    static std::string s_seen;
    XReplacingFile::SetCommitHook([](const char* pTemporary) {
        s_seen = StorageTestFolders::ReadFile(pTemporary);
        return E_FAIL;
    });
    EXPECT_EQ(drm->SaveBank(path.c_str(), 3, 0x20), E_FAIL);
    EXPECT_FALSE(s_seen.empty());
    // Shows that the temporary file already held the changed bank when the hook refused it, so the
    // failure really falls between writing and replacing.
    EXPECT_NE(s_seen, saved);
    EXPECT_EQ(StorageTestFolders::ReadFile(path), saved);
    EXPECT_FALSE(std::filesystem::exists(path + XReplacingFile::kSuffix));
    QimPtr<XDataResourceManager> other;
    other.Attach(XDataResourceManager::CreateWithLimits(64, 8));
    ASSERT_EQ(other->LoadBank(path.c_str(), 0, 0), S_OK);
    const char* s = nullptr;
    ASSERT_EQ(other->GetString("zeta", &s), S_OK);
    // The file still gives the text from before the change, so it is intact as a bank and not just
    // equal in its bytes.
    EXPECT_STREQ(s, "last by name");

    // A folder that cannot be written: the open's failure, nothing left behind.
    XReplacingFile::SetCommitHook(nullptr);
    const std::string blocked = Path("no/such/folder/x.bank");
    // A failed open gives a negative HRESULT whose exact value is left open, so only the sign is
    // checked.
    EXPECT_LT(drm->SaveBank(blocked.c_str(), 3, 0x20), 0);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

TEST_F(DataBankTest, MissingOrForeignFilesReportLevelOne)
{
    XDataResourceManager* drm = MakeManager();
    // An older error of level 4 with a text is planted, so the checks after the load can tell a
    // cleared report from one that merely grew.
    drm->AddError(4, "old");
    EXPECT_LT(drm->LoadBank(Path("missing.bank").c_str(), 0, 0), 0);
    EXPECT_EQ(drm->GetErrorLevel(), 1u);  // cleared first, then the load's failure
    EXPECT_EQ(drm->GetErrorText(), "");
    StorageTestFolders::WriteFile(Path("junk.bank"), "not an object file at all");
    EXPECT_LT(drm->LoadBank(Path("junk.bank").c_str(), 0, 0), 0);
    EXPECT_EQ(drm->GetErrorLevel(), 1u);

    // An object file whose root is not a bank.
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    QimPtr<XIntResourceDetails> details = QimNewContainer<XIntResourceDetails>();
    ASSERT_EQ(writer->SetStream(stream), S_OK);
    // The stream gets a well-formed object file, so the refusal below comes from the type of its
    // root and not from unreadable bytes.
    ASSERT_EQ(writer->WriteObject(details, nullptr), S_OK);
    XStreamStat stat{};
    XStreamBuffer buffer{};
    ASSERT_EQ(stream->Stat(&stat), S_OK);
    ASSERT_EQ(stream->GetBuffer(&buffer), S_OK);
    // The level from the junk file is also 1; without clearing it, the check below would pass even
    // if this load reported nothing.
    drm->ClearErrors();
    EXPECT_EQ(drm->LoadBankFromMemory(buffer.pBytes, stat.uSize, 0, 0), E_FAIL);
    EXPECT_EQ(drm->GetErrorLevel(), 1u);
    EXPECT_EQ(drm->GetCount(), 0u);
}

// Exports through a binary writer into memory, read back by each load form.
TEST_F(DataBankTest, ExportsLoadBackAndRefusedRegistrationsAreReportedAndCounted)
{
    XDataResourceManager* drm = MakeManager(64, 8);
    Fill(drm);
    // This resource alone carries 0x40 and sits in group 9, so the two exports select different
    // sets.
    ASSERT_EQ(drm->RegisterInt32("flagged", 5, 9, 0x40), S_OK);
    // Exports by flag or by group and returns the bank's bytes as a string, which keeps them after
    // the stream and the writer are gone.
    auto exported = [&](bool byFlags) {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        EXPECT_EQ(writer->SetStream(stream), S_OK);
        EXPECT_EQ(byFlags ? drm->ExportFlags(writer, 0x40) : drm->ExportGroup(writer, 3), S_OK);
        writer->SetStream(nullptr);
        XStreamStat stat{};
        XStreamBuffer buffer{};
        stream->Stat(&stat);
        stream->GetBuffer(&buffer);
        return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    };
    const std::string group = exported(false);
    const std::string flagged = exported(true);

    QimPtr<XDataResourceManager> other;
    other.Attach(XDataResourceManager::CreateWithLimits(64, 8));
    ASSERT_EQ(other->LoadBankFromMemory(flagged.data(), uint32_t(flagged.size()), 2, 0), S_OK);
    // Just the one flagged resource arrives; the group 3 resources carry 0x20 and do not match
    // 0x40.
    EXPECT_EQ(Slots(other).size(), 1u);
    int32_t i = 0;
    EXPECT_EQ(other->GetInt32("flagged", &i), S_OK);
    EXPECT_EQ(i, 5);

    // "int" is a string here, "zeta" in another group: refused, reported, counted; the rest
    // loads and the load succeeds.
    ASSERT_EQ(other->RegisterString("int", "a string", 0, 0), S_OK);
    // The bank is loaded into group 0 below, and this resource in group 1 clashes by its group
    // although its type matches.
    ASSERT_EQ(other->RegisterString("zeta", "kept", 1, 0), S_OK);
    // With kDataUpdate existing names may be overwritten, so what is refused below is refused for
    // its type or its group, not merely because the name is taken.
    ASSERT_EQ(other->LoadBankFromMemory(group.data(), uint32_t(group.size()), 0, kDataUpdate), S_OK);
    // Refusals are counted for each resource and do not fail the load: "int" and "zeta" make 2
    // while the call answers S_OK.
    EXPECT_EQ(other->GetLoadFailureCount(), 2u);
    EXPECT_EQ(other->GetErrorLevel(), XDataResourceManager::kRegistrationFailureLevel);
    EXPECT_NE(std::string(other->GetErrorText().c_str()).find("\"zeta\""), std::string::npos);
    EXPECT_NE(std::string(other->GetErrorText().c_str()).find("\"int\""), std::string::npos);
    const char* s = nullptr;
    EXPECT_EQ(other->GetString("zeta", &s), S_OK);
    EXPECT_STREQ(s, "kept");
    EXPECT_EQ(other->GetString("Alpha", &s), S_OK);
    EXPECT_STREQ(s, "first by name");

    // LoadBankFrom reads one object through the reader: group 0, flags 5 (update, keep group).
    QimPtr<XMemoryStream> in = XMemoryStream::CreateCopy(group.data(), uint32_t(group.size()));
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    ASSERT_EQ(reader->SetStream(in), S_OK);
    // Puts a different value in place first, so the text read after the load can only have come
    // from the bank.
    ASSERT_EQ(other->RegisterString("Alpha", "old", 0, kDataUpdate), S_OK);
    // "int" is still a string in this manager, and the load answers S_OK all the same.
    EXPECT_EQ(other->LoadBankFrom(reader), S_OK);
    reader->SetStream(nullptr);
    EXPECT_EQ(other->GetString("Alpha", &s), S_OK);
    EXPECT_STREQ(s, "first by name");
    EXPECT_EQ(other->GetString("zeta", &s), S_OK);  // flag 4 takes its group 1
    EXPECT_STREQ(s, "last by name");
}

// The level keeps the highest value reported, while texts are joined in the order of the calls
// until the report has grown past its limit.
TEST_F(DataBankTest, TheErrorReportJoinsTextsAndTruncatesOnce)
{
    XDataResourceManager* drm = MakeManager();
    drm->AddError(3, "");
    EXPECT_EQ(drm->GetErrorLevel(), 3u);
    // An empty text raises the level but adds nothing, so the next text starts the report without
    // a separator before it.
    EXPECT_EQ(drm->GetErrorText(), "");
    drm->AddError(1, "first");
    // A lower level does not pull the report down: after 3 and then 1 it stays 3.
    EXPECT_EQ(drm->GetErrorLevel(), 3u);
    EXPECT_EQ(drm->GetErrorText(), "first");
    drm->AddError(5, "second");
    EXPECT_EQ(drm->GetErrorLevel(), 5u);
    EXPECT_EQ(drm->GetErrorText(), "first\n------------------------------------\nsecond");
    drm->ClearErrors();
    EXPECT_EQ(drm->GetErrorLevel(), 0u);
    // The longest report that still accepts another text; the join is then allowed to run past
    // this length.
    const std::string limit(10239, 'x');
    drm->AddError(1, limit.c_str());
    drm->AddError(1, "more");  // at the limit: still joined
    const std::string joined = limit + "\n------------------------------------\nmore";
    EXPECT_EQ(drm->GetErrorText(), joined.c_str());
    drm->AddError(1, "dropped");
    drm->AddError(1, "dropped too");
    // The first text past the limit is replaced by the marker, and the second leaves no trace, so
    // the marker appears once.
    EXPECT_EQ(drm->GetErrorText(), (joined + "\n\nTRUNCATED...\n").c_str());
}

TEST_F(DataBankTest, TheResolversReportAtLevelsThreeFourAndFive)
{
    XDataResourceManager* drm = MakeManager();
    ErrorHookClassResolver* classes = drm->GetClassResolver();
    EXPECT_EQ(classes->FindClassByName("XDataBank"), XDataBank::GetClassObject());
    EXPECT_EQ(drm->GetErrorLevel(), 0u);
    // An unknown class name gives null and raises the level to 3, whereas the successful look-up
    // before it left the report untouched.
    EXPECT_EQ(classes->FindClassByName("NoSuchClass"), nullptr);
    EXPECT_EQ(drm->GetErrorLevel(), 3u);
    ErrorHookFieldResolver* fields = drm->GetFieldResolver();
    // Some names are expected and stay at level 0: "id" when unknown, and three field names when
    // missing. Other unknown fields report level 5 and other missing ones level 4.
    const struct {
        bool unknown;
        const char* name;
        uint32_t level;
    } cases[] = {{true, "id", 0}, {true, "Extra", 5}, {false, "InternalFlags", 0}, {false, "UserFlags", 0},
                 {false, "DxFieldCount", 0}, {false, "Value", 4}};
    for (const auto& c : cases) {
        // The level only rises until it is cleared, so without this the 5 from "Extra" would hide
        // the results of the cases after it.
        drm->ClearErrors();
        HRESULT hr = c.unknown ? fields->HandleUnknownFieldEvent(nullptr, c.name)
                               : fields->HandleMissingFieldEvent(nullptr, c.name);
        // Both handlers answer S_OK even when they report, so the outcome shows in the error level
        // and not in the result.
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(drm->GetErrorLevel(), c.level) << c.name;
    }
}

}  // namespace
