/*
 * Edits a scheme's weapon entries through per-slot arrays: Init copies ammunition and delay out of
 * the entries, the rows change the arrays, and only OnAccept writes them back, so leaving by
 * OnBack keeps the scheme as it was. The two value rows don't work on the arrays directly. They
 * watch m_nAmmoShown and m_nTurnsShown, which ShowSlot refills whenever the selector moves and the
 * step handlers copy back for the slot on show. A step also sets m_bDirty, which decides whether
 * leaving asks first and whether accepting goes on to the save screen.
 */
#include "game/screens/schemes/ManageSchemeWeapons.h"

#include <algorithm>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TextMan.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_ManageSchemeWeapons, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1F);

QIM_BEGIN_INTERFACE_MAP(ManageSchemeWeapons)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManageSchemeWeapons, BaseScreen, &CLSID_ManageSchemeWeapons)

const uint32_t ManageSchemeWeapons::kIconFrame[kIconSlots] = {6,  7,  8,  9,  10, 17, 20, 11, 12, 13, 14, 16,
                                                               22, 18, 19, 15, 31, 30, 29, 28, 24, 23, 25, 21};

// The position in this table is the slot, and the same number indexes the scheme's weapon entries
// and the icon table. Moving a key would make its row edit another weapon's entry.
const char* const ManageSchemeWeapons::kSlotKeys[kOfferedSlots] = {
    "Text.Bazooka",      "Text.HomingMissile",  "Text.Grenade",        "Text.ClusterBomb",   "Text.BananaBomb",
    "Text.Dynamite",     "Text.AirStrike",      "Text.Shotgun",        "Text.Uzi",           "Text.FirePunch",
    "Text.DragonBall",   "Text.Prod",           "Text.BlowTorch",      "Text.Mine",          "Text.Sheep",
    "Text.Kamikaze",     "Text.ConcreteDonkey", "Text.BunkerBuster",   "Text.HolyHandGrenade", "Text.GasPump",
    "Text.SuperBunkerBuster", "Text.PoisonStrike", "Text.Earthquake",  "Text.SentryGun",     "Text.Worship",
    "Text.Ferrets",      "Text.MarkedForDeath", "Text.Termites",       "Text.Boomerang",     "Text.BaseballBat",
    "Text.SuperSheep",   "Text.PetrolBomb",     "Text.Steal",          "Text.BuffaloOfLies", "Text.Vorsheen",
    "Text.NapalmStrike", "Text.Electromagnet",  "Text.Rope",           "Text.Girder",        "Text.JetPack",
    "Text.Teleport",     "Text.Parachute",      "Text.SkipGo",         "Text.Surrender",     "Text.PneumaticDrill",
    "Text.LightningStrike", "Text.BridgeKit"};

namespace {

using Action = GenericCallback::ZeroParam<ManageSchemeWeapons>;

constexpr XMath::XColor4ub kBoxFill = {0, 255, 0, 255};
constexpr XMath::XColor4ub kBoxSecond = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBoxBorder = {20, 180, 20, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr float kSelectorWidth = 380.0f;
constexpr float kValueWidth = 360.0f;
constexpr float kRowHeight = 15.0f;
constexpr float kLabelColumn = 0.4f;
constexpr float kValueColumn = 0.45f;
constexpr float kTextScale = 1.0f;
constexpr XMath::XCoord3f kIconAt = {-20.0f, 20.0f, 0.0f};
constexpr XMath::XVector2f kIconSize = {10.0f, 10.0f};
// The ammunition row takes all eleven, the delay row the first six.
const char* const kValues[ManageSchemeWeapons::kAmmoValues] = {"0", "1", "2", "3", "4", "5",
                                                                "6", "7", "8", "9", "Text.Inf"};
// Lies outside both value lists, so it can't be mistaken for a stored 0.
constexpr int32_t kNotOffered = -1;

// The value within a list of n positions: a stored value past its end (unsigned) shows at the end.
int32_t Shown(int32_t stored, uint32_t n)
{
    // For the eleven ammunition values a stored 25 gives 10, the unlimited position; for the six
    // delays a stored 9 gives 5. A negative value turns into a large unsigned one and also lands
    // at the end. n must not be 0.
    return static_cast<uint32_t>(stored) < n ? stored : static_cast<int32_t>(n - 1);
}

class WeaponsRecord : public FrontendMan::ScreenStack {
public:
    // The record holds its own reference to the scheme, so it can hand it to the screen whenever
    // Create runs.
    explicit WeaponsRecord(const QimPtr<SchemeData>& pScheme) : ScreenStack("ManageSchemeWeapons"), pScheme(pScheme) {}
    void Create() override
    {
        BaseScreen::CreateScreen(CLSID_ManageSchemeWeapons, name, [this](BaseScreen* pScreen) {
            pScreen->m_nLayout = -1;
            // Has to be set before Init, which counts and reads the scheme's entries.
            static_cast<ManageSchemeWeapons*>(pScreen)->m_pScheme = pScheme;
        });
    }

    QimPtr<SchemeData> pScheme;
};

}  // namespace

ManageSchemeWeapons::ManageSchemeWeapons() = default;

ManageSchemeWeapons::~ManageSchemeWeapons()
{
    m_pScheme = nullptr;
    m_pIcon = nullptr;
}

void ManageSchemeWeapons::ScreenStackPush(const QimPtr<SchemeData>& pScheme)
{
    FrontendMan* frontend = g_pFrontendMan;
    // Without a scheme nothing is pushed.
    if (frontend && pScheme && frontend->PushScreen(std::make_unique<WeaponsRecord>(pScheme))) frontend->ShowTopScreen();
}

// The cap is the size of the two per-slot arrays, so a loop or test against this count stays
// inside them even if a scheme holds more entries. Without a scheme the count is 0, which turns
// both value rows off.
uint32_t ManageSchemeWeapons::EntryCount() const { return m_pScheme ? std::min(m_pScheme->m_WeaponData.GetCount(), kSlots) : 0; }

void ManageSchemeWeapons::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_nWeapon = 0;
    m_pEditWindow = AddListBox(-1, "EditWindow", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, kBoxFill, kBoxSecond, kBoxBorder, 0, 0);
    SetBackCallback(Action::Make(this, &ManageSchemeWeapons::OnBack));
    m_bDirty = 0;
    for (uint32_t i = 0; i < EntryCount(); ++i) {
        const WeaponSchemeData* entry = m_pScheme->m_WeaponData[i];
        const uint32_t ammo = entry ? entry->GetAmmo() : 0;
        // Unlimited is stored as 0xFFFFFFFF but held here as position 10, so that the row can show
        // it; OnAccept turns it back. Other amounts are held unchanged, even when they are past
        // the row's list.
        m_aAmmoIndex[i] = ammo == kUnlimitedAmmo ? kUnlimitedIndex : static_cast<int32_t>(ammo);
        m_aTurnDelay[i] = entry ? static_cast<int32_t>(entry->GetTurnDelay()) : 0;
    }
    // Needs the arrays filled above, since building the menu already shows slot 0.
    BuildMenu();
    SetDefaultSelection(m_pEditWindow.get());
    CreateIcon();
}

void ManageSchemeWeapons::Shutdown()
{
    // The menu tree holds these items, so the plain pointers are dropped before the window and the
    // base screen let go of it.
    m_pAmmoItem = m_pTurnsItem = m_pWeaponItem = nullptr;
    m_pAcceptItem = nullptr;
    m_pEditWindow = nullptr;
    BaseScreen::Shutdown();
}

void ManageSchemeWeapons::BuildMenu()
{
    ScrolledMenu* menu = m_pEditWindow ? m_pEditWindow->m_pMenu : nullptr;
    if (!menu) return;
    menu->Clear();
    m_pWeaponItem = menu->AddOptionItem("Weapon", "FEText.Weapons", kSlotKeys, kOfferedSlots, &m_nWeapon, nullptr,
                                        Action::Make(this, &ManageSchemeWeapons::OnWeaponChanged), kSelectorWidth,
                                        kRowHeight, kLabelColumn, kValueColumn, kTextScale, 0);
    // Sets the two watched values before the rows that read them are added.
    ShowSlot();
    m_pAmmoItem = menu->AddOptionItem("Ammo", "FEText.Ammo", kValues, kAmmoValues, &m_nAmmoShown, nullptr,
                                      Action::Make(this, &ManageSchemeWeapons::OnAmmoStepped), kValueWidth, kRowHeight,
                                      kLabelColumn, kValueColumn, kTextScale, 0);
    m_pTurnsItem = menu->AddOptionItem("Turns", "FEText.TurnsBeforeUse", kValues, kDelayValues, &m_nTurnsShown, nullptr,
                                       Action::Make(this, &ManageSchemeWeapons::OnTurnsStepped), kValueWidth,
                                       kRowHeight, kLabelColumn, kValueColumn, kTextScale, 0);
    m_pAcceptItem = menu->AddTextItem("SaveAndExit", "FEText.Accept", Action::Make(this, &ManageSchemeWeapons::OnAccept),
                                      kRowHeight);
    // Adding a row keeps its index in the list; a slot without an entry shows "----" again.
    ShowSlot();
    // Only the look of the row; OnAccept tests for a read-only scheme again.
    if (ReadOnly() && m_pAcceptItem) m_pAcceptItem->m_bEnabled = 0;
}

// Works on the slot in m_nWeapon and changes only what is shown, never the per-slot arrays. It
// also runs while the rows don't exist yet, hence the test on each item.
void ManageSchemeWeapons::ShowSlot()
{
    const uint32_t slot = static_cast<uint32_t>(m_nWeapon);
    const bool present = slot < EntryCount();
    // The clamped value goes to the row alone. A stored 25 shows as position 10 but stays 25 in
    // the array, and is written back as 25 unless the row is stepped.
    m_nAmmoShown = present ? Shown(m_aAmmoIndex[slot], kAmmoValues) : kNotOffered;
    m_nTurnsShown = present ? Shown(m_aTurnDelay[slot], kDelayValues) : kNotOffered;
    const uint8_t enabled = present && !ReadOnly() ? 1 : 0;
    for (OptionMenuItem* item : {m_pAmmoItem, m_pTurnsItem}) {
        if (!item) continue;
        item->m_bEnabled = enabled;
        // Shown at once, so that a step before the row's next tick starts from the new slot.
        item->m_nCurrent = *item->m_pWatched;
        // Redraws the text from the position just set, so the old slot's value doesn't linger
        // beside the new weapon.
        item->ShowCurrentOption();
    }
}

void ManageSchemeWeapons::CreateIcon()
{
    // The kind is tested before the cast below, because the resource is fetched by name and comes
    // back as a general instance. On failure m_pIcon stays null and the screen works without an
    // icon.
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("HudElements_A2", made.Receive(), kIconLayer, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pIcon = static_cast<XSpriteSetInstance*>(made.get());
    if (QIM_FAILED(m_pIcon->SetSpriteCount(1)) || QIM_FAILED(m_pIcon->SetFrameCount(kIconFrames))) {
        m_pIcon = nullptr;
        return;
    }
    // Hidden until Update has given the sprite its place, size and frame.
    m_pIcon->GetEnableArray()[0] = 0;
    if (IXResourceInstance* node = m_pEditWindow ? m_pEditWindow->GetMeshNode() : nullptr)
        node->AttachChild(m_pIcon.get(), nullptr);
}

uint32_t ManageSchemeWeapons::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_pIcon) {
        const uint32_t slot = static_cast<uint32_t>(m_nWeapon);
        // Slots from 24 on have no entry in the icon table. This test both hides the sprite and
        // keeps the lookup below within the table: slot 5 shows frame 17, slot 30 shows nothing.
        const bool iconed = slot < kIconSlots;
        m_pIcon->GetPositionArray()[0] = kIconAt;
        m_pIcon->GetSizeArray()[0] = kIconSize;
        m_pIcon->GetColorArray()[0] = kWhite;
        // Set on each update, so the icon also goes when the window is hidden.
        m_pIcon->GetEnableArray()[0] = iconed && m_pEditWindow && m_pEditWindow->IsVisible() ? 1 : 0;
        m_pIcon->GetFrameNumberArray()[0] = iconed ? kIconFrame[slot] : 0;
        m_pIcon->GetRotationArray()[0] = 0.0f;
    }
    return 20;
}

// Steps made on the previous slot are already in the arrays, so changing the weapon loses none of
// them.
void ManageSchemeWeapons::OnWeaponChanged() { ShowSlot(); }

void ManageSchemeWeapons::OnAmmoStepped()
{
    const uint32_t slot = static_cast<uint32_t>(m_nWeapon);
    if (slot >= EntryCount() || ReadOnly()) return;
    // Apart from Init this is the one place where a slot's ammunition changes. The guard keeps the
    // -1 of a slot without an entry out of the array, where OnAccept would write it as unlimited.
    m_aAmmoIndex[slot] = m_nAmmoShown;
    Dirty();
}

void ManageSchemeWeapons::OnTurnsStepped()
{
    const uint32_t slot = static_cast<uint32_t>(m_nWeapon);
    if (slot >= EntryCount() || ReadOnly()) return;
    m_aTurnDelay[slot] = m_nTurnsShown;
    // Set by the step itself, so stepping up and back down still counts as a change.
    Dirty();
}

void ManageSchemeWeapons::OnAccept()
{
    if (ReadOnly()) return;
    // Runs over all entries, not just the selectable ones; slots 47 and 48 get back the values
    // Init read, as no row can reach them.
    for (uint32_t i = 0; i < EntryCount(); ++i) {
        WeaponSchemeData* entry = m_pScheme->m_WeaponData[i];
        if (!entry) continue;
        entry->SetAmmo(m_aAmmoIndex[i] == kUnlimitedIndex ? kUnlimitedAmmo : static_cast<uint32_t>(m_aAmmoIndex[i]));
        entry->SetTurnDelay(static_cast<uint32_t>(m_aTurnDelay[i]));
    }
    // With no steps made there is nothing to save, so the screen just closes.
    if (!m_bDirty) {
        Back();
        return;
    }
    // This screen leaves the stack before the save screen is pushed, so the save screen takes its
    // place instead of lying on top of it.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void ManageSchemeWeapons::OnBack()
{
    if (!m_bDirty) {
        Back();
        return;
    }
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString();
    // Discarding needs no undo: the steps live only in this screen's arrays, so confirming simply
    // runs Back. Declining runs OnStay and leaves both the arrays and m_bDirty as they are.
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &ManageSchemeWeapons::Back),
                                     Action::Make(this, &ManageSchemeWeapons::OnStay), true);
}

// Gives the selection back to the edit window after the question closes.
void ManageSchemeWeapons::OnStay() { SetDefaultSelection(m_pEditWindow.get()); }
