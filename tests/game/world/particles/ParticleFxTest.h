// The fixture of the particle effect tests: the game's classes, a particle service, a temporary
// game folder for "common:/Particles/" and the writers of its files: emitter descriptions (in a
// packed bank or as XML object files), the effect list and the effect files.
#pragma once
#include <string>
#include <vector>

#include "game/world/particles/ParticleMan.h"
#include "src/app/Message.h"
#include "src/app/data/XDataBank.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/CommonStorage.h"
#include "tests/support/StorageTestFolders.h"

class ParticleFxTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        SetDefaultStorage(CommonStorage(folders.Game()));
        // Effects create no emitter while the custom-instance pool is full, as one of no size is.
        ASSERT_EQ(XCustomInstance::Pool().Resize(kPoolSize), S_OK);
        service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
        ASSERT_TRUE(service);
    }
    void TearDown() override
    {
        man = nullptr;
        service = nullptr;
        EXPECT_EQ(XEmitterEntity::GetLiveCount(), 0u);
        SetDefaultStorage(nullptr);
        EXPECT_EQ(XCustomInstance::Pool().Resize(0), S_OK);
        GameTest::TearDown();
    }

public:
    // Files through a storage chain that serves "common:/" from the folder.
    static QimPtr<IXStorage> CommonStorage(const std::string& folder)
    {
        return QimPtr<IXStorage>(NewCommonStorage(folder + "/").get());
    }

protected:
    // Switched on for ever: ten particles a second of one second's life, drawn by no resource.
    static QimPtr<XBasicEmitter> NewEmitter(const char* pName)
    {
        QimPtr<XBasicEmitter> d = QimNewContainer<XBasicEmitter>();
        d->SetName(XString(pName));
        d->SetActive(true);
        d->SetLifeSpan(-1.0f);
        d->SetMaxParticles(8);
        d->SetRate(10.0f);
        d->SetInitialEnergy(1.0f);
        d->SetInitialSize(1.0f);
        return d;
    }
    template <class Writer>
    static std::string Written(IXSerializable* pRoot)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<Writer> writer = QimNewObject<Writer>();
        writer->SetStream(stream);
        EXPECT_GE(writer->WriteObject(pRoot, nullptr), 0);
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    }
    static QimPtr<XDataBank> NewBank(const std::vector<QimPtr<XBasicEmitter>>& emitters)
    {
        QimPtr<XDataBank> bank = QimNewContainer<XDataBank>();
        for (const auto& e : emitters) {
            QimPtr<XContainerResourceDetails> details = QimNewContainer<XContainerResourceDetails>();
            details->SetName(e->GetName());
            details->SetValue(e.get());
            EXPECT_EQ(bank->AddDetails(details), S_OK);
        }
        return bank;
    }
    void WriteParticleFile(const std::string& name, const std::string& bytes)
    {
        folders.WriteFile(folders.Game() + "/Particles/" + name, bytes);
    }
    void WriteBank(const std::vector<QimPtr<XBasicEmitter>>& emitters)
    {
        WriteParticleFile("ParticleData.qim", Written<XBinaryObjectOut>(NewBank(emitters)));
    }
    void WriteXmlEmitter(const std::string& file, const char* pName)
    {
        WriteParticleFile(file, Written<XXmlObjectOut>(NewEmitter(pName)));
    }
    // The manager made by class id and born, as the start-up task does it.
    void StartManager()
    {
        man = static_cast<ParticleMan*>(CreateTask(CLSID_ParticleMan));
        ASSERT_TRUE(man);
        ASSERT_EQ(g_pParticleMan, man.get());
        TaskBirthMessage birth(1);
        ASSERT_EQ(man->HandleMessage(&birth), S_OK);
    }

    static constexpr uint16_t kPoolSize = 8;
    StorageTestFolders folders;
    QimPtr<ParticleService> service;
    QimPtr<ParticleMan> man;
};
