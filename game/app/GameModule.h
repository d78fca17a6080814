// The game's classes, queued for registration with the engine's object model.
#pragma once
#include <cstdint>
#include <vector>

class QimClass;

// The game's classes by name, in the order the game registers them; not every one is built.
constexpr uint32_t kGameClassCount = 222;
extern const char* const g_GameClassOrder[kGameClassCount];

// The built classes of that list, in its order.
std::vector<QimClass*> GetGameClassesInOrder();
// Queues them.
void RegisterGameClasses();
// Links the floors below the game's top to it (the task service's tick work, the
// application's sound shortcuts), then queues the units the game builds on, the game's classes,
// and the built classes the list lacks.
void QueueGameModuleClasses();
