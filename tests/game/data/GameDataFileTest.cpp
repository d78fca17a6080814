// Populated set-ups and profiles through binary and XML object files, and files damaged on
// purpose: references to objects of another class, enum values without an item.
#include <cstring>

#include "tests/game/data/GameDataTest.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// Adds what these tests need to damage a file on purpose: a field lookup by name, a text swap that
// fails loudly, and a small binary file with two known byte positions.
class GameDataFileTest : public GameDataTest {
protected:
    // Compares names one by one and returns null when none matches. The tests below call through
    // the result at once, so the name passed in has to be the field's exact name.
    static const XFieldDescriptor* Field(XContainer* object, const char* name)
    {
        XContainerClass* cls = object->GetContainerClass();
        for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
            if (std::strcmp(cls->GetField(i)->GetName(), name) == 0) return cls->GetField(i);
        return nullptr;
    }
    // Changes the first match and leaves later ones alone. ASSERT_NE ends this helper but not the
    // test that called it, so after a miss the text goes on unchanged and the failure is already
    // recorded.
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // A set-up of one team and a scheme whose creature count and seed mark where the team's
    // and the scheme's object numbers stand in the binary file: the team's is the byte before
    // the count, the scheme's the byte after the seed.
    static std::string MarkedBinary(size_t* pTeamAt, size_t* pSchemeAt)
    {
        QimPtr<GameData> game = NewData<GameData>();
        game->m_Team.Append(NewData<TeamData>());
        game->SetScheme(NewData<SchemeData>());
        // No byte repeats within the two markers, and none is zero. Both are stored low byte
        // first, so 0xA1A2A3A4 stands in the file as A4 A3 A2 A1.
        game->SetNumPellums(0xA1A2A3A4u);
        game->SetRandomSeed(0xB1B2B3B4u);
        std::string bytes = WriteBinary(game);
        // Finds the eight bytes as one run, which works only while the count and the seed are
        // written directly after each other. A field put between them would break the search and
        // both offsets taken from it.
        size_t at = bytes.find("\xA4\xA3\xA2\xA1\xB4\xB3\xB2\xB1");
        // EXPECT_NE rather than ASSERT_NE, because the fatal form can't be used in a function that
        // returns a value.
        EXPECT_NE(at, std::string::npos);
        *pTeamAt = at - 1;
        *pSchemeAt = at + 8;
        return bytes;
    }
};

TEST_F(GameDataFileTest, PopulatedGameDataAndProfileComeBackFromBinaryFiles)
{
    QimPtr<GameData> game = PopulatedGameData();
    QimPtr<SaveGameData> profile = PopulatedProfile();
    // Both pointers are cast to the common base so that the braced list has a single element type.
    for (XContainer* original : {static_cast<XContainer*>(game.get()), static_cast<XContainer*>(profile.get())}) {
        SCOPED_TRACE(original->GetContainerClass()->GetName());
        QimPtr<IXSerializable> back;
        ASSERT_EQ(ReadBinary(WriteBinary(original), back.Receive()), S_OK);
        ASSERT_TRUE(back);
        // An empty string means no difference. The comparison looks at the classes before the
        // fields, so a root of another container class is reported as well.
        EXPECT_EQ(DeepDifference(original, static_cast<XContainer*>(back.get())), "");
    }
}

TEST_F(GameDataFileTest, PopulatedGameDataAndProfileComeBackExactlyFromXmlFiles)
{
    QimPtr<GameData> game = PopulatedGameData();
    QimPtr<SaveGameData> profile = PopulatedProfile();
    // The texts looked for below come from PopulatedTeam(0) and PopulatedScheme(0, 49):
    // 0x8000000000000001 is 9223372036854775809, 0xFEDCBA9876543210 is 18364758544493064720, and
    // the first two crate weights are 1/350 and 1/351.
    std::string gameXml = WriteXml(game);
    std::string profileXml = WriteXml(profile);
    // 64-bit sets in full, floats to nine significant digits, enums by item name without the
    // items' shared prefix (values worked out by hand and with a float32 round in python).
    for (const char* text : {"<ChallengesCompleted>9223372036854775809</ChallengesCompleted>",
                             "<WarZoneCompleted>18364758544493064720</WarZoneCompleted>",
                             "<ChanceInCrateWeight>0.00285714283</ChanceInCrateWeight>",
                             "<ChanceInCrateWeight>0.00284900283</ChanceInCrateWeight>",
                             "<TurnTime>0.333333343</TurnTime>", "<LogicType>Turn</LogicType>",
                             "<LevelType>ImageFile</LevelType>", "<Difficulty>GameBeginner</Difficulty>",
                             "<UIScreen>WarZone</UIScreen>", "<CheatMask>CheatLandscape003</CheatMask>"})
        EXPECT_NE(gameXml.find(text), std::string::npos) << text;
    EXPECT_NE(profileXml.find("<MusicVolume>0.333333343</MusicVolume>"), std::string::npos);
    // 65520 is 0xFFF0, the first slot of the ranking table. A signed 16-bit reading would print a
    // negative number instead.
    EXPECT_NE(profileXml.find("<RankingTableSlot>65520</RankingTableSlot>"), std::string::npos);
    for (auto [original, text] : {std::pair<XContainer*, const std::string*>{game, &gameXml}, {profile, &profileXml}}) {
        SCOPED_TRACE(original->GetContainerClass()->GetName());
        QimPtr<IXSerializable> back;
        ASSERT_EQ(ReadXml(*text, back.Receive()), S_OK);
        ASSERT_TRUE(back);
        EXPECT_EQ(DeepDifference(original, static_cast<XContainer*>(back.get())), "");
    }
}

TEST_F(GameDataFileTest, ReferenceToAnotherClassKeepsTheFieldAndTheArray)
{
    QimPtr<GameData> game = NewData<GameData>();
    QimPtr<SchemeData> scheme = NewData<SchemeData>();
    QimPtr<TeamData> team = NewData<TeamData>();
    game->SetScheme(scheme);
    game->m_Team.Append(team);
    QimPtr<TeamData> second = NewData<TeamData>();
    game->m_Team.Append(second);
    // Remembered so that the array object itself can be checked after the failed read, not just
    // its contents.
    QimArray* teams = game->m_Team.GetArray();
    DebugCapture log;
    {
        RecordingObjectInputStream in;
        // The cast matters: the value is pushed as an IXSerializable pointer, the form in which an
        // object reference is read, not as a TeamData pointer.
        in.Push(static_cast<IXSerializable*>(team.get()));
        // A negative HRESULT is a failure. The field must still hold the old scheme afterwards, so
        // the class has to be checked before the old reference is given up.
        EXPECT_LT(Field(game, "Scheme")->Read(&in, game), 0);
        EXPECT_EQ(game->GetScheme(), scheme.get());
    }
    EXPECT_NE(log.Text().find("Field Scheme: an object of class TeamData where class SchemeData is required"),
              std::string::npos)
        << log.Text();
    {
        // The array is held once and has the stored count, the case read in place otherwise.
        RecordingObjectInputStream in;
        // The stored count of 2 equals the present count. The first element is a proper team and
        // the second a scheme, so the read fails halfway through the array.
        in.Push(uint32_t{2}, static_cast<IXSerializable*>(team.get()), static_cast<IXSerializable*>(scheme.get()));
        EXPECT_LT(Field(game, "Team")->Read(&in, game), 0);
        ASSERT_EQ(game->m_Team.GetArray(), teams);
        ASSERT_EQ(game->m_Team.GetCount(), 2u);
        EXPECT_EQ(game->m_Team[0], team.get());
        EXPECT_EQ(game->m_Team[1], second.get());
        // Held by the local pointer and by the array. A failed read that released the old element,
        // or took it twice, would change this count.
        EXPECT_EQ(second->m_uRefCount, 2u);
    }
    // Checked after both streams are gone, so the local pointer and the game's field are the two
    // holders left.
    EXPECT_EQ(scheme->m_uRefCount, 2u);
}

TEST_F(GameDataFileTest, BinaryFileWithReferenceToAnotherClassIsRefused)
{
    size_t teamAt = 0, schemeAt = 0;
    std::string bytes = MarkedBinary(&teamAt, &schemeAt);
    {
        QimPtr<IXSerializable> root;
        ASSERT_EQ(ReadBinary(bytes, root.Receive()), S_OK);  // the file as written loads
    }
    std::string single = bytes;
    // Copying one byte is enough to redirect the reference, since each object number in this small
    // file takes a single byte. The file keeps its length and stays well formed otherwise.
    single[schemeAt] = bytes[teamAt];  // Scheme names the team
    std::string element = bytes;
    element[teamAt] = bytes[schemeAt];  // Team[0] names the scheme
    for (const std::string* file : {&single, &element}) {
        DebugCapture log;
        QimPtr<IXSerializable> root;
        EXPECT_LT(ReadBinary(*file, root.Receive()), 0);
        // A refused file must not hand out a partly loaded root along with the error.
        EXPECT_FALSE(root);
        EXPECT_NE(log.Text().find("where class"), std::string::npos);
    }
}

TEST_F(GameDataFileTest, XmlFileWithReferenceToAnotherClassIsRefused)
{
    QimPtr<GameData> game = NewData<GameData>();
    game->m_Team.Append(NewData<TeamData>());
    game->SetScheme(NewData<SchemeData>());
    std::string xml = WriteXml(game);
    std::string single = xml, element = xml;
    // The searched text includes the ids, id-1 for the team and id-2 for the scheme. If the writer
    // numbered objects differently, Replace would report it rather than let an undamaged file
    // through.
    Replace(single, "<Scheme href='id-2'/>", "<Scheme href='id-1'/>");
    Replace(element, "<Team href='id-1'/>", "<Team href='id-2'/>");
    for (const std::string* file : {&single, &element}) {
        DebugCapture log;
        QimPtr<IXSerializable> root;
        EXPECT_LT(ReadXml(*file, root.Receive()), 0);
        EXPECT_FALSE(root);
        EXPECT_NE(log.Text().find("where class"), std::string::npos);
    }
}

TEST_F(GameDataFileTest, EnumValueWithoutItemLoadsFromBinaryAndPrintsInvalid)
{
    QimPtr<GameData> game = NewData<GameData>();
    // The cast is needed because 9 is not the value of any named item. The binary file carries the
    // number itself, so it comes back as 9 and only the printed text shows that it is invalid.
    game->SetLogicType(static_cast<LogicType>(9));
    QimPtr<IXSerializable> back;
    ASSERT_EQ(ReadBinary(WriteBinary(game), back.Receive()), S_OK);
    auto* loaded = static_cast<GameData*>(static_cast<XContainer*>(back.get()));
    EXPECT_EQ(loaded->GetLogicType(), 9u);
    EXPECT_EQ(Printed([&](XTextStream& s) { Field(loaded, "LogicType")->ToText(s, loaded); }), "Invalid (9)");
}

// An item name that names nothing leaves the field at its constructed value.
TEST_F(GameDataFileTest, UnknownEnumItemInXmlKeepsTheConstructedValue)
{
    QimPtr<GameData> game = NewData<GameData>();
    game->SetLogicType(static_cast<LogicType>(3));
    std::string xml = WriteXml(game);
    ASSERT_EQ(xml.find("<LogicType>Turn</LogicType>"), std::string::npos);
    const size_t at = xml.find("<LogicType>");
    ASSERT_NE(at, std::string::npos);
    // The range runs from the opening tag up to the closing tag, which stays. The new text
    // therefore repeats the opening tag, giving <LogicType>Bogus</LogicType>.
    xml.replace(at, xml.find("</LogicType>") - at, "<LogicType>Bogus");
    QimPtr<IXSerializable> root;
    ASSERT_EQ(ReadXml(xml, root.Receive()), S_OK);
    ASSERT_TRUE(root);
    // Compared with a new object instead of a fixed item, so the test follows the constructor if
    // its value changes.
    QimPtr<GameData> fresh = NewData<GameData>();
    EXPECT_EQ(static_cast<GameData*>(static_cast<XContainer*>(root.get()))->GetLogicType(), fresh->GetLogicType());
}

}  // namespace
