// The two state blocks byte by byte: every field at its offset, the reserved words holding the
// guard pattern, the padding holding the allocator's fill, and nothing else in the block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "tests/game/GameTestTasks.h"

namespace {

// Offsets and sizes are in bytes from the start of the block. member points into a living task's
// m_State, and ExpectFieldsAtOffsets writes through it, so a list of spans must not outlive its
// task.
struct Span {
    uint32_t offset, size;
    void* member;  // the field as the class names it; null for reserved words and padding
};

enum class Kind { kField, kReserved, kPadding };

// Every byte of the block belongs to exactly one span of one kind.
void ExpectCoverage(const std::vector<Span>& fields, const std::vector<Span>& reserved, const std::vector<Span>& padding,
                    uint32_t size)
{
    // Counts the spans that claim each byte: 0 at the end is a gap in the lists, 2 an overlap.
    std::vector<int> owner(size, 0);
    for (const auto* list : {&fields, &reserved, &padding})
        for (const Span& s : *list)
            for (uint32_t i = s.offset; i < s.offset + s.size; ++i) {
                // Stops before the write below could run past the end of owner.
                ASSERT_LT(i, size);
                ++owner[i];
            }
    for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(owner[i], 1) << "byte " << i;
}

// The buffer includes the suspended byte after the block, and SaveState must report exactly the
// size that GetStateSize promised.
template <class Task>
std::vector<uint8_t> Save(Task& task)
{
    std::vector<uint8_t> block(task.GetStateSize());
    EXPECT_EQ(task.SaveState(block.data()), block.size());
    return block;
}

// Fills each field through its member with a value of its own, then looks for that value at the
// field's offset, so two swapped fields show up. Both loops must step the value in the same way.
// The turn block's 226 fields take 1 to 226; a list of more than 254 would begin to repeat values.
// The task's state is nonsense afterwards, so it must not be updated again.
void ExpectFieldsAtOffsets(TaskObject& task, const std::vector<Span>& fields)
{
    uint8_t value = 1;
    for (const Span& f : fields) {
        std::memset(f.member, value, f.size);
        if (++value == 0xFA) ++value;  // never the fill
    }
    std::vector<uint8_t> block(task.GetStateSize());
    task.SaveState(block.data());
    value = 1;
    for (const Span& f : fields) {
        for (uint32_t i = 0; i < f.size; ++i) ASSERT_EQ(block[f.offset + i], value) << "field at " << f.offset;
        if (++value == 0xFA) ++value;
    }
}

// Needs a block from a newly made task. A constructor that cleared the whole State would turn the
// padding to 0 and fail here. Reserved spans are read as whole words, so their sizes must be
// multiples of 4.
void ExpectGuardsAndFill(const std::vector<uint8_t>& block, const std::vector<Span>& reserved, const std::vector<Span>& padding)
{
    for (const Span& r : reserved)
        for (uint32_t i = 0; i < r.size; i += 4) {
            uint32_t w;
            std::memcpy(&w, &block[r.offset + i], 4);
            EXPECT_EQ(w, 0xC01EE10Cu) << "reserved word at " << r.offset + i;
        }
    for (const Span& p : padding)
        for (uint32_t i = 0; i < p.size; ++i) EXPECT_EQ(block[p.offset + i], 0xFA) << "padding at " << p.offset + i;
}

using TurnStateBlockTest = GameTest;

// The size is the 1288 bytes of the block plus one suspended byte. Changing a field's size or
// place breaks the layout of blocks already saved, and this test shows where.
TEST_F(TurnStateBlockTest, TeamLogicBlock)
{
    QimPtr<TeamLogic> teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
    ASSERT_TRUE(teams);
    EXPECT_EQ(teams->GetStateSize(), 1289u);
    TeamLogic::State& s = teams->m_State;
    std::vector<Span> fields, reserved, padding;
    for (uint32_t t = 0; t < 4; ++t) {
        TeamLogic::TeamRecord& r = s.teams[t];
        // Team records are 260 bytes apart, so team 1 starts at 260 and the four end at 1040.
        const uint32_t b = 260 * t;
        reserved.push_back({b, 8, nullptr});
        fields.insert(fields.end(), {{b + 8, 16, r.auPellums}, {b + 24, 4, &r.uCount}, {b + 28, 4, &r.nRotation},
                                     {b + 32, 4, &r.uStatus}, {b + 36, 4, &r.uPlayerId}, {b + 40, 4, &r.uAlliedGroup},
                                     {b + 44, 4, &r.uHealth}, {b + 48, 4, &r.uEnemyHealth}, {b + 52, 4, &r.uTurnsTaken},
                                     {b + 56, 1, &r.bComputer}, {b + 60, 196, r.anAmmo}, {b + 256, 4, &r.uVictoryDance}});
        // bComputer is a single byte at 56; three bytes of padding bring the ammo to the next word
        // at 60.
        padding.push_back({b + 57, 3, nullptr});
    }
    reserved.push_back({1040, 16, nullptr});
    for (uint32_t a = 0; a < 4; ++a) {
        TeamLogic::AllianceRecord& r = s.alliances[a];
        // An alliance record takes 28 bytes: count 4, teams 12, position 4 and two reserved words.
        // Four of them run from 1056 to 1168.
        const uint32_t b = 1056 + 28 * a;
        fields.insert(fields.end(), {{b, 4, &r.uCount}, {b + 4, 12, r.auTeams}, {b + 16, 4, &r.uPosition}});
        reserved.push_back({b + 20, 8, nullptr});
    }
    reserved.push_back({1168, 4, nullptr});
    const std::pair<uint32_t, TeamLogic::Field*> matchFields[] = {
        {1172, &s.teamCount},      {1184, &s.livingAlliances}, {1196, &s.livingHumanTeams},
        {1208, &s.currentAlliance}, {1220, &s.allianceSlots},   {1232, &s.computerCursor},
        {1244, &s.humanToggle},    {1256, &s.leader},          {1268, &s.winner}};
    // Each of these values is followed by two reserved words, which makes 12 bytes. Nine of them
    // fill 1172 to 1280.
    for (auto [offset, field] : matchFields) {
        fields.push_back({offset, 4, &field->uValue});
        reserved.push_back({offset + 4, 8, nullptr});
    }
    fields.push_back({1280, 4, &s.uInitialComputerHealth});
    reserved.push_back({1284, 4, nullptr});
    ExpectCoverage(fields, reserved, padding, 1288);

    ExpectGuardsAndFill(Save(*teams), reserved, padding);
    // The suspended byte lies outside m_State, so filling the fields leaves it alone and it can be
    // checked last.
    teams->m_bSuspended = 1;
    ExpectFieldsAtOffsets(*teams, fields);
    EXPECT_EQ(Save(*teams)[1288], 1) << "the task's suspended byte follows the block";
}

TEST_F(TurnStateBlockTest, TurnLogicBlock)
{
    QimPtr<TurnLogic> turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->GetStateSize(), 2773u);
    TurnLogic::State& s = turn->m_State;
    // Many single values start 12 bytes apart, a word and two reserved words: 4, 16, 28, 40. The
    // stamp columns between 316 and 2740 are added in the loop below.
    std::vector<Span> fields = {
        {4, 4, &s.uState},           {16, 4, &s.uSubState},        {28, 4, &s.uDeathStep},
        {40, 4, &s.uTickArgument},   {64, 4, &s.fWind},            {88, 4, &s.fRoundTime},
        {100, 4, &s.nSecondHealthCounter}, {112, 4, &s.nHealthCounter}, {124, 4, &s.uTurnTime},
        {136, 4, &s.nCurrentPlayerId}, {148, 4, &s.nCurrentCreature}, {160, 4, &s.nNextToDie},
        {172, 12, s.vTarget},        {192, 4, &s.uTurnCount},      {204, 4, &s.uAfterTurnStep},
        {216, 4, &s.uIdleTime},      {228, 4, &s.uIdleSpeechTime}, {240, 4, &s.fReticleScale},
        {252, 4, &s.fElapsedTime},   {264, 4, &s.fPanSpeedX},      {268, 4, &s.fPanSpeedY},
        {284, 1, &s.bTapFlag},       {296, 1, &s.bTargetValid},    {308, 1, &s.bTouchHeld},
        {2752, 1, &s.uStampCount},   {2764, 4, &s.uFlags}};
    std::vector<Span> reserved = {{0, 4, nullptr},   {8, 8, nullptr},   {20, 8, nullptr},  {32, 8, nullptr},
                                  {44, 20, nullptr}, {68, 20, nullptr}, {92, 8, nullptr},  {104, 8, nullptr},
                                  {116, 8, nullptr}, {128, 8, nullptr}, {140, 8, nullptr}, {152, 8, nullptr},
                                  {164, 8, nullptr}, {184, 8, nullptr}, {196, 8, nullptr}, {208, 8, nullptr},
                                  {220, 8, nullptr}, {232, 8, nullptr}, {244, 8, nullptr}, {256, 8, nullptr},
                                  {272, 12, nullptr}, {288, 8, nullptr}, {300, 8, nullptr}, {312, 4, nullptr},
                                  {2740, 12, nullptr}, {2756, 8, nullptr}, {2768, 4, nullptr}};
    // The one-byte flags and the stamp count each need three bytes to reach the next word, as 285
    // to 287 do before the reserved words at 288.
    std::vector<Span> padding = {{285, 3, nullptr}, {297, 3, nullptr}, {309, 3, nullptr}, {2753, 3, nullptr}};
    // The stamps are stored as four columns of 50 entries, 12 bytes each with the value at +8. The
    // x of entry 1 is at 316 + 12 + 8 = 336. A column is 600 bytes, so the first ends at 916 and
    // the next starts at 924, after two reserved words.
    for (uint32_t i = 0; i < 50; ++i) {
        fields.insert(fields.end(), {{316 + 12 * i + 8, 4, &s.stampX.entries[i].value},
                                     {924 + 12 * i + 8, 4, &s.stampY.entries[i].value},
                                     {1532 + 12 * i + 8, 1, &s.stampShape.entries[i].value},
                                     {2140 + 12 * i + 8, 1, &s.stampKind.entries[i].value}});
        for (uint32_t column : {316u, 924u, 1532u, 2140u}) reserved.push_back({column + 12 * i, 8, nullptr});
        // Shape and kind are single bytes, so their entries end in padding where those of x and y
        // hold the rest of a float.
        padding.insert(padding.end(), {{1532 + 12 * i + 9, 3, nullptr}, {2140 + 12 * i + 9, 3, nullptr}});
    }
    // Between the columns: two more reserved words.
    for (uint32_t gap : {916u, 1524u, 2132u}) reserved.push_back({gap, 8, nullptr});
    ExpectCoverage(fields, reserved, padding, 2772);

    ExpectGuardsAndFill(Save(*turn), reserved, padding);
    ExpectFieldsAtOffsets(*turn, fields);
}

// Looks at the block straight after construction, before Init. Floats are compared by their bits,
// as they stand in a saved block.
TEST_F(TurnStateBlockTest, ConstructionSetsWhatTheBlockNeedsAndTheFillStays)
{
    QimPtr<TurnLogic> turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
    const std::vector<uint8_t> b = Save(*turn);
    auto word = [&](uint32_t offset) {
        uint32_t w;
        std::memcpy(&w, &b[offset], 4);
        return w;
    };
    EXPECT_EQ(word(4), 0u);
    EXPECT_EQ(word(88), 0x48927C00u) << "300,000.0";
    EXPECT_EQ(word(160), 0xFFFFFFFFu) << "no creature next to die";
    EXPECT_EQ(word(240), 0x3F800000u) << "reticle scale 1.0";
    EXPECT_EQ(word(252), 0xBF800000u) << "elapsed time -1.0";
    EXPECT_EQ(word(2764), 0u) << "flags";
    EXPECT_EQ(word(64), 0u) << "calm (0.0) until the first turn draws the wind";
    // uIdleTime is not set by the constructor and still holds the allocator's fill, so it has no
    // meaning until other code writes it.
    EXPECT_EQ(word(216), 0xFAFAFAFAu);
}

}  // namespace
