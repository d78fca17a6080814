// A loaded darkening overlay for one test in place of the process's own: a graphical resource
// manager holding the models of MeshBundle.h and an overlay loaded from its "ScreenDarken",
// reached through g_pScreenDarken until the helper goes. The fixture must queue the classes
// of the mesh bundle (QueueMeshBundleClasses). With room for texts, LoadFont adds the fixture
// font as "Font"; with room for sprite sets, LoadSheet adds a sprite sheet of four frames.
#pragma once
#include <optional>

#include "game/hud/ScreenDarken.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/graph/XGraphSet.h"
#include "tests/app/resources/KindTest.h"
#include "tests/support/ObjectFileBytes.h"
#include "tests/support/TestFont.h"
#include "tests/game/world/mesh/MeshBundle.h"

class LoadedScreenDarken {
public:
    explicit LoadedScreenDarken(uint32_t meshes = 8, uint32_t texts = 0, uint32_t spriteSets = 0)
        : m_grm(NewMeshResourceManager(meshes, 0, texts, spriteSets)), m_pSaved(g_pScreenDarken)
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

    // Whether the font loaded.
    bool LoadFont()
    {
        QimPtr<XTextDescriptor> font = LoadTestFontDescriptor();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
        void* p = nullptr;
        if (!m_grm || !font || !made || made->QueryInterface(IID_IXGraphSet, &p) < 0) return false;
        QimPtr<IXGraphSet> set;
        set.Attach(static_cast<IXGraphSet*>(p));
        font->SetResourceId(XString("Font"));
        set->AddGraph(&GUID_GeometryGraph, font.get(), "Font");
        const std::string bytes = ObjectFileBytes(set.get());
        return m_grm->LoadBundleEx("font", bytes.data(), uint32_t(bytes.size())) == S_OK;
    }

    // Whether the sheet of that name loaded.
    bool LoadSheet(const char* pName)
    {
        // The resource tests' builders of sprite sheets and their bundles.
        struct Sheets : KindTest {
            using KindTest::KindBundle;
            using KindTest::NewSheet;
        };
        const std::string bytes = Sheets::KindBundle({Sheets::NewSheet(pName).get()});
        return m_grm && m_grm->LoadBundleEx(pName, bytes.data(), uint32_t(bytes.size())) == S_OK;
    }

    ScreenDarken& operator*() { return *m_darken; }
    ScreenDarken* operator->() { return &*m_darken; }
    XGraphicalResourceManager* Resources() const { return m_grm.get(); }

private:
    QimPtr<XGraphicalResourceManager> m_grm;
    ScreenDarken* m_pSaved;
    std::optional<ScreenDarken> m_darken;
};
