/*
 * Runs one altered state block through a small particle world. The folder with its files is made
 * once per process, while the service, the manager and both effects are made anew on each call, so
 * no input sees the state of another. The source effect supplies a valid block, the input
 * overwrites its start, and the target effect takes it if CheckState agrees. Failures abort, since
 * this code runs outside a test framework too.
 */
#include "tests/game/world/particles/ParticleEffectStateFuzzInput.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/world/particles/BaseParticleEffect.h"
#include "game/world/particles/ParticleMan.h"
#include "src/app/Message.h"
#include "src/app/data/XDataBank.h"
#include "src/app/particles/ParticleService.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/game/world/particles/TwoEmitterBank.h"
#include "tests/support/CommonStorage.h"

namespace {

// A game folder with a bank of two emitters and the effect "Two" over them (slot 1 empty),
// made once and removed when the process ends.
class EffectFolder {
public:
    EffectFolder()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/qim_particle_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        m_top = made;
        std::filesystem::create_directories(m_top + "/Particles");
        Write("ParticleList.txt", "Two.txt\n");
        Write("Two.txt", "File = Sparks.xml\nDelay = 0\nDelay = 0\nFile = Smoke.xml\nDelay = 0.04\n");
    }
    ~EffectFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_top, ignored);
    }
    // The bank is written with the engine running, since its classes must be registered.
    void WriteBank()
    {
        // The folder outlives a single input, so later calls find the bank already there.
        if (m_bBankWritten) return;
        const std::string bank = TwoEmitterBankBytes();
        if (bank.empty()) std::abort();
        Write("ParticleData.qim", bank);
        m_bBankWritten = true;
    }
    const std::string& Top() const { return m_top; }

private:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_top + "/Particles/" + name, std::ios::binary) << bytes;
    }

    std::string m_top;
    bool m_bBankWritten = false;
};

QimPtr<BaseParticleEffect> NewEffect()
{
    QimPtr<BaseParticleEffect> fx(static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect)));
    if (!fx) std::abort();
    fx->Init();
    fx->SetEffect("Two");
    fx->SetPosition(1, 2, 3);
    fx->Start(1);
    return fx;
}

}  // namespace

void RunParticleEffectStateFuzzInput(const uint8_t* pData, size_t size)
{
    static EffectFolder folder;
    folder.WriteBank();
    // Storage serves files from the game folder only.
    const std::string oldGame = GetGameFolder();
    SetGameFolder(folder.Top());
    UseCommonStorage(folder.Top() + "/");
    QimPtr<ParticleService> service(static_cast<ParticleService*>(CreateTask(CLSID_ParticleService)));
    QimPtr<ParticleMan> man(static_cast<ParticleMan*>(CreateTask(CLSID_ParticleMan)));
    if (!service || !man) std::abort();
    TaskBirthMessage birth(1);
    man->HandleMessage(&birth);
    SetDefaultStorage(nullptr);
    SetGameFolder(oldGame);
    if (!man->FindEffect("Two")) std::abort();
    {
        // The inner scope releases both effects before the service is cleared below.
        QimPtr<BaseParticleEffect> source = NewEffect(), target = NewEffect();
        source->Update(20);
        std::vector<uint8_t> block(source->GetStateSize());
        source->SaveState(block.data());
        // A short input leaves the rest of the valid block in place, and a long one is cut at the
        // block's size.
        std::memcpy(block.data(), pData, std::min(size, block.size()));
        if (target->CheckState(block.data())) {
            target->LoadState(block.data());
            target->PostRestore();
            const BaseParticleEffect::State& s = target->GetState();
            for (float v : {s.vPosition.x, s.vPosition.y, s.vPosition.z})
                if (!std::isfinite(v)) std::abort();
            // The restored clock can be any 32-bit value, so the ticks count on from it and may
            // wrap, while the service keeps its own small clock.
            const uint32_t base = s.uClock;
            for (uint32_t t = 40; t <= 2000; t += 20) {
                target->Update(base + t);
                service->Update(t);
            }
            target->Stop(1);
        }
        // The emitters still known to the service are asked to go, and the update after it lets
        // them be dropped.
        service->KillAllEmitters();
        service->Update(3000);
    }
}
