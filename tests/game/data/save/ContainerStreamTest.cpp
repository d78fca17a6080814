// The container stream: the byte fixtures worked out by hand, round trips of whole profiles,
// and the writer and reader refusing what the format cannot carry or the bytes do not hold.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/data/save/tNetStream.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/data/save/StreamTestLink.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian pieces of expected streams.
void Le(Bytes& b, uint64_t value, int width)
{
    // Lowest byte first: value 0x1234 with width 2 gives 0x34, 0x12. The 64-bit parameter keeps
    // the shift in range up to width 8.
    for (int i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// A string travels as its characters and a closing zero, with no length before it, so an empty one
// is a single zero byte.
void Text(Bytes& b, const char* p)
{
    b.insert(b.end(), p, p + std::strlen(p));
    b.push_back(0);
}

// Gives each test one stream whose class list is filled in SetUp. A container starts with the
// index of its class in that list: 0 profile, 1 team, 2 scheme, 3 string name, 4 weapon entry, 5
// rank, 6 trophy, 7 test link. The expected bytes below depend on this order, so a class put in
// between would change them.
class ContainerStreamTest : public GameDataTest {
protected:
    void QueueTestClasses() override
    {
        GameDataTest::QueueTestClasses();
        // Without this the last registration in SetUp would be refused, as the stream takes only
        // class ids the engine knows.
        QimClass::QueueRegistration(StreamTestLink::GetClassObject());
    }
    void SetUp() override
    {
        GameDataTest::SetUp();
        // The profile's list, then the test link class at index 7.
        for (QimClass* c : {SaveGameData::GetClassObject(), TeamData::GetClassObject(), SchemeData::GetClassObject(),
                            StringName::GetClassObject(), WeaponSchemeData::GetClassObject(),
                            RankData::GetClassObject(), TrophyData::GetClassObject(),
                            StreamTestLink::GetClassObject()})
            ASSERT_EQ(m_stream.RegisterContainerClass(*c->GetClassId()), S_OK);
    }
    // Returns its own copy, so that a test can hold one message while the stream writes the next.
    // A failed write is reported but does not stop the test; the result is then empty.
    Bytes Written(XContainer* p)
    {
        EXPECT_EQ(m_stream.WriteContainer(p), S_OK);
        uint32_t n = 0;
        const uint8_t* b = m_stream.GetBuffer(&n);
        return Bytes(b, b + n);
    }

    tNetStream m_stream;
};

TEST_F(ContainerStreamTest, WeaponEntryStringNameAndEmptyValues)
{
    QimPtr<WeaponSchemeData> entry = NewData<WeaponSchemeData>();
    entry->SetAmmo(3);
    entry->SetChanceInCrateWeight(1.0f);
    // Three fields of four bytes make 12; the size leaves out the class index, so 13 bytes are
    // written. The last four are 1.0f, bits 0x3F800000, lowest byte first.
    EXPECT_EQ(m_stream.GetContainerSize(entry), 12u);
    EXPECT_EQ(Written(entry), (Bytes{0x04, 3, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}));

    QimPtr<StringName> name = NewData<StringName>();
    name->SetName("abc");
    name->SetTranslatable(true);
    EXPECT_EQ(m_stream.GetContainerSize(name), 5u);
    EXPECT_EQ(Written(name), (Bytes{0x03, 0x61, 0x62, 0x63, 0x00, 0x01}));
    name->SetName("");
    EXPECT_EQ(Written(name), (Bytes{0x03, 0x00, 0x01}));

    // A new trophy record: two bytes, fourteen zero words, eleven empty arrays.
    QimPtr<TrophyData> trophy = NewData<TrophyData>();
    Bytes expected{0x06, 0, 0};
    expected.resize(3 + 56, 0);
    expected.resize(expected.size() + 22, 0);
    // 2 + 56 + 22 = 80, and the index in front makes 81 bytes.
    EXPECT_EQ(m_stream.GetContainerSize(trophy), 80u);
    EXPECT_EQ(Written(trophy), expected);
}

TEST_F(ContainerStreamTest, TrophyArraysCarryTheirCountsAndEntries)
{
    QimPtr<TrophyData> trophy = NewData<TrophyData>();
    trophy->SetuTotalKills(0xAB);
    trophy->SetuWeaponUtilitiesUsedHi(0x01020304);
    // Counts in stream order: challenge times, war zone times, the four online arrays, then the
    // five ranking table arrays.
    const uint32_t counts[11] = {35, 35, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    int32_t* times = trophy->m_ChallengeTimes.MakeWritable(35);
    // The entries all differ, from -1 down to -35, so a swapped or skipped one shows.
    for (int32_t i = 0; i < 35; ++i) times[i] = -1 - i;
    // New entries are not cleared: every one is set.
    std::memset(trophy->m_WarZoneTimes.MakeWritable(35), 0, 35 * 4);
    for (auto* a : {&trophy->m_OnlineGamesPlayed, &trophy->m_OnlineGamesWon, &trophy->m_OnlineKills,
                    &trophy->m_OnlineDamage})
        std::memset(a->MakeWritable(4), 0, 16);
    // Strings are objects, so they are not cleared with memset like the numbers; entries 0, 2 and
    // 3 are left alone and expected as empty text.
    XString* ids = trophy->m_RankingTableNPID.MakeWritable(4);
    ids[1] = "np";
    uint32_t* sizes = trophy->m_RankingTableSize.MakeWritable(4);
    std::memset(sizes, 0, 16);
    sizes[3] = 0xCAFEF00Du;
    std::memset(trophy->m_RankingTablePosition.MakeWritable(4), 0, 16);
    uint16_t* slots = trophy->m_RankingTableSlot.MakeWritable(4);
    std::memset(slots, 0, 8);
    slots[0] = 0x1234;
    std::memset(trophy->m_RankingTableRefreshGames.MakeWritable(4), 0, 8);

    Bytes e{0x06, 0xAB, 0x00};
    // uWeaponUtilitiesUsedHi is the last of the fourteen words, so thirteen zero words stand
    // before it.
    for (int i = 0; i < 13; ++i) Le(e, 0, 4);
    Le(e, 0x01020304, 4);
    Le(e, counts[0], 2);
    for (int32_t i = 0; i < 35; ++i) Le(e, static_cast<uint32_t>(-1 - i), 4);
    for (int a = 1; a < 6; ++a) {
        Le(e, counts[a], 2);
        for (uint32_t i = 0; i < counts[a]; ++i) Le(e, 0, 4);
    }
    Le(e, 4, 2);
    Text(e, ""), Text(e, "np"), Text(e, ""), Text(e, "");
    Le(e, 4, 2), Le(e, 0, 4), Le(e, 0, 4), Le(e, 0, 4), Le(e, 0xCAFEF00Du, 4);
    Le(e, 4, 2);
    for (int i = 0; i < 4; ++i) Le(e, 0, 4);
    // Slots are 16-bit, so this array takes 2 + 4 * 2 = 10 bytes where the one before it takes 18.
    Le(e, 4, 2), Le(e, 0x1234, 2), Le(e, 0, 2), Le(e, 0, 2), Le(e, 0, 2);
    Le(e, 4, 2);
    for (int i = 0; i < 4; ++i) Le(e, 0, 2);
    const Bytes written = Written(trophy);
    // The lengths have to match before the loop, or it could index past the end of the shorter
    // vector. Here both are 479 bytes, which makes the size without the index 478.
    ASSERT_EQ(written.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) ASSERT_EQ(written[i], e[i]) << i;
    EXPECT_EQ(m_stream.GetContainerSize(trophy), e.size() - 1);
}

TEST_F(ContainerStreamTest, ProfileRoundTripsWholeAndWritesTheSameBytesTwice)
{
    QimPtr<SaveGameData> profile = PopulatedProfile();
    const Bytes first = Written(profile);
    EXPECT_EQ(first.size(), m_stream.GetContainerSize(profile) + 1u);
    EXPECT_EQ(first[0], 0x00);
    // A second message replaces the first.
    QimPtr<StringName> name = NewData<StringName>();
    // A short message between two long ones: the index, the zero of the empty name and the bool
    // byte. Neither the length nor the bytes of the profile may linger, and the profile must then
    // write as before.
    EXPECT_EQ(Written(name).size(), 3u);
    EXPECT_EQ(Written(profile), first);

    QimPtr<SaveGameData> back = NewData<SaveGameData>();
    // The stream reads in place: its read pointer is compared with addresses inside this vector
    // below, so the vector has to outlive the read.
    m_stream.SetReadPointer(first.data(), first.size());
    ASSERT_EQ(m_stream.RereadContainer(back), S_OK);
    EXPECT_EQ(m_stream.GetReadPointer(), first.data() + first.size());
    EXPECT_EQ(DeepDifference(profile, back), "");

    XContainer* made = nullptr;
    m_stream.SetReadPointer(first.data(), first.size());
    // No target is given here: the stream picks the class from the first byte, 0 for SaveGameData,
    // and makes the object itself.
    ASSERT_EQ(m_stream.ReadContainer(&made), S_OK);
    QimPtr<XContainer> hold;
    hold.Attach(made);
    EXPECT_EQ(DeepDifference(profile, made), "");
}

// A profile laid out by hand (python3, field by field; kept as a fuzz seed) reads with the
// values placed there and writes back to the same bytes.
TEST_F(ContainerStreamTest, HandWrittenProfileReadsAndWritesBack)
{
    // Four levels up from tests/game/data/save is the directory that holds fuzz, so moving this
    // source file means changing the path.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/container_stream/profile_small",
                     std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    // A seed that cannot be opened gives an empty vector, and the test stops here instead of
    // failing later in the read.
    ASSERT_EQ(bytes.size(), 840u);
    QimPtr<SaveGameData> profile = NewData<SaveGameData>();
    m_stream.SetReadPointer(bytes.data(), bytes.size());
    ASSERT_EQ(m_stream.RereadContainer(profile), S_OK);
    ASSERT_EQ(profile->m_Team.GetCount(), 1u);
    const TeamData* team = profile->m_Team[0];
    EXPECT_STREQ(team->GetTeamName().c_str(), "Team 0");
    EXPECT_STREQ(team->m_PellumNames[1].c_str(), "B");
    EXPECT_EQ(team->GetNetworkRank()->GetPellumsLost(), 35u);
    EXPECT_EQ(team->GetVictoryDance(), 255u);
    EXPECT_EQ(team->GetNumPellums(), 4u);
    ASSERT_EQ(profile->m_Scheme.GetCount(), 1u);
    const SchemeData* scheme = profile->m_Scheme[0];
    EXPECT_STREQ(scheme->GetSchemeName()->GetName().c_str(), "FEText.Easy");
    ASSERT_EQ(scheme->m_WeaponData.GetCount(), 2u);
    EXPECT_EQ(scheme->m_WeaponData[1]->GetAmmo(), 1u);
    EXPECT_EQ(scheme->GetRoundTime(), 900.0f);
    EXPECT_EQ(scheme->GetNumberOfDrums(), 4u);
    const TrophyData* trophy = profile->GetCurrentTrophyData();
    EXPECT_EQ(trophy->m_ChallengeTimes.GetCount(), 35u);
    EXPECT_EQ(trophy->m_ChallengeTimes[34], -1);
    EXPECT_EQ(trophy->GetuWeaponUtilitiesUsedHi(), 13u);
    EXPECT_EQ(profile->GetSfxVolume(), 0.5f);
    EXPECT_EQ(profile->GetnLockFlags1(), 1u);
    EXPECT_EQ(profile->GetnLockFlags2(), 8u);
    EXPECT_EQ(profile->GetGold(), 100u);
    EXPECT_FALSE(profile->GetbShowHints());
    // Equal bytes also require the seed's bools to be 0 or 1, since any other true value would be
    // written back as 1.
    EXPECT_EQ(Written(profile), bytes);
}

// A team may have no rank records (a set-up's teams made without them): each empty record is
// the one byte 0xFF where a rank record would stand, and reads back as no record.
TEST_F(ContainerStreamTest, ATeamWithoutRankRecordsTravelsAndArrivesWithoutThem)
{
    QimPtr<TeamData> team = NewData<TeamData>();
    team->SetTeamName("T");
    team->SetPlayerID(16);
    team->SetPellumsHealth(100);
    team->SetVictoryDance(255);
    team->SetNumPellums(4);
    Bytes e{0x01};
    Text(e, "T");
    Text(e, "");
    Le(e, 0, 2);
    e.insert(e.end(), {0xFF, 0xFF, 0xFF});
    Le(e, 0, 4);  // gravestone
    Text(e, "");
    Text(e, "");
    for (uint32_t v : {0u, 16u, 100u}) Le(e, v, 4);  // control, player, health
    Le(e, 0, 1);   // artillery
    Le(e, 0, 4);   // challenge
    Le(e, 0, 8);   // challenges completed
    Le(e, 0, 4);   // war zone
    Le(e, 0, 8);   // war zones completed
    for (uint32_t v : {255u, 0u, 0u, 0u, 0u, 0u}) Le(e, v, 4);  // dance, fort, group, helmet, skin, tutorial
    Le(e, 0, 1);  // affiliation
    Le(e, 4, 4);
    Le(e, 0, 1);
    // The index and 81 bytes of fields. With its three rank records the same team would take 25
    // bytes in place of each 0xFF, 72 more.
    ASSERT_EQ(e.size(), 82u);
    EXPECT_EQ(Written(team), e);
    EXPECT_EQ(m_stream.GetContainerSize(team), 81u);

    // Read over a team that had all three records: none is left.
    QimPtr<TeamData> there = PopulatedTeam(3);
    // Makes sure that there is a record to remove; otherwise the null checks below would prove
    // nothing.
    ASSERT_NE(there->GetNetworkRank(), nullptr);
    m_stream.SetReadPointer(e.data(), e.size());
    ASSERT_EQ(m_stream.RereadContainer(there), S_OK);
    EXPECT_EQ(m_stream.GetReadPointer(), e.data() + e.size());
    EXPECT_EQ(there->GetDeathMatchRank(), nullptr);
    EXPECT_EQ(there->GetTotalMatchRank(), nullptr);
    EXPECT_EQ(there->GetNetworkRank(), nullptr);
    EXPECT_EQ(there->GetPlayerID(), 16u);
    EXPECT_EQ(DeepDifference(team, there), "");

    // One record of three, inside a profile: each rank record costs its 24 bytes and index.
    QimPtr<TeamData> one = PopulatedTeam(5);
    const uint32_t full = m_stream.GetContainerSize(one);
    one->SetDeathMatchRank(nullptr);
    one->SetNetworkRank(nullptr);
    // Two records of 25 bytes go and two single 0xFF bytes take their place, so the team shrinks
    // by 48.
    EXPECT_EQ(m_stream.GetContainerSize(one), full - 2u * 25u + 2u);
    QimPtr<SaveGameData> profile = PopulatedProfile();
    // Schemes and trophies follow the teams in the stream, so they only read right if each 0xFF is
    // taken as exactly one byte.
    profile->m_Team.Append(one);
    const Bytes bytes = Written(profile);
    XContainer* made = nullptr;
    m_stream.SetReadPointer(bytes.data(), bytes.size());
    ASSERT_EQ(m_stream.ReadContainer(&made), S_OK);
    QimPtr<XContainer> hold;
    hold.Attach(made);
    EXPECT_EQ(DeepDifference(profile, made), "");
    const auto* arrived = static_cast<SaveGameData*>(made);
    const TeamData* last = arrived->m_Team[arrived->m_Team.GetCount() - 1];
    EXPECT_EQ(last->GetDeathMatchRank(), nullptr);
    ASSERT_NE(last->GetTotalMatchRank(), nullptr);
    EXPECT_EQ(last->GetNetworkRank(), nullptr);
}

TEST_F(ContainerStreamTest, ReadingReplacesArraysAndKeepsUnstreamedFields)
{
    QimPtr<SaveGameData> three = NewData<SaveGameData>();
    for (uint32_t i = 0; i < 3; ++i) three->m_Team.Append(PopulatedTeam(i));
    // The writer refuses a profile whose trophy reference is null, so one has to be set before
    // Written.
    three->SetCurrentTrophyData(NewData<TrophyData>());
    for (uint32_t i = 0; i < 1; ++i) three->m_Scheme.Append(PopulatedScheme(i, 2));
    const Bytes bytes = Written(three);
    QimPtr<SaveGameData> five = PopulatedProfile();
    for (uint32_t i = 0; i < 3; ++i) five->m_Team.Append(PopulatedTeam(20 + i));
    ASSERT_EQ(five->m_Team.GetCount(), 5u);
    // Kept to show that the read fills this same object and does not put another in its place.
    SaveGameData* const object = five;
    m_stream.SetReadPointer(bytes.data(), bytes.size());
    ASSERT_EQ(m_stream.RereadContainer(five), S_OK);
    EXPECT_EQ(five.get(), object);
    EXPECT_EQ(five->m_Team.GetCount(), 3u);
    EXPECT_EQ(DeepDifference(three, five), "");

    // The pointer field has no bytes: it keeps the target's value.
    QimPtr<StreamTestLink> link = MakeLinkChain(2);
    link->SetBig(0x0102030405060708ull);
    const XMath::XVector3f at{1.5f, -2.0f, 0.25f};
    link->SetPosition(&at);
    // One link takes 27 bytes: index 1, value 4, big number 8, three floats 12, child count 2. The
    // child stands directly after its parent's count, here with value 2, zeros and no children of
    // its own.
    Bytes e{0x07};
    Le(e, 1, 4), Le(e, 0x0102030405060708ull, 8), Le(e, 0x3FC00000, 4), Le(e, 0xC0000000, 4), Le(e, 0x3E800000, 4);
    Le(e, 1, 2);
    e.push_back(0x07), Le(e, 2, 4), Le(e, 0, 8), Le(e, 0, 4), Le(e, 0, 4), Le(e, 0, 4), Le(e, 0, 2);
    const Bytes chain = Written(link);
    EXPECT_EQ(chain, e);
    QimPtr<StreamTestLink> target = NewData<StreamTestLink>();
    // Only the address is used, as a value that the stream's bytes do not hold; the int itself is
    // not read.
    int marker = 0;
    target->SetTag(&marker);
    m_stream.SetReadPointer(chain.data(), chain.size());
    ASSERT_EQ(m_stream.RereadContainer(target), S_OK);
    EXPECT_EQ(target->GetTag(), &marker);
    EXPECT_EQ(target->GetBig(), 0x0102030405060708ull);
    EXPECT_EQ(target->GetPosition()->y, -2.0f);
    ASSERT_NE(NextLink(target), nullptr);
    EXPECT_EQ(NextLink(target)->GetValue(), 2);
}

// RereadContainer goes by the class of its target, not by the recorded index: the 24 bytes are
// taken as six rank fields and not as text. The words 1 to 6, each repeated in all four bytes,
// show that the first lands in the rank points and the last in the lost pellums.
TEST_F(ContainerStreamTest, RereadIntoAnotherClassReadsThatClassesFields)
{
    Bytes bytes{0x03};  // recorded as a StringName
    for (uint32_t v = 1; v <= 6; ++v) Le(bytes, v * 0x01010101u, 4);
    QimPtr<RankData> rank = NewData<RankData>();
    m_stream.SetReadPointer(bytes.data(), bytes.size());
    ASSERT_EQ(m_stream.RereadContainer(rank), S_OK);
    EXPECT_EQ(rank->GetRankPoints(), 0x01010101u);
    EXPECT_EQ(rank->GetPellumsLost(), 0x06060606u);
}

TEST_F(ContainerStreamTest, WriterRefusesWhatTheFormatCannotCarry)
{
    // No trophy class in this list.
    tNetStream partial;
    for (QimClass* c : {SaveGameData::GetClassObject(), TeamData::GetClassObject()})
        ASSERT_EQ(partial.RegisterContainerClass(*c->GetClassId()), S_OK);
    QimPtr<SaveGameData> profile = NewData<SaveGameData>();
    profile->SetCurrentTrophyData(NewData<TrophyData>());
    // Starts at 99 so that the zero below must come from GetBuffer: after a refused write the
    // buffer is empty, with no half-written container in it.
    uint32_t length = 99;
    EXPECT_EQ(partial.WriteContainer(profile), E_FAIL);
    partial.GetBuffer(&length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(partial.GetContainerSize(profile), 0u);

    // Leaves a whole message in the stream, so the first refused case also shows that an older
    // message does not survive a failed write.
    const Bytes good = Written(profile);
    ASSERT_FALSE(good.empty());
    const struct {
        const char* pName;
        std::function<QimPtr<XContainer>()> make;
    } cases[] = {
        {"null trophy reference", [] { return QimPtr<XContainer>(NewData<SaveGameData>()); }},
        {"scheme without a name", [] {
             QimPtr<SaveGameData> p = NewData<SaveGameData>();
             // The trophies are set so that the nameless scheme is the only reason left to refuse.
             p->SetCurrentTrophyData(NewData<TrophyData>());
             p->m_Scheme.Append(NewData<SchemeData>());
             return QimPtr<XContainer>(p.get());
         }},
        {"65,536 entries", [] {
             QimPtr<TrophyData> t = NewData<TrophyData>();
             // One more than a two-byte count can hold: 65536 is 0x10000 and would be written as
             // 0.
             t->m_WarZoneTimes.MakeWritable(65536);
             return QimPtr<XContainer>(t.get());
         }},
        {"a zero byte in a string", [] {
             QimPtr<StringName> n = NewData<StringName>();
             // The length 3 is passed so that the text is not cut at its inner zero. Written out,
             // that zero would end the string after "a", and a reader would take "b" for the next
             // field.
             n->SetName(XString("a\0b", 3));
             return QimPtr<XContainer>(n.get());
         }},
        {"nine levels", [] { return QimPtr<XContainer>(MakeLinkChain(9).get()); }},
        {"null", [] { return QimPtr<XContainer>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        QimPtr<XContainer> object = c.make();
        EXPECT_EQ(m_stream.WriteContainer(object), E_FAIL);
        m_stream.GetBuffer(&length);
        EXPECT_EQ(length, 0u);
    }
    QimPtr<TrophyData> most = NewData<TrophyData>();
    // The largest count that fits. The entries are not set, so only the length is compared: 81
    // bytes of an empty trophy record plus four for each entry.
    most->m_WarZoneTimes.MakeWritable(65535);
    EXPECT_EQ(Written(most).size(), 81u + 65535u * 4u);
    QimPtr<StreamTestLink> eight = MakeLinkChain(8);
    EXPECT_EQ(Written(eight).size(), 8u * 27u);

    // A cycle is refused at the depth limit instead of recursing for ever.
    QimPtr<StreamTestLink> loop = MakeLinkChain(2);
    NextLink(loop)->m_Children.Append(loop);
    EXPECT_EQ(m_stream.WriteContainer(loop), E_FAIL);
    // Opens the ring again before the pointers go: two counted objects that refer to each other
    // would otherwise never be released.
    NextLink(loop)->m_Children.Remove(0, 1);
}

// The 256th class would take the index of the empty reference.
TEST_F(ContainerStreamTest, RegistrationRefusesUnknownIdsAndThe256thClass)
{
    tNetStream stream;
    const GUID unknown = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    EXPECT_EQ(stream.RegisterContainerClass(unknown), E_FAIL);
    EXPECT_EQ(stream.GetClassCount(), 0u);
    // The same id may be registered again and takes a new index each time, here 0 to 254.
    for (uint32_t i = 0; i < 255; ++i) ASSERT_EQ(stream.RegisterContainerClass(CLSID_RankData), S_OK);
    EXPECT_EQ(stream.RegisterContainerClass(CLSID_RankData), E_FAIL);
    EXPECT_EQ(stream.GetClassCount(), 255u);
}

// Each damaged block fails, leaves the target as it was and the read cursor where it stood.
TEST_F(ContainerStreamTest, ReaderRefusesDamagedBlocksAndLeavesTheTargetUntouched)
{
    QimPtr<SaveGameData> profile = PopulatedProfile();
    const Bytes good = Written(profile);
    QimPtr<SaveGameData> target = PopulatedProfile();
    // Set on the target alone, so that a read which stored the block's gold would show against the
    // copy taken next.
    target->SetGold(77);
    QimPtr<SaveGameData> before = static_cast<SaveGameData*>(XContainer::Clone(target));
    // Tries a block both ways. RereadContainer reads it as a profile whatever its first byte says,
    // while ReadContainer goes by that byte, so blocks that begin with 0x02, 0x03 or 0x06 reach
    // the scheme, string name and trophy fields only through the second call.
    auto refused = [&](const Bytes& bytes, const char* what) {
        SCOPED_TRACE(what);
        m_stream.SetReadPointer(bytes.data(), bytes.size());
        EXPECT_EQ(m_stream.RereadContainer(target), E_FAIL);
        EXPECT_EQ(m_stream.GetReadPointer(), bytes.data());
        EXPECT_EQ(DeepDifference(before, target), "");
        // Starts as a non-null value that is never followed, so the null below shows that the
        // reader cleared it.
        XContainer* made = reinterpret_cast<XContainer*>(1);
        m_stream.SetReadPointer(bytes.data(), bytes.size());
        EXPECT_EQ(m_stream.ReadContainer(&made), E_FAIL);
        EXPECT_EQ(made, nullptr);
    };
    // Every cut of the profile.
    for (size_t n = 0; n < good.size(); ++n) {
        // Each cut gets its own vector of n bytes, so that a read past its end leaves the
        // allocation and a memory checker can see it. The empty block, n = 0, is among them.
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        m_stream.SetReadPointer(cut.data(), cut.size());
        ASSERT_EQ(m_stream.RereadContainer(target), E_FAIL) << n;
    }
    // One compare after all the cuts is enough, since a change made by any of them would still be
    // there.
    EXPECT_EQ(DeepDifference(before, target), "");

    refused(Bytes{0x08}, "index at the class count");
    refused(Bytes{0xFF}, "index 255");
    // Only a rank record may be empty: not the profile's trophies, nor a scheme's name.
    refused(Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, "empty trophy reference");
    // The name is the first field of a scheme, so the 0xFF stands directly behind the index.
    refused(Bytes{0x02, 0xFF}, "empty scheme name");
    // The first team's place holds a class index past the list.
    Bytes badNested{0x00, 0x01, 0x00, 0x09};
    // One team is announced, but its index is 9 and the list ends at 7.
    refused(badNested, "nested index past the list");
    // A scheme whose name is a rank record.
    Bytes wrongClass{0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x05};
    // 24 zero bytes complete the rank record's six fields, so the record itself is whole and only
    // its class is out of place.
    wrongClass.resize(wrongClass.size() + 24, 0);
    refused(wrongClass, "nested class not the field's");
    Bytes hugeCount{0x00, 0xFF, 0xFF, 0x01};
    // 65,535 teams are announced with a single byte left to read.
    refused(hugeCount, "team count past the end");
    Bytes trophyCount{0x06, 0, 0};
    // Zeros up to the end of the fourteen words, so that the next two bytes are the count of the
    // first array, which has no entries behind it.
    trophyCount.resize(3 + 56, 0);
    Le(trophyCount, 0xFFFF, 2);
    refused(trophyCount, "array count past the end");
    refused(Bytes{0x03, 'a', 'b'}, "string without its zero");

    // Nine nested links are one too many; eight read.
    Bytes deep;
    // Each round adds one link of 27 bytes: the index, 24 zero bytes of fields and the child
    // count, which is 1 for the first eight and 0 for the last.
    for (int i = 0; i < 9; ++i) {
        deep.push_back(0x07);
        deep.resize(deep.size() + 24, 0);
        Le(deep, i < 8 ? 1 : 0, 2);
    }
    QimPtr<StreamTestLink> link = NewData<StreamTestLink>();
    m_stream.SetReadPointer(deep.data(), deep.size());
    EXPECT_EQ(m_stream.RereadContainer(link), E_FAIL);
    // Even the outermost link, which is within the limit, must not have received a child from the
    // refused block.
    EXPECT_EQ(NextLink(link), nullptr);
    // Dropping the first 27 bytes removes the outermost link, and what is left is a whole chain of
    // eight.
    const Bytes eight(deep.begin() + 27, deep.end());
    m_stream.SetReadPointer(eight.data(), eight.size());
    EXPECT_EQ(m_stream.RereadContainer(link), S_OK);
    uint32_t levels = 0;
    for (StreamTestLink* l = link; l; l = NextLink(l)) ++levels;
    EXPECT_EQ(levels, 8u);
}

TEST_F(ContainerStreamTest, AnyNonZeroBoolByteReadsAsTrue)
{
    QimPtr<StringName> name = NewData<StringName>();
    const Bytes bytes{0x03, 'x', 0, 0x7E};
    m_stream.SetReadPointer(bytes.data(), bytes.size());
    ASSERT_EQ(m_stream.RereadContainer(name), S_OK);
    EXPECT_TRUE(name->GetTranslatable());
    // The writer has one form for true, so a block with another non-zero byte reads well but does
    // not come back byte for byte.
    EXPECT_EQ(Written(name), (Bytes{0x03, 'x', 0, 0x01}));
}

}  // namespace
