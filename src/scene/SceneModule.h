// Class queueing and unit registration of the scene unit "XS".
#pragma once

// Queues the scene unit's class objects for registration: the action framework's classes,
// then the container classes in the order of the class table, then the particle unit's.
void QueueSceneModuleClasses();
// Registers the unit, its "XAction" hook and the default handler table "XAction_Methods", and
// the particle unit "XSPx".
void RegisterSceneUnit();
