/*
 * Lets the player edit one style of the profile through working copies in m_Options and m_Weapons.
 * LoadStyle fills the copies, the widgets change them in place through pointers, and an edit comes
 * back through OnValueChanged, where UpdateChangedFlags compares current with loaded values and
 * RefreshWidgets shows the outcome. ApplyChanges writes the copies into the style and loads them
 * again. The option rows are driven by tables: kOptionDefs says how a value is shown, read and
 * written, kOptionPageTable where its row sits. After LoadStyle, UpdateChangedFlags must run
 * before RefreshWidgets, which relies on m_bModified and the redraw flags.
 */
#include "game/screens/shop/ManageStyleScreen.h"

#include <cstdio>
#include <iterator>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/services/Analytics.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/schemes/CreateScheme.h"

QIM_DEFINE_GUID(CLSID_ManageStyleScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xE7);

QIM_BEGIN_INTERFACE_MAP(ManageStyleScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManageStyleScreen, BaseScreen, &CLSID_ManageStyleScreen)

namespace {

using Action = GenericCallback::ZeroParam<ManageStyleScreen>;
using OptionAction = GenericCallback::OneParam<ManageStyleScreen, uint32_t>;

constexpr uint32_t kRandomMineTime = 0xFFFFFFFFu;
// LockFlagSet answers true for this number without asking the game data, so a weapon with it as
// availability flag gets its editor even when g_pGameDataMan is null.
constexpr int32_t kAlwaysSetFlag = 35;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kChangedColour = {100, 255, 100, 255};
constexpr XMath::XColor4ub kBorder = {150, 150, 150, 0};
constexpr XMath::XColor4ub kButtonTint = {255, 255, 255, 90};

// How a stored value becomes a position in the option's values.
enum class Load { kWins, kNotAbove, kFlag, kNonZero, kExactlyOne, kMines };
// How the position's value is written back.
enum class Field {
    // A new name needs a case in both ReadField and WriteField: without one the read gives 0 and
    // the write does nothing.
    kRoundsToWin, kTurnTime, kRoundTime, kRetreatTime, kHealth, kArtillery, kDudMines, kGameType, kDestructible,
    kFallDamage, kWeaponChance, kUtilityChance, kHealthChance, kHealthInCrates, kMagnets, kSentryGuns, kMines, kDrums,
};

// The shown strings pair by position with the value lists below: kTurnShown[3], "45", stands for
// kTurn[3]. kOffOn serves both kBool and kDrums, and the three crate icon lists share kChance.
const char* const kOffOn[] = {"FE.Text.VibrateOff", "FE.Text.VibrateOn"};
const char* const kWinsShown[] = {"1", "2", "3"};
const char* const kTurnShown[] = {"15", "20", "30", "45", "60", "90"};
const char* const kRoundShown[] = {"0", "5", "10", "15", "20", "25", "30"};
const char* const kRetreatShown[] = {"0", "3", "5"};
const char* const kHealthShown[] = {"50", "100", "150", "200"};
const char* const kWeaponCrateShown[] = {"FEText.CrateIcon0", "FEText.CrateIcon1", "FEText.CrateIcon2", "FEText.CrateIcon3"};
const char* const kUtilityCrateShown[] = {"FEText.UtilityIcon0", "FEText.UtilityIcon1", "FEText.UtilityIcon2",
                                          "FEText.UtilityIcon3"};
const char* const kHealthCrateShown[] = {"FEText.HealthIcon0", "FEText.HealthIcon1", "FEText.HealthIcon2",
                                         "FEText.HealthIcon3"};
const char* const kHealthValueShown[] = {"25", "50", "75", "100"};
const char* const kMinesShown[] = {"0", "1", "2", "3", "???"};

constexpr uint32_t kWins[] = {1, 2, 3};
// Lists loaded with Load::kNotAbove must stay in ascending order, because LastNotAbove takes the
// last entry that fits, not the largest.
constexpr uint32_t kTurn[] = {15, 20, 30, 45, 60, 90};
constexpr uint32_t kRound[] = {0, 5, 10, 15, 20, 25, 30};
constexpr uint32_t kRetreat[] = {0, 3, 5};
constexpr uint32_t kHealth[] = {50, 100, 150, 200};
constexpr uint32_t kChance[] = {0, 5, 15, 30};
constexpr uint32_t kHealthValue[] = {25, 50, 75, 100};
constexpr uint32_t kBool[] = {0, 1};
constexpr uint32_t kMines[] = {0, 1, 2, 3, kRandomMineTime};
// Switching the option on stores 4 drums, while any count other than 0 loads as on.
constexpr uint32_t kDrums[] = {0, 4};

// One option row. ppShown and pValues are parallel arrays of count entries and point at the static
// lists above, so nothing here is owned. pName is also the title of the help message, and pInfo
// its text.
struct OptionDef {
    const char* pName;
    const char* pInfo;
    const char* const* ppShown;
    const uint32_t* pValues;
    uint32_t count;
    Load load;
    Field field;
};

// Both arrays are deduced with the same N, so a shown list and a value list of different lengths
// fail to compile instead of being read past the shorter one's end.
template <size_t N>
constexpr OptionDef Def(const char* pName, const char* pInfo, const char* const (&shown)[N], const uint32_t (&values)[N],
                        Load load, Field field)
{
    return {pName, pInfo, shown, values, static_cast<uint32_t>(N), load, field};
}

// The position in this table is the option number used by m_Options, LoadIndex, StoreIndex and
// kOptionPageTable. Inserting a row in the middle shifts the numbers after it, and the page table
// has to follow. Option 16, for example, is the mine fuse, the third row of "Page 2".
const OptionDef kOptionDefs[ManageStyleScreen::kOptionCount] = {
    Def("FEText.Wins", "FEText.WinsInfo", kWinsShown, kWins, Load::kWins, Field::kRoundsToWin),
    Def("FEText.Turn", "FEText.TurnTimeInfo", kTurnShown, kTurn, Load::kNotAbove, Field::kTurnTime),
    Def("FEText.Round", "FEText.RoundTimeInfo", kRoundShown, kRound, Load::kNotAbove, Field::kRoundTime),
    Def("FEText.RetreatTime", "FEText.RetreatTimeInfo", kRetreatShown, kRetreat, Load::kNotAbove, Field::kRetreatTime),
    Def("FEText.Health", "FEText.HealthInfo", kHealthShown, kHealth, Load::kNotAbove, Field::kHealth),
    Def("FEText.Artillery", "FEText.ArtilleryInfo", kOffOn, kBool, Load::kFlag, Field::kArtillery),
    Def("FEText.DudMines", "FEText.DudMinesInfo", kOffOn, kBool, Load::kFlag, Field::kDudMines),
    Def("FEText.FortGame", "FEText.FortGameInfo", kOffOn, kBool, Load::kNonZero, Field::kGameType),
    Def("FEText.Destructible", "FEText.DestructibleInfo", kOffOn, kBool, Load::kFlag, Field::kDestructible),
    Def("FEText.FallDamage", "FEText.FallDamageInfo", kOffOn, kBool, Load::kFlag, Field::kFallDamage),
    Def("FEText.WeaponChance", "FEText.WeaponChanceInfo", kWeaponCrateShown, kChance, Load::kNotAbove,
        Field::kWeaponChance),
    Def("FEText.UtilityChance", "FEText.UtilityChanceInfo", kUtilityCrateShown, kChance, Load::kNotAbove,
        Field::kUtilityChance),
    Def("FEText.HealthChance", "FEText.HealthChanceInfo", kHealthCrateShown, kChance, Load::kNotAbove,
        Field::kHealthChance),
    Def("FEText.HealthValue", "FEText.HealthValueInfo", kHealthValueShown, kHealthValue, Load::kNotAbove,
        Field::kHealthInCrates),
    Def("FEText.Electromagnets", "FEText.ElectromagnetsInfo", kOffOn, kBool, Load::kExactlyOne, Field::kMagnets),
    Def("FEText.SentryGuns", "FEText.SentryGunsInfo", kOffOn, kBool, Load::kExactlyOne, Field::kSentryGuns),
    Def("FEText.Mines", "FEText.MinesInfo", kMinesShown, kMines, Load::kMines, Field::kMines),
    Def("FEText.OilDrums", "FEText.OilDrumsInfo", kOffOn, kDrums, Load::kNonZero, Field::kDrums),
};

// Only the first count entries of options and gaps are used. The zeros that pad a shorter page are
// not references to option 0.
struct OptionPage {
    const char* pId;
    uint32_t options[4];
    uint32_t gaps[4];
    uint32_t count;
    XMath::XColor4ub colour;
};
constexpr XMath::XColor4ub kPageBlue = {5, 15, 61, 255};
constexpr XMath::XColor4ub kPageDark = {10, 10, 40, 255};
// Each of the 18 option numbers stands here exactly once. If one were listed twice, the later row
// would replace the earlier one's pItem and the earlier row would no longer be refreshed; one left
// out would still be loaded and written back, but have no row.
const OptionPage kOptionPageTable[ManageStyleScreen::kOptionPages] = {
    {"Page 1", {0, 1, 2, 4}, {2, 1, 1, 1}, 4, kPageBlue},   {"Page 2", {3, 9, 16, 6}, {2, 1, 1, 1}, 4, kPageDark},
    {"Page 3", {7, 8, 5, 17}, {2, 1, 1, 1}, 4, kPageBlue},  {"Page 4", {10, 11, 12, 13}, {2, 1, 1, 1}, 4, kPageDark},
    {"Page 5", {14, 15, 0, 0}, {2, 3, 0, 0}, 2, kPageBlue},
};

// Indexed by the weapon table's row and column: weapon 8 has row 1 and column 2, which puts its
// editor at x 0, y -40.
constexpr float kRowY[] = {40.0f, -40.0f};
constexpr float kColumnX[] = {-160.0f, -80.0f, 0.0f, 80.0f, 160.0f};

// Null while there is no game data manager, so callers test the result before using it.
SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

bool LockFlagSet(int32_t n) { return n == kAlwaysSetFlag || (g_pGameDataMan && g_pGameDataMan->GetLockFlag(n)); }

// A time as a whole number of seconds: negative and NaN give 0, past the 32 bits the largest.
uint32_t WholeSeconds(float seconds)
{
    // Written as a negated comparison because comparisons with NaN are false: NaN fails the test
    // and leaves here with 0, together with zero and the negatives.
    if (!(seconds > 0.0f)) return 0;
    // The bound is 2 to the power 32, which a float holds exactly. From there on the cast below
    // would be undefined, so it must not be reached.
    if (seconds >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(seconds);
}

// Brings the fields to one 32-bit type, so the rules in LoadIndex need not know how the scheme
// stores them. A turn time of 30.9 seconds arrives as 30.
uint32_t ReadField(Field field, const SchemeData& s)
{
    switch (field) {
    case Field::kRoundsToWin: return s.GetRoundsToWin();
    case Field::kTurnTime: return WholeSeconds(s.GetTurnTime());
    case Field::kRoundTime: return WholeSeconds(s.GetRoundTime());
    case Field::kRetreatTime: return WholeSeconds(s.GetRetreatTime());
    case Field::kHealth: return s.GetHealthPerPellum();
    case Field::kArtillery: return s.GetArtilleryMode();
    case Field::kDudMines: return s.GetDudMines();
    case Field::kGameType: return s.GetGameType();
    case Field::kDestructible: return s.GetDestructibleLand();
    case Field::kFallDamage: return s.GetFallDamage();
    case Field::kWeaponChance: return s.GetWeaponCrateChancePC();
    case Field::kUtilityChance: return s.GetUtilityCrateChancePC();
    case Field::kHealthChance: return s.GetHealthCrateChancePC();
    case Field::kHealthInCrates: return s.GetHealthInCrates();
    case Field::kMagnets: return s.GetMagnetsOnLand();
    case Field::kSentryGuns: return s.GetSentryGunsOnLand();
    case Field::kMines: return s.GetMineDetonateTime();
    case Field::kDrums: return s.GetNumberOfDrums();
    }
    return 0;
}

// The reverse of ReadField: v is a value from the option's list, not a position. Times go back to
// float, and the on/off fields with a boolean setter take v != 0. The pointer is used untested, as
// StoreIndex has already checked it.
void WriteField(Field field, uint32_t v, SchemeData* s)
{
    switch (field) {
    case Field::kRoundsToWin: s->SetRoundsToWin(v); break;
    case Field::kTurnTime: s->SetTurnTime(static_cast<float>(v)); break;
    case Field::kRoundTime: s->SetRoundTime(static_cast<float>(v)); break;
    case Field::kRetreatTime: s->SetRetreatTime(static_cast<float>(v)); break;
    case Field::kHealth: s->SetHealthPerPellum(v); break;
    case Field::kArtillery: s->SetArtilleryMode(v != 0); break;
    case Field::kDudMines: s->SetDudMines(v != 0); break;
    case Field::kGameType: s->SetGameType(v); break;
    case Field::kDestructible: s->SetDestructibleLand(v != 0); break;
    case Field::kFallDamage: s->SetFallDamage(v != 0); break;
    case Field::kWeaponChance: s->SetWeaponCrateChancePC(v); break;
    case Field::kUtilityChance: s->SetUtilityCrateChancePC(v); break;
    case Field::kHealthChance: s->SetHealthCrateChancePC(v); break;
    case Field::kHealthInCrates: s->SetHealthInCrates(v); break;
    case Field::kMagnets: s->SetMagnetsOnLand(v); break;
    case Field::kSentryGuns: s->SetSentryGunsOnLand(v); break;
    case Field::kMines: s->SetMineDetonateTime(v); break;
    case Field::kDrums: s->SetNumberOfDrums(v); break;
    }
}

// The highest position whose value is not above the stored one (0 below the second value).
int32_t LastNotAbove(const uint32_t* pValues, uint32_t count, uint32_t value)
{
    // Entry 0 is the starting answer and is not compared, so a value below the whole list also
    // gives 0. A turn time of 40 passes 20 and 30 but not 45, which gives position 2.
    int32_t index = 0;
    for (uint32_t i = 1; i < count; ++i)
        if (pValues[i] <= value) index = static_cast<int32_t>(i);
    return index;
}

const char* NameOf(const SchemeData* pScheme)
{
    // A missing scheme or name becomes an empty string, so OnChangeStyle can compare names down
    // the whole list without null tests of its own.
    const StringName* name = pScheme ? pScheme->GetSchemeName() : nullptr;
    return name ? name->GetName().c_str() : "";
}

}  // namespace

// Weapon index, row, column, weapon page, padlock lock flag, availability lock flag, ammo limit.
const ManageStyleScreen::WeaponEditorEntry ManageStyleScreen::kWeaponEditorTable[47] = {
    {0, 0, 0, 0, 0, 0, 0},    {1, 0, 1, 0, 0, 0, 0},    {2, 0, 2, 0, 0, 0, 0},    {3, 0, 3, 0, 0, 0, 0},
    {5, 0, 4, 0, 0, 0, 0},    {6, 1, 0, 0, 0, 0, 0},    {7, 1, 1, 0, 0, 0, 0},    {8, 1, 2, 0, 0, 0, 0},
    {9, 1, 3, 0, 0, 0, 0},    {10, 1, 4, 0, 0, 0, 0},   {11, 0, 0, 1, 0, 0, 0},   {12, 0, 1, 1, 0, 0, 0},
    {13, 0, 2, 1, 0, 0, 0},   {14, 0, 3, 1, 0, 0, 0},   {15, 0, 4, 1, 0, 0, 0},   {17, 1, 0, 1, 0, 0, 0},
    {19, 1, 1, 1, 0, 0, 0},   {21, 1, 2, 1, 0, 0, 0},   {22, 1, 3, 1, 0, 0, 0},   {23, 1, 4, 1, 0, 0, 2},
    {28, 0, 0, 2, 0, 0, 0},   {29, 0, 1, 2, 0, 0, 0},   {31, 0, 2, 2, 0, 0, 0},   {35, 0, 3, 2, 0, 0, 0},
    {36, 0, 4, 2, 0, 0, 3},   {37, 1, 0, 2, 0, 0, 0},   {38, 1, 1, 2, 0, 0, 0},   {39, 1, 2, 2, 0, 0, 0},
    {40, 1, 3, 2, 0, 0, 0},   {41, 1, 4, 2, 0, 0, 0},   {44, 0, 0, 3, 0, 0, 0},   {45, 0, 1, 3, 0, 0, 0},
    {4, 0, 2, 3, 19, 0, 0},   {16, 0, 3, 3, 15, 0, 0},  {33, 0, 4, 3, 18, 0, 0},  {46, 1, 0, 3, 0, 0, 0},
    {48, 1, 1, 3, 0, 0, 0},   {18, 1, 2, 3, 17, 0, 0},  {30, 1, 3, 3, 16, 0, 0},  {34, 1, 4, 3, 14, 0, 0},
    {25, 0, 0, 4, 35, 35, 0}, {27, 0, 1, 4, 35, 35, 0}, {24, 0, 2, 4, 35, 35, 1}, {26, 0, 3, 4, 35, 35, 0},
    {32, 0, 4, 4, 35, 35, 0}, {47, 1, 0, 4, 35, 35, 0}, {20, 1, 1, 4, 35, 35, 0},
};

ManageStyleScreen::ManageStyleScreen() = default;

ManageStyleScreen::~ManageStyleScreen() = default;

// Reads the option's field and maps it by the row's Load rule. The result lies inside the row's
// list for any stored value, so it can be used directly as the widget's position. A health of 120
// among 50, 100, 150 and 200 gives position 1.
int32_t ManageStyleScreen::LoadIndex(uint32_t option, const SchemeData& scheme)
{
    if (option >= kOptionCount) return 0;
    const OptionDef& def = kOptionDefs[option];
    const uint32_t value = ReadField(def.field, scheme);
    switch (def.load) {
    case Load::kWins: return value == 1 ? 0 : value == 2 ? 1 : 2;
    case Load::kNotAbove: return LastNotAbove(def.pValues, def.count, value);
    case Load::kFlag:
    case Load::kNonZero: return value != 0 ? 1 : 0;
    // Stricter than the flags above: only 1 counts as on, and a stored 2 shows as off.
    case Load::kExactlyOne: return value == 1 ? 1 : 0;
    // The random fuse has to be recognised first; as a plain number it is huge and would be cut to
    // position 3. A fuse of 2 stays at position 2, and one of 7 becomes 3.
    case Load::kMines: return value == kRandomMineTime ? 4 : value < 3 ? static_cast<int32_t>(value) : 3;
    }
    return 0;
}

// Turns a position back into the list's value and writes it: option 1 at position 3 takes kTurn[3]
// and sets the turn time to 45.0. A position outside the list, negative ones included, stores the
// first entry; an unknown option or a null scheme changes nothing.
void ManageStyleScreen::StoreIndex(uint32_t option, int32_t index, SchemeData* pScheme)
{
    if (option >= kOptionCount || !pScheme) return;
    const OptionDef& def = kOptionDefs[option];
    const uint32_t at = index >= 0 && static_cast<uint32_t>(index) < def.count ? static_cast<uint32_t>(index) : 0;
    WriteField(def.field, def.pValues[at], pScheme);
}

// The pointer refers to the profile's own entry, so writing through it changes the profile in
// memory. Do not keep it across DeleteStyle, which removes entries from that list.
SchemeData* ManageStyleScreen::CurrentStyle() const
{
    const SaveGameData* profile = Profile();
    if (!profile) return nullptr;
    const uint32_t c = profile->GetCurrentSchemeIndex();
    return c < profile->m_Scheme.GetCount() ? profile->m_Scheme[c] : nullptr;
}

// Counts by the read-only flag, so the built-in styles do not use up the kMaxEditableStyles
// allowance that RefreshWidgets checks.
uint32_t ManageStyleScreen::CountEditableStyles() const
{
    const SaveGameData* profile = Profile();
    uint32_t n = 0;
    if (profile)
        for (const SchemeData* s : profile->m_Scheme)
            if (s && !s->GetReadOnly()) ++n;
    return n;
}

namespace {

// The first style that is not read-only, or 0.
uint32_t FirstEditableStyle(const SaveGameData& profile)
{
    // An empty list also ends in 0. That number is then out of range, which LoadStyle checks and
    // treats as having no style.
    for (uint32_t i = 0; i < profile.m_Scheme.GetCount(); ++i)
        if (profile.m_Scheme[i] && !profile.m_Scheme[i]->GetReadOnly()) return i;
    return 0;
}

}  // namespace

// The order matters. The values are loaded before the rows and editors that point at them are
// built, and BuildStyleNames runs before AddButtons, which reads m_pNames without a test.
// RefreshWidgets comes after the building, because it skips rows and editors that do not exist
// yet.
void ManageStyleScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    for (StyleWeaponValues& w : m_Weapons) w.pEditor = nullptr;
    // The profile's index may lie past the end of its list; it is moved to a style that exists
    // before anything is loaded from it.
    if (SaveGameData* profile = Profile(); profile && profile->GetCurrentSchemeIndex() >= profile->m_Scheme.GetCount())
        profile->SetCurrentSchemeIndex(FirstEditableStyle(*profile));
    LoadStyle(Profile() ? Profile()->GetCurrentSchemeIndex() : 0);
    UpdateChangedFlags();
    BuildStyleNames();
    AddButtons();
    for (uint32_t page = 0; page < kOptionPages; ++page) AddOptionPage(page);
    AddWeaponEditors();
    RefreshWidgets();
    SetPageVisible(m_uCurrentPage);
    // The flag is cleared before the message is shown, so one creation is announced once and not
    // again at the next Init.
    if (g_bSchemeCreated) {
        g_bSchemeCreated = false;
        ShowStyleCreated();
    }
}

void ManageStyleScreen::Shutdown()
{
    // These pointers do not keep their widgets alive, the tree does. They are cleared before the
    // base class shuts down, so none is left pointing at a widget that has gone.
    m_pChooser = nullptr;
    for (StyleOption& o : m_Options) o.pItem = nullptr;
    for (StyleWeaponValues& w : m_Weapons) w.pEditor = nullptr;
    m_pDeleteButton = nullptr;
    m_pCreateButton = nullptr;
    m_pStyleBox = nullptr;
    BaseScreen::Shutdown();
    Analytics::EndTimedEvent();
}

// Overwrites the working copies, so pending edits are lost. A number out of range or a missing
// profile loads as no style: all values 0 and read-only. m_bModified is not touched here;
// UpdateChangedFlags has to follow to bring it up to date.
void ManageStyleScreen::LoadStyle(uint32_t n)
{
    const SaveGameData* profile = Profile();
    const SchemeData* s = profile && n < profile->m_Scheme.GetCount() ? profile->m_Scheme[n] : nullptr;
    m_bHasStyle = s ? 1 : 0;
    m_bReadOnly = !s || s->GetReadOnly() ? 1 : 0;
    for (uint32_t i = 0; i < kOptionCount; ++i) {
        StyleOption& o = m_Options[i];
        o.nLoaded = o.nCurrent = s ? LoadIndex(i, *s) : 0;
        o.bChanged = 0;
        // Forced even when the value is the same as before, because the new style may differ in
        // being read-only, and RefreshWidgets sets the row's input and lock only on a redraw.
        o.bRedraw = 1;
    }
    for (uint32_t w = 0; w < kWeaponCount; ++w) {
        StyleWeaponValues& v = m_Weapons[w];
        // A style with fewer weapon entries than kWeaponCount gives 0 ammo and 0 delay for the
        // rest.
        const WeaponSchemeData* entry = s && w < s->m_WeaponData.GetCount() ? s->m_WeaponData[w] : nullptr;
        // The cast to signed turns a stored value with all 32 bits set into -1, the editor's
        // infinite ammo. ApplyChanges casts it back to the same bits.
        v.nLoadedAmmo = v.nAmmo = entry ? static_cast<int32_t>(entry->GetAmmo()) : 0;
        v.nLoadedDelay = v.nDelay = entry ? static_cast<int32_t>(entry->GetTurnDelay()) : 0;
        v.bAmmoChanged = v.bDelayChanged = 0;
        v.bRedraw = 1;
    }
}

namespace {

// Marks a changed flag and the redraw when current and loaded part or meet again; whether they differ.
bool Track(int32_t current, int32_t loaded, uint8_t* pChanged, uint8_t* pRedraw)
{
    const bool differs = current != loaded;
    // Acts only on a transition. With 2 loaded, a change to 3 sets the flag and asks for a redraw,
    // a further change to 4 does neither, and a return to 2 clears the flag and asks for a redraw
    // again.
    if (differs != (*pChanged != 0)) {
        *pChanged = differs ? 1 : 0;
        *pRedraw = 1;
    }
    return differs;
}

}  // namespace

void ManageStyleScreen::UpdateChangedFlags()
{
    bool modified = false;
    // The |= is deliberate: a short-circuiting || would stop calling Track after the first
    // difference and leave the later flags out of date.
    for (StyleOption& o : m_Options) modified |= Track(o.nCurrent, o.nLoaded, &o.bChanged, &o.bRedraw);
    for (StyleWeaponValues& w : m_Weapons) {
        // Ammo and delay have separate changed flags, so each can be highlighted by itself, but
        // share one redraw flag because one editor shows both.
        modified |= Track(w.nAmmo, w.nLoadedAmmo, &w.bAmmoChanged, &w.bRedraw);
        modified |= Track(w.nDelay, w.nLoadedDelay, &w.bDelayChanged, &w.bRedraw);
    }
    m_bModified = modified ? 1 : 0;
}

// Makes a new list and gives its strings to the chooser at the end, since the list the chooser was
// filled from has just been replaced. On the first call, from Init, there is no chooser yet, and
// AddButtons passes the strings instead.
void ManageStyleScreen::BuildStyleNames()
{
    m_pNames = std::make_unique<StringList>();
    const SaveGameData* profile = Profile();
    if (!profile) return;
    const uint32_t current = profile->GetCurrentSchemeIndex();
    for (uint32_t i = 0; i < profile->m_Scheme.GetCount(); ++i) {
        const SchemeData* s = profile->m_Scheme[i];
        // Locked styles are left out, so positions in the chooser and indexes in the profile can
        // part. With style 1 of four locked the list holds styles 0, 2 and 3, and a current index
        // of 2 gives m_nSelected 1.
        if (!s || !LockFlagSet(static_cast<int32_t>(s->GetLockedLevel()))) continue;
        if (i == current) m_nSelected = static_cast<int32_t>(m_pNames->GetCount());
        m_pNames->Add(NameOf(s), static_cast<int32_t>(i));
    }
    if (m_pChooser) m_pChooser->SetOptions(m_pNames->GetStrings(), static_cast<int32_t>(m_pNames->GetCount()));
}

// Needs m_pNames from BuildStyleNames. Without the style box or its menu there is no chooser,
// which the other methods allow for by testing m_pChooser.
void ManageStyleScreen::AddButtons()
{
    static const StaticGraphics::Frame kFrames[] = {{0, 64, 64, 64}, {70, 67, 47, 60}, {1, 1, 1, 1}};
    // The bin is the sheet's first frame, the new-style sign its second.
    m_pDeleteButton = AddGraphic(-1, "DeleteButton", "feButtons", 128, 128, kFrames, std::size(kFrames), 0,
                                 {-195.0f, 115.0f, 0.0f}, 0.0f, 32.0f, 0, kLayer);
    m_pCreateButton = AddGraphic(-1, "CreateButton", "feButtons", 128, 128, kFrames, std::size(kFrames), 1,
                                 {195.0f, 115.0f, 0.0f}, 0.0f, 32.0f, 0, kLayer);
    const std::pair<StaticGraphics*, void (ManageStyleScreen::*)()> buttons[] = {
        {m_pDeleteButton.get(), &ManageStyleScreen::OnDelete}, {m_pCreateButton.get(), &ManageStyleScreen::OnCreate}};
    for (auto [button, method] : buttons) {
        if (!button) continue;
        button->SetCrossCallback(Action::Make(this, method));
        button->m_DisabledColour = kButtonTint;
        button->m_fPulseAmplitude = 1.0f;
    }
    m_pStyleBox = AddListBox(-1, "MainScreenWindow", 0.0f, 115.0f, 0.0f, 300.0f, 40.0f, {60, 60, 60, 255}, kWhite,
                             kBorder, 0, 0);
    if (m_pStyleBox) m_pStyleBox->SetBorderVisible(false);
    SetBackCallback(Action::Make(this, &ManageStyleScreen::OnBack));
    SetForwardCallback(nullptr);
    ScrolledMenu* menu = m_pStyleBox ? m_pStyleBox->m_pMenu : nullptr;
    if (!menu) return;
    // The chooser works on m_nSelected through its address, and OnChangeStyle reads the new
    // position from there.
    m_pChooser = menu->AddOptionItem("Change Style", "", m_pNames->GetStrings(), m_pNames->GetCount(), &m_nSelected,
                                     nullptr, Action::Make(this, &ManageStyleScreen::OnChangeStyle), 280.0f, 25.0f,
                                     0.01f, 0.99f, 0.8f, 0);
    // RefreshWidgets disables the chooser only while there are edits, so its disabled colour is
    // the one that marks changed values.
    if (m_pChooser) m_pChooser->m_DisabledColour = kChangedColour;
}

// Builds one box with a row for each option of the page. The option pages take the numbers 0 to 4,
// and the weapon pages follow them.
void ManageStyleScreen::AddOptionPage(uint32_t page)
{
    const OptionPage& def = kOptionPageTable[page];
    const float y = page == kOptionPages - 1 ? 30.0f : 0.0f;
    QimPtr<ListBox> box = AddListBox(static_cast<int32_t>(page), def.pId, 0.0f, y, 0.0f, 420.0f, 130.0f, def.colour,
                                     kWhite, kBorder, 0, 0);
    if (!box) return;
    box->SetBorderVisible(false);
    ScrolledMenu* menu = box->m_pMenu;
    if (!menu) return;
    for (uint32_t k = 0; k < def.count; ++k) {
        const uint32_t option = def.options[k];
        const OptionDef& o = kOptionDefs[option];
        if (def.gaps[k]) menu->AddSpacer("Gap", static_cast<float>(def.gaps[k]));
        // The row gets the address of nCurrent, so m_Options must stay in place while the row
        // exists. OnValueChanged takes no argument and finds the edited option by comparing them
        // all.
        OptionMenuItem* item = menu->AddOptionItem(o.pName, o.pName, o.ppShown, o.count, &m_Options[option].nCurrent,
                                                   nullptr, Action::Make(this, &ManageStyleScreen::OnValueChanged),
                                                   410.0f, 22.0f, 0.54f, 0.35f, 0.8f, 0);
        m_Options[option].pItem = item;
        m_Options[option].nPage = static_cast<int32_t>(page);
        if (!item) continue;
        // The option number is bound into the callback, so the help does not depend on where the
        // row stands on its page.
        item->SetHotSpotCallback(TextMenuItem::kBoxHotSpot,
                                 OptionAction::Make(this, option, &ManageStyleScreen::ShowOptionHelp));
        // Rows are disabled for read-only styles; white keeps them in the same colour as editable
        // ones.
        item->m_DisabledColour = kWhite;
    }
}

void ManageStyleScreen::AddWeaponEditors()
{
    for (const WeaponEditorEntry& e : kWeaponEditorTable) {
        // A weapon that is not available gets no editor. Its values are still loaded, and
        // ApplyChanges writes them back as they were.
        if (!LockFlagSet(e.nAvailableFlag)) continue;
        StyleWeaponValues& w = m_Weapons[e.nWeapon];
        char id[16];
        std::snprintf(id, sizeof(id), "Weapon %d", e.nWeapon);
        // Weapon pages 0 to 4 of the table become screen pages 5 to 9, after the option pages.
        const int32_t page = e.nPage + static_cast<int32_t>(kOptionPages);
        QimPtr<StaticWeaponEdit> editor =
            AddStaticWeaponEdit(page, id, e.nWeapon, &w.nAmmo, &w.nDelay, e.nAmmoLimit,
                                {kColumnX[e.nColumn], kRowY[e.nRow], 0.0f}, e.nPadlockFlag,
                                Action::Make(this, &ManageStyleScreen::OnValueChanged), kLayer);
        w.pEditor = editor.get();
        w.nPage = page;
    }
}

// Buttons, chooser and callbacks are set on each call, while rows and editors are touched only
// when their bRedraw is set. That flag is cleared here, so a caller that changes a style's state
// must have it set again first, as LoadStyle does.
void ManageStyleScreen::RefreshWidgets()
{
    // Pending edits block deleting, creating and changing the style, so none of these can drop the
    // edits unasked.
    const bool input = !m_bModified;
    if (m_pDeleteButton) m_pDeleteButton->m_bEnabled = input && m_bHasStyle && !m_bReadOnly ? 1 : 0;
    // With 16 editable styles the comparison fails and the create button goes off; deleting one
    // brings it back.
    if (m_pCreateButton) m_pCreateButton->m_bEnabled = input && CountEditableStyles() < kMaxEditableStyles ? 1 : 0;
    if (m_pChooser) {
        m_pChooser->m_bEnabled = input ? 1 : 0;
        m_pChooser->SetLocked(!input);
    }
    m_bBackStyle = m_bModified ? 1 : 0;
    // The forward callback exists only while there is something to apply, so ApplyChanges is not
    // offered for an unchanged style.
    if (m_bModified) SetForwardCallback(Action::Make(this, &ManageStyleScreen::ApplyChanges));
    else SetForwardCallback(nullptr);
    const bool editable = m_bHasStyle && !m_bReadOnly;
    for (StyleOption& o : m_Options) {
        // A row without a widget keeps its redraw flag, so the request is not lost if the widget
        // is built later.
        if (!o.pItem || !o.bRedraw) continue;
        o.bRedraw = 0;
        o.pItem->m_bEnabled = editable ? 1 : 0;
        o.pItem->SetLocked(!editable);
        o.pItem->SetColour(kWhite);
        o.pItem->SetValueColour(o.bChanged ? kChangedColour : kWhite);
    }
    for (StyleWeaponValues& w : m_Weapons) {
        if (!w.pEditor || !w.bRedraw) continue;
        w.bRedraw = 0;
        w.pEditor->m_bEnabled = editable ? 1 : 0;
        w.pEditor->SetChangedHighlight(w.bAmmoChanged, w.bDelayChanged);
    }
}

// Writes all the options and weapons, not just the changed ones, so a stored time or amount that
// fell between two list entries is replaced by the entry shown. Nothing is written without a
// current style.
void ManageStyleScreen::ApplyChanges()
{
    SaveGameData* profile = Profile();
    SchemeData* s = CurrentStyle();
    if (!profile || !s) return;
    for (uint32_t i = 0; i < kOptionCount; ++i) StoreIndex(i, m_Options[i].nCurrent, s);
    // Bounded by both counts, because the style may hold fewer weapons than the screen has copies.
    for (uint32_t w = 0; w < kWeaponCount && w < s->m_WeaponData.GetCount(); ++w) {
        if (WeaponSchemeData* entry = s->m_WeaponData[w]) {
            entry->SetAmmo(static_cast<uint32_t>(m_Weapons[w].nAmmo));
            entry->SetTurnDelay(static_cast<uint32_t>(m_Weapons[w].nDelay));
        }
    }
    // Loading again makes the stored values the new loaded ones. The comparison then finds no
    // difference, which takes the forward button away and gives the chooser its input back.
    LoadStyle(profile->GetCurrentSchemeIndex());
    UpdateChangedFlags();
    RefreshWidgets();
}

// Goes from the chooser's position to the profile's index by name, since the two numberings differ
// when locked styles are left out. If no name matches, the current index stays and its style is
// loaded again.
void ManageStyleScreen::OnChangeStyle()
{
    SaveGameData* profile = Profile();
    if (!profile || !m_pNames || m_nSelected < 0 || static_cast<uint32_t>(m_nSelected) >= m_pNames->GetCount()) return;
    const XString name = m_pNames->GetString(static_cast<uint32_t>(m_nSelected));
    for (uint32_t i = 0; i < profile->m_Scheme.GetCount(); ++i) {
        if (name != NameOf(profile->m_Scheme[i])) continue;
        profile->SetCurrentSchemeIndex(i);
        break;
    }
    LoadStyle(profile->GetCurrentSchemeIndex());
    UpdateChangedFlags();
    RefreshWidgets();
}

// Shared by the option rows and the weapon editors. The widget has already changed the working
// copy, so only the comparison and the display are left to do.
void ManageStyleScreen::OnValueChanged()
{
    UpdateChangedFlags();
    RefreshWidgets();
}

// Only asks; DeleteStyle runs on confirmation. That the style is editable and has no pending edits
// is ensured by RefreshWidgets, which disables the button otherwise.
void ManageStyleScreen::OnDelete()
{
    PopupConfirmWindow::ShowQuestion("DeletePopup", "Prompt.DeleteScheme", 0, this,
                                     Action::Make(this, &ManageStyleScreen::DeleteStyle), nullptr, true);
}

// Removes the current style and selects another. The names are rebuilt because the entries after
// the removed one have moved down by one.
void ManageStyleScreen::DeleteStyle()
{
    SaveGameData* profile = Profile();
    if (!profile) return;
    const uint32_t c = profile->GetCurrentSchemeIndex();
    if (c < profile->m_Scheme.GetCount()) profile->m_Scheme.Remove(c, 1);
    // After a removal the same index means the next style. Only when the last one went is it out
    // of range: with five styles and index 4, four are left and the first editable one is chosen.
    if (profile->GetCurrentSchemeIndex() >= profile->m_Scheme.GetCount())
        profile->SetCurrentSchemeIndex(FirstEditableStyle(*profile));
    LoadStyle(profile->GetCurrentSchemeIndex());
    UpdateChangedFlags();
    BuildStyleNames();
    RefreshWidgets();
    AutoSaveScreen::ScreenStackPush();
}

void ManageStyleScreen::OnCreate() { CreateScheme::ScreenStackPush(); }

void ManageStyleScreen::OnBack()
{
    if (m_bModified)
        PopupConfirmWindow::ShowQuestion("Confirm", "Prompt.DiscardChanges", 0, this,
                                         Action::Make(this, &ManageStyleScreen::DiscardAndLeave), nullptr, true);
    else DiscardAndLeave();
}

// A discard needs no undoing, because the edits exist only in this screen's working copies and the
// style itself was not touched. It also serves the exit without edits.
void ManageStyleScreen::DiscardAndLeave()
{
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

// The number is a position in kOptionDefs, as bound by AddOptionPage; one past the table is
// ignored.
void ManageStyleScreen::ShowOptionHelp(uint32_t option)
{
    if (option >= kOptionCount) return;
    PopupConfirmWindow::ShowMessage("ShowHelp", kOptionDefs[option].pName, kOptionDefs[option].pInfo, 0, this, nullptr);
}

// Takes the title from the chooser's selection, so BuildStyleNames must have run. With no names,
// or a selection outside the list, the title stays empty.
void ManageStyleScreen::ShowStyleCreated()
{
    const char* title = m_pNames && m_nSelected >= 0 && static_cast<uint32_t>(m_nSelected) < m_pNames->GetCount()
                            ? m_pNames->GetString(static_cast<uint32_t>(m_nSelected))
                            : "";
    PopupConfirmWindow::ShowMessage("StyleCreated", title, "FEText.StyleCreated", 0, this, nullptr);
}
