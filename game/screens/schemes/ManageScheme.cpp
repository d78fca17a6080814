/*
 * Pushes a stack record that creates the screen, fills one option row with the names of the
 * profile's schemes and hands the chosen scheme to the editor. The row works by position:
 * m_nSelected indexes both the name list and the profile's scheme array, so the two must keep the
 * same order and length. Init takes the selection from the profile, and the record may replace it
 * afterwards. Nothing here writes the selection back to the profile.
 */
#include "game/screens/schemes/ManageScheme.h"

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/schemes/EditScheme.h"

QIM_DEFINE_GUID(CLSID_ManageScheme, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1E);

QIM_BEGIN_INTERFACE_MAP(ManageScheme)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManageScheme, BaseScreen, &CLSID_ManageScheme)

namespace {

using Action = GenericCallback::ZeroParam<ManageScheme>;

constexpr XMath::XColor4ub kBoxFill = {0, 255, 0, 255};
constexpr XMath::XColor4ub kBoxSecond = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBoxBorder = {20, 180, 20, 255};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

class ManageSchemeRecord : public FrontendMan::ScreenStack {
public:
    ManageSchemeRecord(uint32_t schemeIndex, uint32_t layout)
        : ScreenStack("ManageScheme"), uSchemeIndex(schemeIndex), uLayout(layout)
    {
    }
    void Create() override
    {
        auto* screen = static_cast<ManageScheme*>(BaseScreen::CreateScreen(
            CLSID_ManageScheme, name, [this](BaseScreen* pScreen) { pScreen->m_nLayout = static_cast<int32_t>(uLayout); }));
        // A selection other than 0 came from the profile in Init and wins over the pushed index.
        if (!screen || screen->m_nSelected != 0) return;
        // The pushed index, kept to the stored schemes.
        const SaveGameData* profile = Profile();
        const uint32_t count = profile ? profile->m_Scheme.GetCount() : 0;
        // With three schemes a pushed 7 becomes 2, while a pushed 1 stays 1. The test on count
        // keeps count - 1 from wrapping round when there are no schemes.
        if (count) screen->m_nSelected = static_cast<int32_t>(uSchemeIndex < count ? uSchemeIndex : count - 1);
    }

    uint32_t uSchemeIndex;
    uint32_t uLayout;
};

}  // namespace

ManageScheme::ManageScheme() = default;

ManageScheme::~ManageScheme() = default;

void ManageScheme::ScreenStackPush(uint32_t layout, uint32_t schemeIndex)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (frontend && frontend->PushScreen(std::make_unique<ManageSchemeRecord>(schemeIndex, layout)))
        frontend->ShowTopScreen();
}

void ManageScheme::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pSchemeWindow =
        AddListBox(-1, "ManageSchemeWindow", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, kBoxFill, kBoxSecond, kBoxBorder, 0, 0);
    // Cleared first, so that BuildNameList only fills the list; the row made below takes the
    // strings itself.
    m_pSchemeItem = nullptr;
    BuildNameList();
    const SaveGameData* profile = Profile();
    m_nSelected = profile ? static_cast<int32_t>(profile->GetCurrentSchemeIndex()) : 0;
    if (ScrolledMenu* menu = m_pSchemeWindow ? m_pSchemeWindow->m_pMenu : nullptr) {
        // The row gets the address of m_nSelected, so its arrows change the very index that
        // OnEditScheme reads.
        m_pSchemeItem = menu->AddOptionItem("SchemeSelect", "FEText.Scheme", m_pNames->GetStrings(), m_pNames->GetCount(),
                                            &m_nSelected, Action::Make(this, &ManageScheme::OnEditScheme),
                                            Action::Make(this, &ManageScheme::OnSchemeChanged), kRowWidth, kRowHeight,
                                            0.4f, 0.45f, 1.0f, 0);
        menu->AddTextItem("NewScheme", "FEText.NewScheme", Action::Make(this, &ManageScheme::OnNewScheme), kRowHeight);
    }
    SetBackCallback(Action::Make(this, &ManageScheme::OnBack));
}

void ManageScheme::Shutdown()
{
    m_pSchemeItem = nullptr;
    m_pNames.reset();
    m_pSchemeWindow = nullptr;
    BaseScreen::Shutdown();
}

void ManageScheme::BuildNameList()
{
    m_pNames = std::make_unique<StringList>();
    if (const SaveGameData* profile = Profile())
        for (const SchemeData* scheme : profile->m_Scheme) {
            const StringName* name = scheme ? scheme->GetSchemeName() : nullptr;
            if (!name) {
                // A scheme without a name still takes a place. If the second of three were left
                // out, the third's name would stand at position 1 and a tap on it would open the
                // second.
                m_pNames->Add("", 0);
                continue;
            }
            // A translatable name is a text key; without a text manager the key itself is shown.
            const XString shown = name->GetTranslatable() && g_pTextMan ? g_pTextMan->GetText(name->GetName().c_str())
                                                                          : name->GetName();
            m_pNames->Add(shown.c_str(), 0);
        }
    if (m_pSchemeItem) m_pSchemeItem->SetOptions(m_pNames->GetStrings(), static_cast<int32_t>(m_pNames->GetCount()));
}

void ManageScheme::OnEditScheme()
{
    const SaveGameData* profile = Profile();
    // The sign is tested before the cast, and an empty scheme array fails the count test even at
    // index 0.
    if (!profile || m_nSelected < 0 || static_cast<uint32_t>(m_nSelected) >= profile->m_Scheme.GetCount()) return;
    EditScheme::ScreenStackPush(QimPtr<SchemeData>(profile->m_Scheme[static_cast<uint32_t>(m_nSelected)]), false);
}

void ManageScheme::OnNewScheme() { CreateScheme::ScreenStackPush(); }

void ManageScheme::OnBack() { Back(); }
