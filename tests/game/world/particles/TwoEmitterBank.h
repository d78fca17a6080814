// The emitter bank of the effect "Two" that the effect fuzzer and the particle benchmark load:
// "Sparks" and "Smoke", four world-space particles each, emitted for ever. Written by the
// engine's binary writer, so the engine must be running with its classes registered.
#pragma once
#include <string>

#include "src/app/data/XDataBank.h"
#include "src/app/data/XResourceDetails.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/support/ObjectFileBytes.h"

inline std::string TwoEmitterBankBytes()
{
    QimPtr<XDataBank> bank = QimNewContainer<XDataBank>();
    for (const char* name : {"Sparks", "Smoke"}) {
        QimPtr<XBasicEmitter> d = QimNewContainer<XBasicEmitter>();
        d->SetName(XString(name));
        d->SetActive(true);
        d->SetLifeSpan(-1.0f);
        d->SetMaxParticles(4);
        d->SetRate(20.0f);
        d->SetInitialEnergy(0.5f);
        d->SetInitialSize(1.0f);
        d->SetEmitterUsesWorldSpace(true);
        QimPtr<XContainerResourceDetails> details = QimNewContainer<XContainerResourceDetails>();
        details->SetName(d->GetName());
        details->SetValue(d.get());
        bank->AddDetails(details);
    }
    return ObjectFileBytes(bank.get());
}
