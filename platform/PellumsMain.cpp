// The game's program: the shell on an SDL2 window with an OpenGL ES 1.1 context where a
// display is present, or on an EGL pbuffer without one (--headless, or when SDL finds no
// display). It runs the game: the start logos, then the game flow, which loads the asset
// bundles and opens the front end over its animated backdrop (the front end's screens are not
// built yet).
//
// The flags are listed in platform/PellumsFlags.h (`pellums --help` prints them). Headless
// frames keep the frame timer's 32 ms pace unless --fake-clock is given.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/world/background/FrontendBackground.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/particles/ParticleViewer.h"
#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "platform/OpenALAudioDevice.h"
#include "platform/PellumsFlags.h"
#include "platform/PbufferShellSurface.h"
#include "platform/SdlAlertPresenter.h"
#include "platform/SndFileAudioFile.h"
#include "platform/SdlPadKeys.h"
#include "platform/SdlTextEntry.h"
#include "platform/SdlTouchInput.h"
#include "platform/SdlWindowSurface.h"
#include "platform/XdgUrlOpener.h"
#include "platform/net/FolderGameService.h"
#include "platform/net/GoldenDonkeyTimerImpl.h"
#include "platform/net/LocalUdpSession.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/EngineEntry.h"
#include "platform/shell/FramePacer.h"
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"
#include "platform/shell/ShellSettings.h"
#include "src/core/object/QimClass.h"
#include "src/core/storage/XFileFolders.h"

namespace {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 544;
constexpr int kHeadlessFrames = 120;
constexpr const char* kLastFrameName = "LastFrame.bmp";

struct Options {
    bool bHeadless = false;
    int iFrames = -1;
    int iFakeClockMs = 0;
    bool bParticleViewer = false;
    // The local session on the loopback network: this device's address and where it looks.
    LocalUdpSession::Settings localSession;
    // The class name of the front-end screen to show once the front end is up (empty: none).
    std::string screen;
};

// The files without which the game cannot boot, in the game folder.
constexpr const char* kBootFiles[] = {"Bundles/BundleStrings.qim", "Bundles/PreLoad.bdl", "Bundles/Startup.bdl"};

// One line naming the argument that is wrong, then the flags.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "pellums: %s\n%s", problem.c_str(), PellumsFlagList().c_str());
    return 2;
}

// Digits only: no sign, no space, at most 1,000,000,000.
bool ParseCount(const char* pText, int* pValue)
{
    if (!*pText || std::strspn(pText, "0123456789") != std::strlen(pText) || std::strlen(pText) > 10) return false;
    const long long value = std::strtoll(pText, nullptr, 10);
    if (value > 1000000000) return false;
    *pValue = static_cast<int>(value);
    return true;
}

// Empty when the folder holds the boot files; else what is wrong with it.
std::string CheckGameFolder(const std::string& folder)
{
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) return "there is no such folder";
    if (!S_ISDIR(info.st_mode)) return "it is no folder";
    std::string missing;
    for (const char* name : kBootFiles) {
        const std::string path = folder + "/" + name;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return missing.empty() ? "" : "missing " + missing;
}

// "de_DE.UTF-8" as the preferred language "de-DE".
std::string PreferredLanguage()
{
    const char* lang = std::getenv("LANG");
    std::string text = lang ? lang : "";
    text = text.substr(0, text.find('.'));
    for (char& c : text)
        if (c == '_') c = '-';
    return text == "C" || text == "POSIX" ? "" : text;
}

// 0 to 1 while on battery; 1 on mains power or when the machine does not say.
float SdlBatteryLevel()
{
    int percent = -1;
    return SDL_GetPowerInfo(nullptr, &percent) == SDL_POWERSTATE_ON_BATTERY && percent >= 0 ? percent / 100.0f : 1.0f;
}

// The developer's --screen: once the game flow is in the front end and a screen is on show,
// the record of the named screen class is pushed and shown over it, on the backdrop the main
// menu leaves (the title's logo hidden). Whether that moment has come (a name that names no
// screen class is told then, and nothing is pushed).
bool ShowNamedScreen(EAGLView& view, const std::string& name)
{
    bool done = false;
    view.WithLogicLock([&] {
        if (!g_pGameFlow || g_pGameFlow->m_eState != kGameFlowFrontEnd || !g_pFrontendMan ||
            !g_pFrontendMan->GetCurrentScreen())
            return;
        done = true;
        const QimClass* named = QimClass::FindByName(name.c_str(), 0);
        if (!named || named == BaseScreen::GetClassObject() || !ClassDerivesFrom(named, BaseScreen::GetClassObject())) {
            std::printf("pellums: --screen %s: no front-end screen class has that name\n", name.c_str());
            return;
        }
        if (g_pFrontendBackground) g_pFrontendBackground->ShowModels();
        BaseScreen::ScreenStackPushT(*named->GetClassId(), name.c_str(), true);
        std::printf("pellums: the screen %s is shown\n", name.c_str());
    });
    return done;
}

// The frame timer fires once a turn: at its own pace on the monotonic clock, or, with a fake
// clock, as fast as the machine allows.
void RunHeadless(EAGLView& view, int frames, bool paced, const std::string& screen)
{
    // The first frame is the one the first layout draws.
    FramePacer pacer(std::chrono::milliseconds(EAGLView::kFramePeriodMs), FramePacer::Clock::now());
    bool screenShown = screen.empty();
    while (static_cast<int>(view.GetFrameCount()) < frames) {
        if (paced) pacer.WaitAndStart();
        view.AdvanceTimers(EAGLView::kFramePeriodMs);
        view.WaitForLogic();
        if (!screenShown) screenShown = ShowNamedScreen(view, screen);
    }
}

void RunWindow(EAGLView& view, PellumsiPhonePSNAppDelegate& delegate, SdlWindowSurface& surface, int frames,
               const std::string& screen)
{
    bool quitAsked = false;
    bool screenShown = screen.empty();
    uint32_t last = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return;
            int w = 0, h = 0;
            SDL_GetWindowSize(surface.GetWindow(), &w, &h);
            // Touches first: a focus loss cancels the touches down before the game resigns.
            if (QueueSdlTouchEvent(event, w, h) && event.type != SDL_WINDOWEVENT) continue;
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) delegate.applicationWillResignActive();
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && delegate.bLostControl)
                    delegate.applicationDidBecomeActive();
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view.layoutSubviews();
                continue;
            }
            // The text field takes its keys first; Tab is none of them.
            if (!ForwardSdlTextEvent(view, event)) ForwardSdlPadKey(event);
        }
        // The hidden text field takes the keys while it is first responder.
        MatchSdlTextInput(view);
        const uint32_t now = SDL_GetTicks();
        view.AdvanceTimers(now - last);
        last = now;
        if (frames >= 0 && static_cast<int>(view.GetFrameCount()) >= frames && !quitAsked) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            quitAsked = true;
        }
        if (!screenShown) screenShown = ShowNamedScreen(view, screen);
        SDL_Delay(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        bool takesValue = false;
        for (const PellumsFlag& flag : kPellumsFlags)
            if (argument == flag.pName) takesValue = *flag.pValue != '\0';
        if (takesValue && i + 1 == argc) return Usage(argument + ": the value is missing");
        if (argument == "--help") {
            std::fputs(PellumsFlagList().c_str(), stdout);
            return 0;
        } else if (argument == "--headless") {
            options.bHeadless = true;
        } else if (argument == "--particle-viewer") {
            options.bParticleViewer = true;
        } else if (argument == "--frames" || argument == "--fake-clock") {
            const char* value = argv[++i];
            if (!ParseCount(value, argument == "--frames" ? &options.iFrames : &options.iFakeClockMs))
                return Usage(argument + " " + value + ": not a whole number from 0 to 1000000000");
        } else if (argument == "--net-device" || argument == "--net-probe") {
            const char* value = argv[++i];
            int n = 0;
            if (!ParseCount(value, &n) || n < 1 || n > 254)
                return Usage(argument + " " + value + ": not a whole number from 1 to 254");
            const uint32_t address = tNetUdpSocket::Loopback(static_cast<uint8_t>(n));
            if (argument == "--net-device") options.localSession.address = address;
            else options.localSession.probes.push_back({address, LocalUdpSession::kDefaultPort});
        } else if (argument == "--screen") {
            if (!*argv[++i]) return Usage("--screen: the screen's name is empty");
            options.screen = argv[i];
        } else if (argument == "--data") {
            if (!*argv[++i]) return Usage("--data: the folder's name is empty");
            SetGameFolder(argv[i]);
        } else {
            return Usage(argument + ": unknown argument");
        }
    }
    std::printf("pellums: the game's data is in %s\n", GetGameFolder().c_str());
    if (const std::string problem = CheckGameFolder(GetGameFolder()); !problem.empty()) {
        std::printf("pellums: no game data in %s (%s)\n", GetGameFolder().c_str(), problem.c_str());
        return 1;
    }
    std::string error;
    bool windowed = !options.bHeadless;
    if (windowed && !StartSdlVideo(&error)) {
        std::printf("pellums: no display (%s): running headless on an off-screen surface\n", error.c_str());
        windowed = false;
    }
    std::unique_ptr<ShellSurface> surface;
    SdlWindowSurface* window = nullptr;
    if (windowed) {
        auto made = SdlWindowSurface::Create(kWindowWidth, kWindowHeight, DepthStencilForDevice(GetDeviceType()), &error);
        if (!made) {
            std::printf("pellums: %s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        window = made.get();
        surface = std::move(made);
    } else {
        surface = PbufferShellSurface::Create(kWindowWidth, kWindowHeight, &error);
        if (!surface) {
            std::printf("pellums: no OpenGL ES 1.1 context: %s\n", error.c_str());
            return 1;
        }
    }
    std::unique_ptr<ShellClock> clock;
    if (options.iFakeClockMs > 0) clock = std::make_unique<SteppingClock>(static_cast<uint32_t>(options.iFakeClockMs));
    else clock = std::make_unique<SystemClock>();

    // Store pages and other web addresses go to the desktop's handler.
    XdgUrlOpener opener;
    SetUrlOpener(&opener);
    SetBatteryLevelSource(&SdlBatteryLevel);
    // Local network games on the loopback network: this device on 127.0.0.1 unless --net-device
    // says otherwise; browsing finds the hosts at the --net-probe addresses.
    LocalUdpSession::Install(options.localSession);
    // The recharge lookup the game flow starts at its first entry to the front end.
    GoldenDonkeyTimerImpl recharge({ShellSettings::kAdvertServerHost, ShellSettings::kAdvertServerHttpPort, {}});
    GoldenDonkeyTimer::SetLookup(&recharge);
    // The game service on the files of "GameService" in the writable folder, which signs the
    // local player in on its first run.
    FolderGameService gameService(GetWritableFolder() + "/GameService", true);
    GameCenterManager::theInstance()->SetService(&gameService);
    // Sound where there is a desktop to hear it; off-screen runs stay silent (a player without
    // a device finishes every sound at once) but read the sound files' lengths all the same.
    OpenALSoundPlayer::GetInstance()->SetFileReader(CreateSndFileReader());
    if (window) OpenALSoundPlayer::GetInstance()->SetDevice(CreateOpenALAudioDevice());
    int result = 0;
    {
        const std::string language = PreferredLanguage();
        EAGLView view(surface.get(), clock.get(), language.c_str());
        PellumsiPhonePSNAppDelegate delegate(&view);
        std::unique_ptr<SdlAlertPresenter> alerts;
        if (window) {
            alerts = std::make_unique<SdlAlertPresenter>(window->GetWindow());
            delegate.SetAlertPresenter(alerts.get());
        }
        delegate.applicationDidFinishLaunching();
        view.layoutSubviews();
        if (!IsEngineStarted()) {
            std::printf("pellums: the engine did not start\n");
            view.StopLogicThread();
            result = 1;
        } else {
            delegate.applicationDidBecomeActive();
            if (options.bParticleViewer)
                view.WithLogicLock([] {
                    if (!StartParticleViewer()) std::printf("pellums: the particle viewer could not be started\n");
                });
            if (window) {
                RunWindow(view, delegate, *window, options.iFrames, options.screen);
            } else {
                RunHeadless(view, options.iFrames >= 0 ? options.iFrames : kHeadlessFrames, options.iFakeClockMs == 0,
                            options.screen);
                HRESULT shot = E_FAIL;
                view.WithLogicLock([&] {
                    // The store first: the frame must never take the space the store needs.
                    SaveStore::GetInstance()->Write();
                    if (g_pApp && g_pApp->GetRenderManager())
                        shot = g_pApp->GetRenderManager()->SaveScreenShot(kLastFrameName, nullptr);
                });
                if (QIM_SUCCEEDED(shot))
                    std::printf("pellums: the last frame is in %s/%s\n", GetWritableFolder().c_str(), kLastFrameName);
                else
                    std::printf("pellums: the last frame could not be written to %s/%s (0x%08x): the one before stays\n",
                                GetWritableFolder().c_str(), kLastFrameName, static_cast<unsigned>(shot));
            }
            const uint32_t frames = view.GetFrameCount(), updates = view.GetLogicUpdateCount();
            delegate.applicationWillTerminate();
            std::printf("pellums: %u frames drawn and %u logic updates run %s, then shut down\n", frames, updates,
                        window ? "in the window" : "off-screen");
        }
    }
    SetBatteryLevelSource(nullptr);
    SetUrlOpener(nullptr);
    GoldenDonkeyTimer::SetLookup(nullptr);
    GameCenterManager::theInstance()->SetService(nullptr);
    GameCenterInterface::Reset();
    surface.reset();
    if (windowed) SDL_Quit();
    return result;
}
