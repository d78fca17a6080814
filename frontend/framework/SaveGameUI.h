// The save-game prompts as the start-up sees them, until the front-end screens are built: the
// service made by class id with its state and request, which initialisation clears and
// shut-down lets go.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_SaveGameUI);

class SaveGameUI : public Service {
    QIM_DECLARE_CLASS(SaveGameUI)
public:
    SaveGameUI() { s_pInstance = this; }
    ~SaveGameUI()
    {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    static SaveGameUI* GetInstance() { return s_pInstance; }
    // Whether the status bit is set: bit 7 holds the front end's input while a save prompt is
    // busy. No prompt is busy until the prompts are built.
    static bool IsBusy(uint32_t) { return false; }
    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }

    void Init()
    {
        m_uState = 0;
        m_uRequest = 0;
    }
    // What it holds goes before the game task tree does; counted until it holds anything.
    void Shutdown() { ++m_nShutdowns; }

    uint32_t m_uState = 0;
    uint32_t m_uRequest = 0;
    uint32_t m_nShutdowns = 0;

private:
    static inline SaveGameUI* s_pInstance = nullptr;
};
