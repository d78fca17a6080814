/*
 * Starts the game in stages driven by a tick counter. The task's birth makes the logos, still
 * hidden; Update then loads the start bundles, lays out the legal text again and creates the
 * game's services and its root flow, each at its own tick. The stages build on one another, since
 * texts need the text manager and the language bundle, and the flow needs the task manager made
 * just before it. The services are added as children of this task, so its death takes them down as
 * well.
 */
#include "game/app/StartUp.h"

#include <cstdio>
#include <utility>

#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/framework/FadeMan.h"
#include "game/framework/LoadMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/match/input/RawInputTranslator.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/particles/ParticleMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/QimClock.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_StartUp, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x02, 0x02);

QIM_BEGIN_INTERFACE_MAP(StartUp)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(StartUp, Service, &CLSID_StartUp, nullptr)

StartUp* g_pStartUp = nullptr;

namespace {

constexpr float kLegalWrapWidth = 400.0f;

// A logo's one sprite of 128 x h at the position, drawn whole; hidden until the bundles load.
QimPtr<XSpriteSetInstance> MakeLogo(const char* pName, float x, float y, float h)
{
    QimPtr<IXResourceInstance> instance;
    // The kind is tested before the cast below, since a name may lead to a resource that is not a
    // sprite set. Callers have to cope with a null logo.
    if (QIM_FAILED(QimHelp::CreateResourceInstance(pName, instance.Receive(), StartUp::kLogoScene, 0)) || !instance ||
        instance->GetKind() != kResourceSpriteSet) {
        std::printf("StartUp::CreateLogos: the logo %s is missing\n", pName);
        return nullptr;
    }
    QimPtr<XSpriteSetInstance> logo = static_cast<XSpriteSetInstance*>(instance.get());
    // One sprite with one frame, so index 0 is the only valid entry in the arrays filled below.
    logo->SetSpriteCount(1);
    logo->SetFrameCount(1);
    logo->GetPositionArray()[0] = {x, y, 0.0f};
    logo->GetSizeArray()[0] = {128.0f, h};
    logo->GetColorArray()[0] = {0xFF, 0xFF, 0xFF, 0xFF};
    logo->GetEnableArray()[0] = 0;
    logo->GetFrameNumberArray()[0] = 0;
    logo->GetRotationArray()[0] = 0.0f;
    logo->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    logo->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    return logo;
}

void EnableLogo(XSpriteSetInstance* pLogo)
{
    // A logo that could not be made is null and is skipped.
    if (pLogo) pLogo->GetEnableArray()[0] = 1;
}

}  // namespace

StartUp::StartUp() { g_pStartUp = this; }

StartUp::~StartUp()
{
    // The global is cleared only if it still names this object, so a later instance that has
    // replaced it stays reachable.
    if (g_pStartUp == this) g_pStartUp = nullptr;
}

HRESULT StartUp::HandleMessage(Message* pMessage)
{
    if (pMessage->m_uId == kMsgTaskBirth) {
        // The base handles the birth first, and the logos are made only if it succeeds.
        if (QIM_FAILED(Service::HandleMessage(pMessage))) return E_FAIL;
        CreateLogos();
        return S_OK;
    }
    if (pMessage->m_uId == kMsgTaskDeath) {
        if (SaveGameUI* storage = SaveGameUI::GetInstance()) storage->ReleasePopup();
        // The root flow is cleared before the children are killed, because TaskMan, which holds
        // it, is itself one of those children.
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        // The push and the pop enclose the killing of the children and must stay paired. The death
        // message then still goes on to the base.
        PushLoadingPhase();
        if (g_pTaskManager) g_pTaskManager->KillChildTasks(GetHandle());
        PopLoadingPhase();
    }
    return Service::HandleMessage(pMessage);
}

void StartUp::CreateLogos()
{
    float sx = 0.0f, sy = 0.0f;
    GetAspectScale(&sx, &sy);
    // The height follows the vertical aspect scale: a scale of 1 gives 0.86 times 64, or 55.04
    // units, while MakeLogo keeps the width at 128.
    const float h = sy * 0.86f * 64.0f;
    m_pGameLogo = MakeLogo("FEPellumsLogo", 240.0f, 210.0f, h);
    if (m_pGameLogo) m_pGameLogo->SetVisible(false);
    m_pMakerLogo = MakeLogo("StudioLogo", 258.0f, 180.0f, h);
    // Without the game logo the schedule still runs, without logos, rather than stalling.
    if (!m_pGameLogo) std::printf("StartUp: no game logo; starting without logos\n");
    // Counting starts from zero at birth, so the stages in Update are timed from here.
    m_uTicks = 0;
    m_bTicking = 1;
}

void StartUp::RemoveLogos()
{
    m_pGameLogo = nullptr;
    m_pMakerLogo = nullptr;
    XString empty;
    // The text object is a member and cannot be dropped like the logos, so it is emptied and
    // hidden instead.
    m_LegalText.SetText(empty, 0, kLegalWrapWidth);
    m_LegalText.SetVisible(false);
}

BaseTask* StartUp::AddService(const GUID& clsid, const char* pName)
{
    BaseTask* task = CreateTask(clsid);
    if (!task) {
        std::printf("StartUp: the service %s could not be created\n", pName);
        return nullptr;
    }
    // This reference keeps the new task alive while it is being added. The returned pointer
    // carries none of its own.
    QimPtr<BaseTask> hold = task;
    if (g_pTaskManager) g_pTaskManager->AddTask(task, GetHandle());
    return task;
}

void StartUp::LayOutLegalText()
{
    // Without a text manager an empty text is laid out. This runs once when the bundles are loaded
    // and again at the relayout tick.
    XString text = g_pTextMan ? g_pTextMan->GetText("FEText.Legal") : XString();
    m_LegalText.SetText(text, 0, kLegalWrapWidth);
}

void StartUp::LoadStartBundles(uint32_t time)
{
    // Drawing belongs to the main thread: it shows the logos at its next frame.
    if (g_pApp) g_pApp->RequestRender();
    LoadGameBundle("bundles:/Startup.bdl");
    AddService(CLSID_LoadMan, "LoadMan");
    AddService(CLSID_TextMan, "TextMan");
    const bool tablet = GameDataMan::IsIPad();
    // Japanese has one bundle for all devices. Every other language shares the EU bundle, which
    // differs between tablet and other devices.
    if (g_SystemLanguage == kJapanese) LoadGameBundle("bundles:/Lang_JAP.bdl");
    else LoadGameBundle(tablet ? "bundles:/IPadLang_EU.bdl" : "bundles:/Lang_EU.bdl");
    // This follows the language bundle and the creation of TextMan, and has to come before the
    // legal text is fetched.
    if (g_pTextMan) g_pTextMan->LoadLanguage();
    if (tablet) {
        IXBaseResourceDescriptor* font = QimHelp::FindResourceDescriptor("Font");
        // The kind is tested first because the cast is valid only for a text descriptor. Other
        // devices keep the font's own shadow offset.
        if (font && font->GetKind() == kResourceText) static_cast<XTextDescriptor*>(font)->SetShadowOffset(0.6f, 0.7f);
    }
    // In the interface's first layer, fixed, shown: white with an opaque black shadow, not
    // centred, size 12, gap 2, 100 units high.
    m_LegalText.Init(250.0f, 100.0f, 17, 0, 1, -1, 0xFF000000u, 0, 12.0f, 2.0f, 100.0f);
    LayOutLegalText();
    EnableLogo(m_pGameLogo);
    EnableLogo(m_pMakerLogo);
    // This time starts the legal text's wait. Update reads a zero here as not shown yet.
    m_uLegalShownAt = time;
    m_bLegalDone = 0;
}

void StartUp::CreateGameServices()
{
    const std::pair<const GUID*, const char*> services[] = {
        {&CLSID_TaskMan, "TaskMan"},
        {&CLSID_RawInputTranslator, "RawInputTranslator"},
        {&CLSID_ParserMan, "ParserMan"},
        {&CLSID_ParticleMan, "ParticleMan"},
        {&CLSID_NetworkMan, "NetworkMan"},
        {&CLSID_ParticleService, "ParticleService"},
        {&CLSID_SoundBankMan, "SoundBankMan"},
        {&CLSID_CallbackPool, "CallbackPool"},
        {&CLSID_SaveGameUI, "SaveGameUI"},
        {&CLSID_RandomLandscape, "RandomLandscape"},
        {&CLSID_FadeMan, "FadeMan"},
    };
    // The services are created in table order. One that fails is logged by AddService and the
    // others still follow.
    for (const auto& [clsid, name] : services) AddService(*clsid, name);
    if (SaveGameUI* storage = SaveGameUI::GetInstance()) storage->Reset();
    if (TaskObject* flow = CreateTaskObject(CLSID_GameFlow)) {
        // The local reference keeps the flow alive until SetRoot has been called, and is given up
        // at the end of the block.
        QimPtr<TaskObject> hold(flow);
        if (g_pTaskMan) g_pTaskMan->SetRoot(flow);
    } else {
        std::printf("StartUp: the game flow could not be created\n");
    }
    m_GameDataMan.ReadDebugParameters();
    m_GameDataMan.ParseChallengeParameters();
    m_GameDataMan.ParseDLCChallengeParameters();
    // Seeding from the clock varies the logic's random sequence from one start to the next.
    SeedLogicRandom(GetMillisecondsUnsigned());
}

uint32_t StartUp::Update(uint32_t time)
{
    // The stages test for equality and the counter rises at the end of Update, so a stage runs
    // once as long as ticking is on.
    if (m_uTicks == kBundleTick) LoadStartBundles(time);
    if (m_uTicks == kRelayoutTick) {
        // Ticking is switched on again here, so the counter moves past this tick even if it had
        // been stopped.
        m_bTicking = 1;
        LayOutLegalText();
    }
    if (m_uTicks == kServicesTick) CreateGameServices();
    // The flag only records that the text has been up for kLegalMs; the counter does not wait for
    // it. Text shown at 5000 is done at the first update at or after 5000 + kLegalMs.
    if (m_bLegalDone != 1 && m_uLegalShownAt != 0 && time >= m_uLegalShownAt + kLegalMs) m_bLegalDone = 1;
    if (m_bTicking) ++m_uTicks;
    return kTickMs;
}
