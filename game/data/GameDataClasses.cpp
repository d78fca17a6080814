// Class ids, reference sub-types and class objects of the game's data classes, from the class
// table. Their class objects are built here, in table order, when the program starts.
#include "game/data/GameDataClasses.h"

#include <type_traits>

#define QIM_GAME_DATA_DEFINE(Class, Parent, ...)   \
    QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);   \
    constinit const XSubType g_SubType_##Class = {#Class, nullptr, nullptr};
QIM_GAME_DATA_CLASSES(QIM_GAME_DATA_DEFINE)
#undef QIM_GAME_DATA_DEFINE

#define QIM_GAME_DATA_IMPLEMENT_CLASS(Class, Parent, ...)                      \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " derives from " #Parent); \
    QIM_IMPLEMENT_CONTAINER_CLASS(Class, Parent, &CLSID_##Class)
QIM_GAME_DATA_CLASSES(QIM_GAME_DATA_IMPLEMENT_CLASS)
#undef QIM_GAME_DATA_IMPLEMENT_CLASS

QimClass* const* GetGameDataClasses()
{
#define QIM_GAME_DATA_CLASS_OBJECT(Class, Parent, ...) Class::GetClassObject(),
    static QimClass* const s_classes[] = {QIM_GAME_DATA_CLASSES(QIM_GAME_DATA_CLASS_OBJECT) nullptr};
#undef QIM_GAME_DATA_CLASS_OBJECT
    return s_classes;
}
