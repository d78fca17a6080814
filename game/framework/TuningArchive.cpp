/*
 * Converts between the tuning texts and the one block of bytes that carries them, with the
 * position in the name table as the only link between a name and its text. FindTuningFile gives
 * the slot and ReadTuningArchiveTable fills in where each slot's text lies; the slots hold places,
 * not copies, so the archive bytes must be kept for as long as the texts are read.
 * BuildTuningArchive writes the layout that the reader expects.
 */
#include "game/framework/TuningArchive.h"

#include <cstring>

// Inserting or dropping a name would pair the later names with other files' texts and upset the
// fixed slot numbers in IsKeyValueTuningFile.
const char* const kTuningFileNames[kTuningFileCount] = {
    "Weapons/AirStrike.txt",          "Weapons/BananaBomb.txt",
    "Weapons/Bazooka.txt",            "Weapons/BlowTorch.txt",
    "Weapons/ClusterBomb.txt",        "Weapons/DragonBall.txt",
    "Weapons/Dynamite.txt",           "Weapons/FirePunch.txt",
    "Weapons/Grenade.txt",            "Weapons/HomingMissile.txt",
    "Weapons/Mine.txt",               "Weapons/Prod.txt",
    "Weapons/Sheep.txt",              "Weapons/Shotgun.txt",
    "Weapons/Uzi.txt",                "Weapons/Kamikaze.txt",
    "Weapons/HolyHandGrenade.txt",    "Weapons/SuperSheep.txt",
    "Weapons/BaseballBat.txt",        "Weapons/BuffaloOfLies.txt",
    "Weapons/ConcreteDonkey.txt",     "Weapons/BunkerBuster.txt",
    "Weapons/SuperBunkerBuster.txt",  "Weapons/PetrolBomb.txt",
    "Weapons/GasPump.txt",            "Weapons/GasStrike.txt",
    "Weapons/NapalmStrike.txt",       "Weapons/Vorsheen.txt",
    "Weapons/Earthquake.txt",         "Weapons/Electromagnet.txt",
    "Weapons/Boomerang.txt",          "Weapons/Totem.txt",
    "Weapons/Ferret.txt",             "Weapons/MarkedForDeath.txt",
    "Weapons/Termite.txt",            "Weapons/Steal.txt",
    "Pellum.txt",                     "GameOptions.txt",
    "AI.txt",                         "CPUCharacter1.txt",
    "CPUCharacter2.txt",              "CPUCharacter3.txt",
    "CPUCharacter4.txt",              "CPUCharacter5.txt",
    "Challenges_2.txt",               "FrontEnd/StartScreen.txt",
    "FrontEnd/Options.txt",           "FrontEnd/SystemOptions.txt",
    "FrontEnd/OptionsCreateScheme.txt", "FrontEnd/OptionsManageTeams.txt",
    "FrontEnd/OptionsSoundGFX.txt",   "FrontEnd/OptionsSaveLoad.txt",
    "FrontEnd/OptionsLanguage.txt",   "FrontEnd/GameStartTeam.txt",
    "FrontEnd/GameStartOptions.txt",  "FrontEnd/GameStartLandscape.txt",
    "FrontEnd/Challenges.txt",        "FrontEnd/WifiAvail.txt",
    "FrontEnd/WifiTeams.txt",         "FrontEnd/WifiOptions.txt",
    "FrontEnd/WifiLandscape.txt",     "FrontEnd/QuickGame.txt",
    "FrontEnd/Ammo.txt",              "FrontEnd/Debug.txt",
    "FrontEnd/WifiGameLobby.txt",     "FrontEnd/WifiGameSetUp.txt",
    "FrontEnd/PellumNames.txt",       "FrontEnd/WifiNumTeams.txt",
    "FrontEnd/GameSetUp.txt",         "FrontEnd/Profile.txt",
    "FrontEnd/WifiQuickMatch.txt",    "Challenges_Lite.txt",
    "Challenges_DLC.txt",
};

// The folder is part of the name and case counts: "Weapons/Bazooka.txt" gives 2, "Bazooka.txt"
// gives -1.
int32_t FindTuningFile(const char* pName)
{
    if (!pName) return -1;
    for (uint32_t i = 0; i < kTuningFileCount; ++i)
        if (std::strcmp(kTuningFileNames[i], pName) == 0) return static_cast<int32_t>(i);
    return -1;
}

// Slot 44 is Challenges_2.txt; 71 and 72 are the two challenge files that stand behind the layout
// texts in 45 to 70.
bool IsKeyValueTuningFile(uint32_t slot) { return slot <= 44 || slot == 71 || slot == 72; }

namespace {

// The top byte is widened to unsigned first, because a byte of 0x80 or more shifted by 24 does not
// fit a signed int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

HRESULT ReadTuningArchiveTable(const uint8_t* pBytes, uint64_t size, TuningSlot (&slots)[kTuningFileCount],
                               uint32_t* pBadSlots)
{
    for (TuningSlot& s : slots) s = TuningSlot();
    if (pBadSlots) *pBadSlots = 0;
    if (!pBytes || size < 4) return E_FAIL;
    const uint64_t count = ReadU32(pBytes);
    // The 64-bit sum keeps a huge count from wrapping round to a small data start. A count of 2
    // puts the data at 4 + 16 = 20.
    const uint64_t dataStart = 4 + 8 * count;
    if (count == 0 || dataStart > size) return E_FAIL;
    // A larger count is accepted: its extra pairs still push the data start back, they are just
    // not read.
    const uint32_t used = count < kTuningFileCount ? static_cast<uint32_t>(count) : kTuningFileCount;
    for (uint32_t i = 0; i < used; ++i) {
        const uint64_t offset = ReadU32(pBytes + 4 + 8 * i);
        const uint64_t length = ReadU32(pBytes + 8 + 8 * i);
        // A bad pair costs only its own slot. With the data at 20 in an archive of 28 bytes,
        // offset 5 with size 3 just fits and size 4 does not.
        if (dataStart + offset + length > size) {
            if (pBadSlots) ++*pBadSlots;
            continue;
        }
        slots[i] = {true, static_cast<uint32_t>(dataStart + offset), static_cast<uint32_t>(length)};
    }
    return S_OK;
}

// Texts of 5 and 3 bytes give the count 2, the pairs (0, 5) and (5, 3) and 8 bytes of text, 28
// bytes in all. An empty list gives a lone zero count, which ReadTuningArchiveTable refuses.
std::vector<uint8_t> BuildTuningArchive(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(texts.size()));
    uint32_t offset = 0;
    for (const std::string& t : texts) {
        PutU32(out, offset);
        PutU32(out, static_cast<uint32_t>(t.size()));
        offset += static_cast<uint32_t>(t.size());
    }
    for (const std::string& t : texts) out.insert(out.end(), t.begin(), t.end());
    return out;
}
