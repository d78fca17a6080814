// The task application: the engine's task manager with the timer and input services, the
// data resource manager, the audio manager, the start-up command line or command file, and
// the settings files "default.cfg" and "local.cfg" that the option setters write (nothing
// reads them back).
#pragma once
#include <vector>

#include "src/app/IXAudioManager.h"
#include "src/app/TaskManager.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/app/input/InputService.h"
#include "src/qimhelp/CommandText.h"
#include "src/qimhelp/Qim3dAppBase.h"
#include "src/qimhelp/StringList.h"

namespace QimHelp {

class QimTaskAppBase : public Qim3dAppBase {
    QIM_DECLARE_CLASS(QimTaskAppBase)
public:
    QimTaskAppBase() = default;
    ~QimTaskAppBase() override;

    // Gives the task manager the time and makes it the running total.
    HRESULT SetTime(uint32_t time) override;
    // Nest: only the outermost Pause and the Resume that closes it reach the task manager
    // (0); the others give 1.
    HRESULT Pause() override;
    HRESULT Resume() override;

    // Classes initialised, the resource managers, the task manager with the timer service,
    // the command line or file, the render manager and camera, the scene, the audio manager
    // and the input service, in that order.
    HRESULT Startup(uint32_t mode) override;
    // Kills every task, shuts the render manager down and lets the graphical resource manager
    // service go.
    HRESULT Shutdown() override;
    // The task manager runs at the running total of the steps (the paused steps added while it
    // is paused), then the audio manager gets the step.
    void Update(uint32_t ms) override;

    virtual HRESULT SaveConfigFlag(const char* pKey) { return SaveConfigString(pKey, ""); }
    // Sets the key's value in "local.cfg" (a new entry when it has none) and writes the file.
    virtual HRESULT SaveConfigString(const char* pKey, const char* pValue);
    virtual HRESULT SaveConfigInt(const char* pKey, int32_t value);
    virtual HRESULT SaveConfigUInt(const char* pKey, uint32_t value);
    virtual HRESULT SaveConfigFloat(const char* pKey, float value);
    // Marks the key disabled in "local.cfg" and writes it: the write's result; 1 when it was
    // disabled already or is not there; E_FAIL when only "default.cfg" has it.
    virtual HRESULT DisableConfigKey(const char* pKey);
    virtual void OnSetupScene() {}
    // Each word "name" or "name:value" goes to OnCommandOption; then the file "/CONFIG" named,
    // unless it was read already in this start-up.
    virtual void ApplyOptions(const StringList& list);
    // Nothing when the file cannot be opened through the storages.
    virtual void ReadCommandFile(const char* pPath);
    // The display options: "/WIN", "/FS", "/W", "/H", "/LOG", "/REFRESH". The value is null
    // when the word has none.
    virtual void OnOption(const char* pName, const char* pValue);
    // The command line when one is set, else the command file "Default.cfg".
    virtual void ReadCommandLine();
    // "/VSynchEnabled", "/CONFIG" and "/NOAUDIO"; every other name goes to OnOption.
    virtual void OnCommandOption(const char* pName, const char* pValue);
    // OnSetupScene, the render manager initialised and its scene taken, the data resource manager
    // initialised, one scene layer with the application's camera.
    virtual void SetupScene();

    HRESULT SetSceneCount(int32_t count);
    HRESULT SetSceneCamera(int32_t layer, IXCamera* pCamera);

    TaskManager* GetTaskManager() const { return m_pTaskManager; }
    IXAudioManager* GetAudioManager() const { return m_pAudioManager; }
    InputService* GetInputService() const { return m_pInputService; }
    IXScene* GetScene() const { return m_pScene; }
    const XString& GetConfigFile() const { return m_strConfigFile; }
    const uint8_t* GetAudioFlags() const { return m_AudioFlags; }
    int32_t GetPauseDepth() const { return m_iPauseDepth; }
    uint32_t GetRunTime() const { return m_uRunTime; }
    uint32_t GetPausedTime() const { return m_uPausedTime; }

    struct SettingsFile {
        XString name;
        std::vector<SettingsEntry> entries;
    };
    const std::vector<SettingsFile>& GetSettings() const { return m_Settings; }

protected:
    std::vector<SettingsFile> m_Settings;
    QimPtr<TaskManager> m_pTaskManager;
    QimPtr<IXDataResourceManager> m_pDataResourceManager;
    QimPtr<InputService> m_pInputService;
    QimPtr<IXAudioManager> m_pAudioManager;
    uint8_t m_AudioFlags[3] = {0, 0, 1};
    int32_t m_iPauseDepth = 0;
    QimPtr<IXScene> m_pScene;
    uint32_t m_uRunTime = 0;
    uint32_t m_uPausedTime = 0;
    XString m_strConfigFile;

private:
    HRESULT WriteSettingsFile(const SettingsFile& file);
    // Command files read during this start-up: a file names another at most once, so files
    // that name each other end.
    std::vector<XString> m_readCommandFiles;
};

}  // namespace QimHelp
