// Class queueing and unit registration of the zip unit "XZip".
#pragma once

// Queues the class objects of XZipManager and XZipArchive.
void QueueZipModuleClasses();
// Registers the unit (it has no hooks).
void RegisterZipUnit();
