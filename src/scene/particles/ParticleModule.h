// Class queueing and unit registration of the particle unit "XSPx", part of the scene module.
#pragma once

// Queues the emitter description classes, the most derived first.
void QueueParticleModuleClasses();
// Registers the unit with its "EmitterRnd" hook, which seeds the emitters' generator from the
// clock, and its "XSPxVoodoo" hook, which does nothing.
void RegisterParticleUnit();
