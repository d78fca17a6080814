// A fresh profile (15 schemes of 49 weapon entries, five teams with their ranks, the trophy
// record): XContainer::Clone of it, which copies the profile's own fields and shares its
// arrays and references, beside building the same objects by class id and setting their
// fields through the accessors, and beside copying a plain struct of the profile's own fields
// that shares its arrays and trophy record through shared pointers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/GameDataClasses.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"

namespace {

// These counts size both the built profile and the plain struct's team and scheme arrays. One
// profile holds 15 x 49 = 735 weapon entries.
constexpr uint32_t kSchemes = 15;
constexpr uint32_t kWeapons = 49;
constexpr uint32_t kTeams = 5;

// Makes an object from its class id alone, so the cost of looking up and creating by id is part of
// the build. Neither downcast is checked at run time: C must derive from IXSerializable, and its
// class must be registered before the call, which is why StartEngine runs first.
template <class C>
C* Create()
{
    return static_cast<C*>(static_cast<IXSerializable*>(QimCreateInstance(*C::GetClassObject()->GetClassId())));
}

void StartEngine()
{
    // The initialiser of a function-local static runs once, so both benchmarks that need the
    // engine can call this and only the first call does the work.
    static bool s_started = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        // The class list ends with a null pointer. Its classes are queued before QimInitialise,
        // like those of the three modules above.
        for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
        return QimInitialise(0) == S_OK;
    }();
    (void)s_started;
}

RankData* BuildRank()
{
    RankData* rank = Create<RankData>();
    rank->SetRankPoints(0);
    rank->SetGamesPlayed(0);
    rank->SetGamesWon(0);
    rank->SetGamesDrawn(0);
    rank->SetPellumsKilled(0);
    rank->SetPellumsLost(0);
    return rank;
}

// One call creates 787 objects: the profile, 5 teams with 3 ranks each, 15 schemes with a name and
// 49 entries each, and the trophy record.
QimPtr<SaveGameData> BuildProfile()
{
    const XString name("FEText.Team1"), speech("Speech.Pirate"), help("FEText.EasyInfo");
    QimPtr<SaveGameData> profile = Create<SaveGameData>();
    for (uint32_t t = 0; t < kTeams; ++t) {
        TeamData* team = Create<TeamData>();
        team->SetTeamName(name);
        team->SetTeamNameId(name);
        // The array is made writable at four elements before the loop fills exactly those four
        // through the pointer.
        XString* names = team->m_PellumNames.MakeWritable(4);
        for (uint32_t i = 0; i < 4; ++i) names[i] = name;
        team->SetDeathMatchRank(BuildRank());
        team->SetTotalMatchRank(BuildRank());
        team->SetNetworkRank(BuildRank());
        team->SetGraveStone(t);
        team->SetsSpeechBank(speech);
        team->SetControl(t);
        team->SetPellumsHealth(100);
        team->SetNumPellums(4);
        team->SetDefaultTeam(true);
        profile->m_Team.Append(team);
    }
    for (uint32_t s = 0; s < kSchemes; ++s) {
        SchemeData* scheme = Create<SchemeData>();
        StringName* schemeName = Create<StringName>();
        schemeName->SetName(help);
        schemeName->SetTranslatable(true);
        scheme->SetSchemeName(schemeName);
        for (uint32_t w = 0; w < kWeapons; ++w) {
            WeaponSchemeData* entry = Create<WeaponSchemeData>();
            // The remainders vary the entries: ammo runs 0 to 4 and the delay 0 to 2, so entry 7
            // gets ammo 2 and delay 1, and the pair repeats every 15 entries.
            entry->SetAmmo(w % 5);
            entry->SetTurnDelay(w % 3);
            entry->SetChanceInCrateWeight(1.0f / 350.0f);
            scheme->m_WeaponData.Append(entry);
        }
        scheme->SetSchemeHelp(help);
        scheme->SetSchemeHelpNet(help);
        scheme->SetTurnTime(45.0f);
        scheme->SetRoundTime(15.0f);
        scheme->SetRetreatTime(3.0f);
        scheme->SetReadOnly(true);
        profile->m_Scheme.Append(scheme);
    }
    TrophyData* trophy = Create<TrophyData>();
    // The trophy arrays are only given their lengths here; no element is written through the
    // returned pointers.
    trophy->m_ChallengeTimes.MakeWritable(35);
    trophy->m_WarZoneTimes.MakeWritable(35);
    for (XMFArray<int32_t>* a : {&trophy->m_OnlineGamesPlayed, &trophy->m_OnlineGamesWon, &trophy->m_OnlineKills,
                                 &trophy->m_OnlineDamage})
        a->MakeWritable(4);
    trophy->m_RankingTableNPID.MakeWritable(4);
    trophy->m_RankingTableSize.MakeWritable(4);
    trophy->m_RankingTablePosition.MakeWritable(4);
    trophy->m_RankingTableSlot.MakeWritable(4);
    trophy->m_RankingTableRefreshGames.MakeWritable(4);
    profile->SetCurrentTrophyData(trophy);
    return profile;
}

// The profile goes out of scope inside the loop, so an iteration's time covers letting it go as
// well as building it.
void BM_BuildProfileByClassId(benchmark::State& state)
{
    StartEngine();
    for (auto _ : state) {
        QimPtr<SaveGameData> profile = BuildProfile();
        benchmark::DoNotOptimize(profile.get());
    }
}

void BM_CloneProfile(benchmark::State& state)
{
    StartEngine();
    // The source is built once, ahead of the timed loop, and outlives every clone. An iteration
    // covers one clone and its release.
    QimPtr<SaveGameData> profile = BuildProfile();
    for (auto _ : state) {
        QimPtr<XContainer> clone = XContainer::Clone(profile);
        benchmark::DoNotOptimize(clone.get());
    }
}

// The profile's own fields as plain C++, in the profile's order.
struct PlainProfile {
    // The virtual destructor gives the struct a virtual table pointer, and it leaves the implicit
    // copy constructor in place, which the benchmark below relies on.
    virtual ~PlainProfile() = default;
    // Copying a shared pointer raises a reference count and leaves the elements alone, so a copy
    // costs three count increments here whatever the array lengths.
    std::shared_ptr<std::vector<uint32_t>> teams, schemes;
    std::shared_ptr<std::vector<int32_t>> trophy;
    uint32_t schemeIndex = 0, teamIndex = 0;
    float sfxVolume = 0, musicVolume = 0;
    uint32_t challengesCompleted = 0, unlockToDo = 0, lockFlags[3] = {1, 0, 0}, gold = 0, languageId = 0;
    bool hud = true, vibrate = true, music = true, sfx = true, hints = false;
};

void BM_PlainProfileCopy(benchmark::State& state)
{
    PlainProfile profile;
    profile.teams = std::make_shared<std::vector<uint32_t>>(kTeams);
    profile.schemes = std::make_shared<std::vector<uint32_t>>(kSchemes);
    profile.trophy = std::make_shared<std::vector<int32_t>>(35);
    for (auto _ : state) {
        // The profile is passed as an lvalue, so this allocates a new struct and copy-constructs
        // it. It is freed at the end of the iteration, as the clone is in its benchmark.
        std::unique_ptr<PlainProfile> copy = std::make_unique<PlainProfile>(profile);
        benchmark::DoNotOptimize(copy.get());
    }
}

}  // namespace

BENCHMARK(BM_BuildProfileByClassId);
BENCHMARK(BM_CloneProfile);
BENCHMARK(BM_PlainProfileCopy);

int main(int argc, char** argv)
{
    // The pairs refer to benchmarks by their registered names, so a renamed function must be
    // renamed here too. The clone is in both pairs, set against the full build and against the
    // plain copy.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_CloneProfile", "BM_BuildProfileByClassId"},
                                    {"BM_CloneProfile", "BM_PlainProfileCopy"}});
}
