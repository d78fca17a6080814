// A loaded darkening overlay for one test in place of the process's own: a graphical resource
// manager holding the models of MeshBundle.h and an overlay loaded from its "ScreenDarken",
// reached through g_pScreenDarken until the helper goes. The fixture must queue the classes
// of the mesh bundle (QueueMeshBundleClasses).
#pragma once
#include <optional>

#include "game/hud/ScreenDarken.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "tests/game/world/mesh/MeshBundle.h"

class LoadedScreenDarken {
public:
    explicit LoadedScreenDarken(uint32_t meshes = 8) : m_grm(NewMeshResourceManager(meshes)), m_pSaved(g_pScreenDarken)
    {
        m_darken.emplace();
        m_darken->Load();
        g_pScreenDarken = &*m_darken;
    }
    ~LoadedScreenDarken()
    {
        g_pScreenDarken = m_pSaved;
        m_darken.reset();
        m_grm = nullptr;
        ReleaseMeshBundleState();
    }
    LoadedScreenDarken(const LoadedScreenDarken&) = delete;
    LoadedScreenDarken& operator=(const LoadedScreenDarken&) = delete;

    ScreenDarken& operator*() { return *m_darken; }
    ScreenDarken* operator->() { return &*m_darken; }
    XGraphicalResourceManager* Resources() const { return m_grm.get(); }

private:
    QimPtr<XGraphicalResourceManager> m_grm;
    ScreenDarken* m_pSaved;
    std::optional<ScreenDarken> m_darken;
};
