// Class queueing and unit registration of the base unit.
#pragma once

// Queues the class objects of the base unit for registration, in the engine's order.
void QueueBaseModuleClasses();
// Registers the base unit ("XBase") and its start-up and shut-down hooks.
void RegisterBaseUnit();
