// Class queueing and unit registration of the math unit "XMath".
#pragma once

// The math unit has no class objects: nothing is queued.
void QueueMathModuleClasses();
// Registers the unit and its "InvSqrt" hook (priority 32), which builds the inverse-square-
// root table at start-up and frees it at shut-down.
void RegisterMathUnit();
