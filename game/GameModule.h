// The game's classes, queued for registration with the engine's object model.
#pragma once

void QueueGameModuleClasses();
