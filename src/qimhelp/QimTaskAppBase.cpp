/*
 * Brings the engine's services up in a fixed order, feeds them the frame step, and turns command
 * words into display, audio and log settings. The options only store values, apart from the log
 * mask, so they must be read before the managers that use them are started. ApplyOptions and
 * ReadCommandFile call each other, since a file's words can name another file; the list of files
 * already read ends that chain. Update keeps the two time totals from which the task manager gets
 * its time. The typed config savers format their value and go through SaveConfigString, which
 * rewrites the whole settings file.
 */
#include "src/qimhelp/QimTaskAppBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/app/TimerService.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XLog.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/qimhelp/QimHelpModule.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/resources/XResourceManager.h"

namespace QimHelp {

namespace {

constexpr const char* kDefaultCommandFile = "Default.cfg";
constexpr const char* kSettingsFiles[2] = {"default.cfg", "local.cfg"};
// The log mask while every class initialises.
constexpr uint32_t kStartupLogMask = 20;


// Text after the digits is ignored, so "800x600" gives 800; a missing value and text without a
// leading number both give 0.
int32_t NumberOf(const char* pValue) { return pValue ? std::atoi(pValue) : 0; }

bool Is(const char* pName, const char* pOption) { return std::strcmp(pName, pOption) == 0; }

// The entry of the key in the file, searched from the last entry back; null when absent.
SettingsEntry* FindEntry(QimTaskAppBase::SettingsFile& file, const XString& key)
{
    // A key stored twice yields its later entry. The result points into the vector, so it holds
    // only until an entry is added.
    for (size_t i = file.entries.size(); i > 0; --i)
        if (file.entries[i - 1].key == key) return &file.entries[i - 1];
    return nullptr;
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(QimTaskAppBase)
QIM_CHAIN_ENTRY(Qim3dAppBase)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(QimTaskAppBase, Qim3dAppBase, &CLSID_QimTaskAppBase, kClassKindPlain, nullptr)

QimTaskAppBase::~QimTaskAppBase() = default;

// The paused total stays as it is, so an update during a pause still adds it to the new time.
HRESULT QimTaskAppBase::SetTime(uint32_t time)
{
    if (m_pTaskManager) m_pTaskManager->SetTime(time);
    m_uRunTime = time;
    return S_OK;
}

HRESULT QimTaskAppBase::Pause()
{
    // Tests the depth before the increment. Two nested calls take it 0, 1, 2 and only the first
    // goes through; the two Resume calls take it 2, 1, 0 and only the last goes through.
    if (m_iPauseDepth++ != 0) return 1;
    if (m_pTaskManager) m_pTaskManager->Pause();
    return S_OK;
}

HRESULT QimTaskAppBase::Resume()
{
    if (--m_iPauseDepth != 0) return 1;
    if (m_pTaskManager) m_pTaskManager->Resume();
    return S_OK;
}

HRESULT QimTaskAppBase::Startup(uint32_t mode)
{
    // Without this a second start-up would take its command files as already read and skip a
    // "/CONFIG" file.
    m_readCommandFiles.clear();
    const uint32_t logMask = GetLogMask();
    SetLogMask(kStartupLogMask);
    XAction::SetDispatchRefreshEnabled(0);
    QimClass::InitialiseAll();
    XAction::SetDispatchRefreshEnabled(1);
    // Restored before the command line is read, so that a mask chosen with "/LOG" stays in force.
    SetLogMask(logMask);

    Qimmo::GetInstance()->GetService(CLSID_XResourceManager);
    m_pDataResourceManager = CreateAs<IXDataResourceManager>(CLSID_XDataResourceManager, IID_IXDataResourceManager);
    m_pTaskManager = QimNewObject<TaskManager>();
    if (m_pTaskManager) {
        m_pTaskManager->Initialise();
        // The task manager gets only the low eight bits of the mode; the 3-D start-up below gets
        // all of it.
        m_pTaskManager->SetMode(static_cast<uint8_t>(mode));
        if (BaseTask* timer = CreateTask(CLSID_TimerService)) m_pTaskManager->AddTask(timer, kRootTaskHandle);
    }
    // Has to precede the 3-D start-up, which starts the render manager with the size, refresh rate
    // and display flags that the options write.
    ReadCommandLine();
    Qim3dAppBase::Startup(mode);
    SetupScene();
    m_pAudioManager = CreateAs<IXAudioManager>(CLSID_XAudioMan, IID_IXAudioManager);
    // The flags are 0, 0, 1 by default and 1, 1, 1 after "/NOAUDIO". They are handed over once, so
    // a later change to them does not reach the manager from here.
    if (m_pAudioManager) m_pAudioManager->Init(m_AudioFlags[0] != 0, m_AudioFlags[1] != 0, m_AudioFlags[2] != 0);
    if (m_pTaskManager) {
        m_pInputService = static_cast<InputService*>(CreateTask(CLSID_InputService));
        if (m_pInputService) m_pTaskManager->AddTask(m_pInputService, kRootTaskHandle);
    }
    return S_OK;
}

void QimTaskAppBase::SetupScene()
{
    // Without a render manager the hook is not called either, and the scene pointer stays as it
    // was.
    if (!m_pRenderManager) return;
    OnSetupScene();
    // This render manager makes its scene when it is initialised.
    m_pRenderManager->Initialise();
    // Valid only after Initialise, which makes the scene.
    m_pScene = m_pRenderManager->GetScene();
    if (m_pDataResourceManager) m_pDataResourceManager->Initialise();
    m_pRenderManager->SetCameraCount(1);
    m_pRenderManager->SetCamera(0, m_pCamera);
}

HRESULT QimTaskAppBase::Shutdown()
{
    // Tasks end while the render manager is still up; the input service pointer is dropped next so
    // that it does not keep a killed task.
    if (m_pTaskManager) m_pTaskManager->KillAllTasks();
    m_pInputService = nullptr;
    Qim3dAppBase::Shutdown();
    Qimmo* root = Qimmo::GetInstance();
    if (IUnknown* resources = root->FindService(CLSID_XGraphicalResourceManager))
        root->UnregisterService(CLSID_XGraphicalResourceManager, resources);
    return S_OK;
}

void QimTaskAppBase::Update(uint32_t ms)
{
    // Numbered at the first update.
    static const ProfileEvent s_markers[] = {ProfileEvent("Render.Update"), ProfileEvent("ARM.Update"),
                                             ProfileEvent("Task.Update")};
    (void)s_markers;
    uint32_t taskTime = 0;
    // With a run total of 1000, a paused total of 40 and a step of 20, a paused update gives 1060
    // and leaves the run total at 1000, while a running one gives 1020. The manager gets the
    // address of a local, so the totals change only here and in SetTime.
    if (m_pTaskManager && m_pTaskManager->IsPaused()) {
        m_uPausedTime += ms;
        taskTime = m_uRunTime + m_uPausedTime;
    } else {
        m_uRunTime += ms;
        taskTime = m_uRunTime;
    }
    if (m_pTaskManager) m_pTaskManager->Update(&taskTime);
    if (m_pAudioManager) m_pAudioManager->Update(ms);
}

HRESULT QimTaskAppBase::SetSceneCount(int32_t count)
{
    return m_pRenderManager ? m_pRenderManager->SetCameraCount(count) : E_FAIL;
}

HRESULT QimTaskAppBase::SetSceneCamera(int32_t layer, IXCamera* pCamera)
{
    return m_pRenderManager ? m_pRenderManager->SetCamera(layer, pCamera) : E_FAIL;
}

void QimTaskAppBase::ReadCommandLine()
{
    // An empty list still counts as a command line and keeps the default file from being read.
    if (const StringList* line = GetCommandLine()) ApplyOptions(*line);
    else ReadCommandFile(kDefaultCommandFile);
}

void QimTaskAppBase::ApplyOptions(const StringList& list)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const char* word = list[i].c_str();
        // Only the first colon splits, so "/CONFIG:a:b" has the value "a:b". "/W:" passes an empty
        // value, whereas "/W" passes null.
        const char* colon = std::strchr(word, ':');
        if (!colon) {
            OnCommandOption(word, nullptr);
            continue;
        }
        const std::string name(word, colon);
        OnCommandOption(name.c_str(), colon + 1);
    }
    // Looked at after all the words, so the last "/CONFIG" in a list wins. A nested list without
    // one finds the name of the file just read and stops at the check below.
    if (!m_strConfigFile.GetLength()) return;
    for (const XString& read : m_readCommandFiles)
        if (read == m_strConfigFile) return;
    // A copy is needed: the file's own words may assign m_strConfigFile while this path is still
    // in use.
    const XString file = m_strConfigFile;
    ReadCommandFile(file.c_str());
}

void QimTaskAppBase::ReadCommandFile(const char* pPath)
{
    if (!pPath) return;
    // Noted before the open, so a file that cannot be opened is not tried again through "/CONFIG".
    m_readCommandFiles.push_back(pPath);
    // Opened through the storages, so their folder checks hold for every name a command
    // file gives.
    XFile file;
    if (QIM_FAILED(file.Open(pPath, kStorageRead))) return;
    std::string text;
    char buffer[4096];
    for (;;) {
        uint32_t count = 0;
        // A failed read ends the loop as the end of the file does, and the text gathered so far is
        // still applied.
        if (QIM_FAILED(file.Read(buffer, sizeof(buffer), &count)) || count == 0) break;
        text.append(buffer, count);
    }
    // Text ends at its first NUL, as the file is read as one C string.
    text.resize(std::strlen(text.c_str()));
    StringList words;
    words.SetFromText(FilterCommandText(text).c_str());
    ApplyOptions(words);
}

void QimTaskAppBase::OnOption(const char* pName, const char* pValue)
{
    if (Is(pName, "/WIN")) {
        m_uDisplayFlags &= static_cast<uint8_t>(~kDisplayFullScreen);
    } else if (Is(pName, "/FS")) {
        m_uDisplayFlags |= kDisplayFullScreen;
    } else if (Is(pName, "/W")) {
        m_uWidth = static_cast<uint32_t>(NumberOf(pValue));
    } else if (Is(pName, "/H")) {
        m_uHeight = static_cast<uint32_t>(NumberOf(pValue));
    } else if (Is(pName, "/LOG")) {
        const char* v = pValue ? pValue : "";
        // A missing value or any other word gives 20, the mask also used while the classes
        // initialise.
        SetLogMask(Is(v, "ALL") ? 63 : Is(v, "WARN") ? 54 : 20);
    } else if (Is(pName, "/REFRESH")) {
        // Kept in eight bits: 144 stays 144, while 300 becomes 44.
        m_uRefreshRate[0] = m_uRefreshRate[1] = static_cast<uint8_t>(NumberOf(pValue));
    }
}

void QimTaskAppBase::OnCommandOption(const char* pName, const char* pValue)
{
    if (Is(pName, "/VSynchEnabled")) {
        // Only the number 1 turns it on; a missing value or any other number turns it off.
        if (NumberOf(pValue) == 1) m_uDisplayFlags |= kDisplayVSync;
        else m_uDisplayFlags &= static_cast<uint8_t>(~kDisplayVSync);
    } else if (Is(pName, "/CONFIG")) {
        m_strConfigFile = pValue ? pValue : "";
    } else if (Is(pName, "/NOAUDIO")) {
        m_AudioFlags[0] = m_AudioFlags[1] = 1;
    } else {
        OnOption(pName, pValue);
    }
}

HRESULT QimTaskAppBase::SaveConfigString(const char* pKey, const char* pValue)
{
    if (!pKey) return E_POINTER;
    // Fills the list up to two files so that the last one is "local.cfg". This comes before the
    // reference below, because adding an element can move the others.
    if (m_Settings.empty()) m_Settings.push_back({kSettingsFiles[0], {}});
    if (m_Settings.size() == 1) m_Settings.push_back({kSettingsFiles[1], {}});
    SettingsFile& local = m_Settings.back();
    SettingsEntry made = ParseSettingsKey(pKey);
    if (SettingsEntry* entry = FindEntry(local, made.key)) {
        // Saving a value also enables a key that DisableConfigKey had switched off.
        entry->bDisabled = 0;
        entry->value = pValue ? pValue : "";
    } else {
        made.value = pValue ? pValue : "";
        local.entries.push_back(made);
    }
    return WriteSettingsFile(local);
}

HRESULT QimTaskAppBase::SaveConfigInt(const char* pKey, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return SaveConfigString(pKey, text);
}

HRESULT QimTaskAppBase::SaveConfigUInt(const char* pKey, uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return SaveConfigString(pKey, text);
}

HRESULT QimTaskAppBase::SaveConfigFloat(const char* pKey, float value)
{
    char text[64];
    // Six decimals are kept, so 0.0000001 is stored as "0.000000". The largest float needs 39
    // digits before the point, which fits the buffer with its sign and decimals.
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return SaveConfigString(pKey, text);
}

HRESULT QimTaskAppBase::DisableConfigKey(const char* pKey)
{
    if (!pKey) return E_POINTER;
    const XString key = ParseSettingsKey(pKey).key;
    // Goes from the last file to the first. With two files, a key found at i = 2 can be disabled;
    // one found only at i = 1 belongs to the defaults, which are not written, and gives E_FAIL.
    for (size_t i = m_Settings.size(); i > 0; --i) {
        SettingsEntry* entry = FindEntry(m_Settings[i - 1], key);
        if (!entry) continue;
        if (i != m_Settings.size()) return E_FAIL;
        if (entry->bDisabled) return 1;
        entry->bDisabled = 1;
        return WriteSettingsFile(m_Settings.back());
    }
    return 1;
}

HRESULT QimTaskAppBase::WriteSettingsFile(const SettingsFile& file)
{
    std::string text;
    for (const SettingsEntry& entry : file.entries) text += FormatSettingsLine(entry);
    // Written beside the old file and moved over it once complete, so a failed write keeps it.
    XReplacingFile out;
    HRESULT hr = out.Open(file.name.c_str());
    if (QIM_FAILED(hr)) return hr;
    uint32_t written = 0;
    hr = out.GetStream()->Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    if (QIM_FAILED(hr)) return hr;
    // A short write must not reach Commit, which would replace the old file with a cut one.
    if (written != text.size()) return E_FAIL;
    return out.Commit();
}

}  // namespace QimHelp
