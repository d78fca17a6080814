/*
 * Builds the table of weapon buttons from one constant list, in which a row holds a weapon's place
 * in the phone and the tablet layout together with the data both share. BuildWeaponButtonTable
 * writes each row once per layout into g_WeaponButtons, picking the phone or the tablet half.
 * Until it has run, the table holds default buttons, and running it again discards whatever was
 * changed in them since.
 */
#include "game/hud/WeaponButton.h"

#include "src/app/resources/text/XTextInstance.h"

// One flat array, layout after layout, with the same row order in each, so the same offset in two
// layouts is the same weapon.
WeaponButton g_WeaponButtons[kWeaponButtonLayouts * kWeaponButtonsPerLayout];

namespace {

// Rows are filled by position, so a field moved here must be moved in all rows; neighbouring
// numbers would otherwise swap without an error. A row too many does not compile, but one too few
// leaves a zeroed entry of kind 0 with null keys.
struct Row {
    // The weapon kind is not the row number: the second row has kind 2 and the fifth has kind 1.
    int32_t kind;
    // The phone button number restarts on each page and follows a grid of seven columns, with y
    // 222, 165 and 108 for its three rows. Button 18 is row 2, column 3, since 2 * 7 + 3 + 1 = 18,
    // which gives (239, 108). Keep number and position in step when moving a button.
    int32_t page, phoneButton;
    float phoneX, phoneY;
    // Tablet buttons are numbered 1 to 49 across all rows with no repeats, since that layout has
    // no pages; the number does not follow from the phone's.
    int32_t tabletButton;
    float tabletX, tabletY;
    // The keys are written out whole because they cannot be built from the kind: the prefixes
    // vary, as in Menu.WeapHelp for two rows and Menu.Weapon for the others.
    const char* helpTitleKey;
    const char* helpTextKey;
    // Zero in the rows of pages 0 and 1, and 40 in those of page 2.
    int32_t unlockBit;
};

// Both layouts' buttons in panel order; the comment names the kind by its name key.
constexpr Row kRows[kWeaponButtonsPerLayout] = {
    {0, 0, 1, 62.0f, 222.0f, 1, 95.0f, 217.0f, "FEXText.HelpTitle04", "Menu.Weapon.Bazooka", 0},  // "Text.Bazooka"
    {2, 0, 2, 121.0f, 222.0f, 2, 127.0f, 217.0f, "FEXText.HelpTitle12", "Menu.Weapon.Grenade", 0},  // "Text.Grenade"
    {3, 0, 3, 180.0f, 222.0f, 3, 159.0f, 217.0f, "FEXText.HelpTitle07", "Menu.Weapon.Cluster", 0},  // "Text.ClusterBomb"
    {4, 0, 4, 239.0f, 222.0f, 4, 191.0f, 217.0f, "FEXText.HelpTitle03", "Menu.WeapHelp.Banana", 0},  // "Text.BananaBomb"
    {1, 0, 5, 298.0f, 222.0f, 10, 127.0f, 189.5f, "FEXText.HelpTitle13", "Menu.Weapon.Homing", 0},  // "Text.HomingMissile"
    {6, 0, 6, 356.0f, 222.0f, 11, 159.0f, 189.5f, "FEXText.HelpTitle02", "Menu.WeapHelp.Airstrike", 0},  // "Text.AirStrike"
    {5, 0, 7, 414.0f, 222.0f, 5, 289.0f, 217.0f, "FEXText.HelpTitle09", "Menu.Weapon.Dynamite", 0},  // "Text.Dynamite"
    {13, 0, 8, 62.0f, 165.0f, 6, 321.0f, 217.0f, "FEXText.HelpTitleMINE", "Menu.Weapon.Mine", 0},  // "Text.Mine"
    {7, 0, 9, 121.0f, 165.0f, 7, 354.0f, 217.0f, "FEXText.HelpTitle21", "Menu.Weapon.Shotgun", 0},  // "Text.Shotgun"
    {8, 0, 10, 180.0f, 165.0f, 8, 386.0f, 217.0f, "FEXText.HelpTitle25", "Menu.Weapon.Uzi", 0},  // "Text.Uzi"
    {9, 0, 11, 239.0f, 165.0f, 14, 321.0f, 189.5f, "FEXText.HelpTitle10", "Menu.Weapon.FirePunch", 0},  // "Text.FirePunch"
    {10, 0, 12, 298.0f, 165.0f, 15, 354.0f, 189.5f, "FEXText.HelpTitle08", "Menu.Weapon.DragonBall", 0},  // "Text.DragonBall"
    {29, 0, 13, 356.0f, 165.0f, 16, 386.0f, 189.5f, "FEXText.HelpTitleBAT", "Menu.Weapon.Bat", 0},  // "Text.BaseballBat"
    {14, 0, 14, 414.0f, 165.0f, 30, 191.0f, 93.0f, "FEXText.HelpTitle20", "Menu.Weapon.Sheep", 0},  // "Text.Sheep"
    {12, 0, 15, 62.0f, 108.0f, 18, 191.0f, 155.0f, "FEXText.HelpTitle05", "Menu.Weapon.BlowTorch", 0},  // "Text.BlowTorch"
    {38, 0, 16, 121.0f, 108.0f, 25, 256.0f, 127.5f, "FEXText.HelpTitle11", "Menu.Weapon.Girder", 0},  // "Text.Girder"
    {37, 0, 17, 180.0f, 108.0f, 20, 256.0f, 155.0f, "FEXText.HelpTitle17", "Menu.Weapon.Ninja Rope", 0},  // "Text.Rope"
    {40, 0, 18, 239.0f, 108.0f, 21, 289.0f, 155.0f, "FEXText.HelpTitle24", "Menu.Weapon.Teleport", 0},  // "Text.Teleport"
    {41, 0, 19, 298.0f, 108.0f, 23, 191.0f, 127.5f, "FEXText.HelpTitle18", "Menu.Weapon.Parachute", 0},  // "Text.Parachute"
    {39, 0, 20, 356.0f, 108.0f, 24, 224.0f, 127.5f, "FEXText.HelpTitle15", "Menu.Weapon.JetPack", 0},  // "Text.JetPack"
    {42, 0, 21, 414.0f, 108.0f, 17, 127.0f, 142.25f, "FEXText.HelpTitle22", "Menu.Weapon.SkipGo", 0},  // "Text.SkipGo"
    {15, 1, 1, 62.0f, 222.0f, 41, 354.0f, 66.5f, "FEXText.HelpTitle16", "Menu.Weapon.Kamikaze", 0},  // "Text.Kamikaze"
    {11, 1, 2, 121.0f, 222.0f, 13, 289.0f, 189.5f, "FEXText.HelpTitle19", "Menu.Weapon.Prod", 0},  // "Text.Prod"
    {23, 1, 3, 180.0f, 222.0f, 31, 289.0f, 93.0f, "FEText.SentryGunTitle", "Menu.Weapon.SentryGun", 0},  // "Text.SentryGun"
    {31, 1, 4, 239.0f, 222.0f, 9, 95.0f, 189.5f, "FEText.PetrolBombTitle", "Menu.Weapon.PetrolBomb", 0},  // "Text.PetrolBomb"
    {35, 1, 5, 298.0f, 222.0f, 36, 127.0f, 66.5f, "FEText.NapalmStrikeTitle", "Menu.Weapon.NapalmStrike", 0},  // "Text.NapalmStrike"
    {19, 1, 6, 356.0f, 222.0f, 39, 289.0f, 66.5f, "FEText.GasPumpTitle", "Menu.Weapon.GasPump", 0},  // "Text.GasPump"
    {21, 1, 7, 414.0f, 222.0f, 38, 191.0f, 66.5f, "FEText.PoisonStrikeTitle", "Menu.Weapon.PoisonStrike", 0},  // "Text.PoisonStrike"
    {18, 1, 8, 62.0f, 165.0f, 27, 95.0f, 93.0f, "FEXText.HelpTitle14", "Menu.Weapon.HolyGrenade", 0},  // "Text.HolyHandGrenade"
    {16, 1, 9, 121.0f, 165.0f, 28, 127.0f, 93.0f, "FEXText.HelpTitle06", "Menu.Weapon.Donkey", 0},  // "Text.ConcreteDonkey"
    {33, 1, 10, 180.0f, 165.0f, 29, 159.0f, 93.0f, "FEText.BuffaloOfLiesTitle", "Menu.Weapon.BuffaloOfLies", 0},  // "Text.BuffaloOfLies"
    {30, 1, 11, 239.0f, 165.0f, 35, 95.0f, 66.5f, "FEText.SuperSheepTitle", "Menu.Weapon.SuperSheep", 0},  // "Text.SuperSheep"
    {34, 1, 12, 298.0f, 165.0f, 37, 159.0f, 66.5f, "FEText.VorsheenTitle", "Menu.Weapon.Vorsheen", 0},  // "Text.Vorsheen"
    {22, 1, 13, 356.0f, 165.0f, 42, 386.0f, 66.5f, "FEText.EarthquakeTitle", "Menu.Weapon.Earthquake", 0},  // "Text.Earthquake"
    {28, 1, 14, 414.0f, 165.0f, 40, 321.0f, 66.5f, "FEText.BoomerangTitle", "Menu.Weapon.Boomerang", 0},  // "Text.Boomerang"
    {17, 1, 15, 62.0f, 108.0f, 12, 191.0f, 189.5f, "FEText.BunkerBusterTitle", "Menu.Weapon.BunkerBuster", 0},  // "Text.BunkerBuster"
    {45, 1, 16, 121.0f, 108.0f, 34, 386.0f, 93.0f, "FEText.LightningStrikeTitle", "Menu.Weapon.LightningStrike", 0},  // "Text.LightningStrike"
    {36, 1, 17, 180.0f, 108.0f, 26, 289.0f, 127.5f, "FEText.ElectromagnetTitle", "Menu.Weapon.Electromagnet", 0},  // "Text.Electromagnet"
    {44, 1, 18, 239.0f, 108.0f, 19, 224.0f, 155.0f, "FEText.PneumaticDrillTitle", "Menu.Weapon.PneumaticDrill", 0},  // "Text.PneumaticDrill"
    {48, 1, 19, 298.0f, 108.0f, 33, 354.0f, 93.0f, "FEText.EmergencyTeleportTitle", "Menu.Weapon.EmergencyTeleport", 0},  // "Text.EmergencyTeleport"
    {46, 1, 20, 356.0f, 108.0f, 32, 321.0f, 93.0f, "FEText.BridgeKitTitle", "Menu.Weapon.BridgeKit", 0},  // "Text.BridgeKit"
    {43, 1, 21, 414.0f, 108.0f, 22, 352.0f, 142.25f, "FEXText.HelpTitle23", "Menu.Weapon.Surrender", 0},  // "Text.Surrender"
    {25, 2, 1, 62.0f, 222.0f, 49, 354.0f, 25.0f, "FEText.FerretsTitle", "Menu.Weapon.Ferrets", 40},  // "Text.Ferrets"
    {26, 2, 2, 121.0f, 222.0f, 47, 289.0f, 25.0f, "FEText.MarkedForDeathTitle", "Menu.Weapon.MarkedForDeath", 40},  // "Text.MarkedForDeath"
    {27, 2, 8, 62.0f, 165.0f, 48, 321.0f, 25.0f, "FEText.TermitesTitle", "Menu.Weapon.Termites", 40},  // "Text.Termites"
    {32, 2, 9, 121.0f, 165.0f, 43, 127.0f, 25.0f, "FEText.StealTitle", "Menu.Weapon.Steal", 40},  // "Text.Steal"
    {47, 2, 10, 180.0f, 165.0f, 46, 240.0f, 25.0f, "FEText.InvisibiltyTitle", "Menu.Weapon.Invisibility", 40},  // "Text.Invisibility"
    {24, 2, 15, 62.0f, 108.0f, 44, 159.0f, 25.0f, "FEText.WorshipTitle", "Menu.Weapon.Worship", 40},  // "Text.Worship"
    {20, 2, 16, 121.0f, 108.0f, 45, 191.0f, 25.0f, "FEText.SuperBunkerBusterTitle", "Menu.Weapon.SuperBunkerBuster", 40},  // "Text.SuperBunkerBuster"
};

}  // namespace

void BuildWeaponButtonTable()
{
    for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) {
        const Row& r = kRows[i];
        for (int32_t layout = 0; layout < kWeaponButtonLayouts; ++layout) {
            // With 49 buttons to a layout, row 2 goes to entry 2 in layout 0 and to entry 51 in
            // layout 1.
            WeaponButton& b = g_WeaponButtons[layout * kWeaponButtonsPerLayout + i];
            const bool phone = layout == kWeaponLayoutPhone;
            // The reset must come before the assignments: it returns the fields that no row
            // supplies to their defaults.
            b = WeaponButton{};
            // The network-only kind keeps its entry, position and clips in both layouts, so the
            // offsets of the rows after it do not shift.
            b.available = r.kind != kNetworkOnlyWeaponKind;
            b.kind = r.kind;
            b.x = phone ? r.phoneX : r.tabletX;
            b.y = phone ? r.phoneY : r.tabletY;
            // Any layout but the phone's puts everything on page 0. The row of kind 25 is button 1
            // of page 2 on the phone, at (62, 222), and button 49 of page 0 on the tablet, at
            // (354, 25).
            b.page = phone ? r.page : 0;
            // Both clips start from the same number, so the button's number in its layout selects
            // the picture whether or not the weapon is available.
            b.buttonClip = b.unavailableClip = phone ? r.phoneButton : r.tabletButton;
            b.helpTitleKey = r.helpTitleKey;
            b.helpTextKey = r.helpTextKey;
            b.unlockBit = r.unlockBit;
        }
    }
}
