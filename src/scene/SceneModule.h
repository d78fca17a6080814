// Class queueing and unit registration of the scene unit "XS".
#pragma once

// Queues the scene unit's class objects for registration: the action framework's classes,
// then every scene class in the unit's registration order, then the animation unit's
// and the particle unit's.
void QueueSceneModuleClasses();
// Registers the unit, its "XAction" hook, the default handler table "XAction_Methods", the
// handler tables of the scene's actions, the animation unit "XSAnim" and the particle unit "XSPx".
void RegisterSceneUnit();
