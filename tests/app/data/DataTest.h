// The fixture of data resource tests: the engine with the scene unit (string tables) and the
// application frame's classes, a manager of small limits of the test's own, and helpers.
#pragma once
#include <string>
#include <vector>

#include "src/app/AppModule.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XStringTable.h"
#include "tests/support/TestEngine.h"

class DataTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
    }
    void TearDown() override
    {
        m_drm = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }

    // A manager with its own limits, held by the fixture.
    XDataResourceManager* MakeManager(uint32_t capacity = 16, uint32_t hooks = 8)
    {
        m_drm.Attach(XDataResourceManager::CreateWithLimits(capacity, hooks));
        return m_drm;
    }

    // The slots of the table in order, as "name@slot".
    static std::vector<std::string> Slots(XDataResourceManager* pManager)
    {
        std::vector<std::string> out;
        uint32_t position = 0;
        IXDataResourceDescriptor* r = nullptr;
        while (pManager->GetNext(&position, &r)) {
            out.push_back(std::string(r->GetName()) + "@" + std::to_string(position - 1));
            r->Release();
            r = nullptr;
        }
        return out;
    }

    // A string table of the given UTF-16 strings.
    static QimPtr<XStringTable> MakeTable(const std::vector<std::u16string>& strings)
    {
        QimPtr<XStringTable> table = QimNewContainer<XStringTable>();
        uint32_t total = 0;
        for (const auto& s : strings) total += static_cast<uint32_t>(s.size());
        uint16_t* data = table->m_StringData.MakeWritable(total);
        uint32_t* offsets = table->m_StringOffset.MakeWritable(static_cast<uint32_t>(strings.size()));
        uint16_t* lengths = table->m_StringLength.MakeWritable(static_cast<uint32_t>(strings.size()));
        uint32_t at = 0;
        for (size_t i = 0; i < strings.size(); ++i) {
            offsets[i] = at;
            lengths[i] = static_cast<uint16_t>(strings[i].size());
            for (char16_t c : strings[i]) data[at++] = c;
        }
        return table;
    }

    // Counts the calls of a hook in the user value's integer.
    static HRESULT CountCall(IXDataResourceDescriptor*, uint64_t user)
    {
        ++*reinterpret_cast<int*>(static_cast<uintptr_t>(user));
        return S_OK;
    }
    static uint64_t Counter(int* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

    QimPtr<XDataResourceManager> m_drm;
};
