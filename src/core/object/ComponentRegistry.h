// The component registry: static registration records of engine components (action handler
// tables, container index pins, draw-action bindings), registered at program load and filed
// into 13 categories at engine start-up, then found by category and 16-byte id.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

struct ComponentRegistration;
using ComponentInitCallback = void (*)(ComponentRegistration* pRecord);

// Owned by the registering component; static.
struct ComponentRegistration {
    ComponentRegistration* pNext;  // the pending-list link
    uint32_t uCategory;
    uint32_t uSpare;
    const GUID* pId;  // may be null
    const char* pszName;
    ComponentInitCallback pfnInit;  // called once when the record is filed; may be null
    const void* pData;
};

class ComponentRegistry {
public:
    static constexpr uint32_t kCategoryCount = 13;
    static constexpr uint32_t kCategoryActionMethods = 5;  // an action's handler table, keyed by its class id
    static constexpr uint32_t kCategoryBindings = 12;      // the draw action's bindings record

    // The records of one category whose id equals a given one, in filing order.
    class Iterator {
    public:
        bool IsEnd() const { return m_pCurrent == nullptr; }
        ComponentRegistration* Get() const { return m_pCurrent; }
        ComponentRegistration* operator->() const { return m_pCurrent; }
        Iterator& Next();

    private:
        friend class ComponentRegistry;
        Iterator(uint32_t category, const GUID* pId) : m_uCategory(category), m_pId(pId) {}
        void Seek(uint32_t from);

        uint32_t m_uCategory;
        uint32_t m_uIndex = 0;
        const GUID* m_pId;
        ComponentRegistration* m_pCurrent = nullptr;
    };

    // Puts the record, and the records chained behind it, at the head of the pending list.
    // A record already pending or filed is not taken again (the chain is cut before it).
    // Safe in static initialisers.
    static void Register(ComponentRegistration* pRecord);
    // Takes the record out of the pending list or its category (components call it at
    // program exit; tests to leave the registry as they found it).
    static void Unregister(ComponentRegistration* pRecord);
    // Files every pending record, the last registered first, into its category and calls its
    // init callback with it; records registered by a callback are filed too. A record whose
    // category is 13 or above is reported and left out.
    static void RegisterPending();
    // Positioned at the first record of the category whose id bytes equal the given ones (a
    // null id finds the records without one), or at the end.
    static Iterator Find(uint32_t category, const GUID* pId);
    static uint32_t GetCount(uint32_t category);
    static ComponentRegistration* GetAt(uint32_t category, uint32_t index);
    // The shut-down of the "ComponentRegistry" unit hook: empties and frees the categories.
    // Their records wait again, in the order they were filed, for the next start-up.
    static HRESULT ShutDown();
};
