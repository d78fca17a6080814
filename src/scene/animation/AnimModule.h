// Class queueing and unit registration of the animation unit "XSAnim", part of the scene
// module.
#pragma once

// Queues the animation classes in the unit's registration order: the clip data classes, the
// scheduler, the instance and the clip library, the expanded info, then the cut-out classes.
void QueueAnimModuleClasses();
// Registers the unit with its "XSAnimVoodoo" hook, which does nothing.
void RegisterAnimUnit();
