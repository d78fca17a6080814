// Class queueing and unit registration of the container unit "XCtr".
#pragma once

// Queues the unit's class objects for registration, in the engine's order.
void QueueCtrModuleClasses();
// Registers the unit and its hooks "MFImpl" and "XContainer".
void RegisterCtrUnit();
