/*
 * Takes a handful of static records through the whole life of the component registry: registered,
 * filed by category, found by id, emptied by a shut-down, filed again and unregistered. Register
 * only queues a record; RegisterPending files it and runs its init callback. The callbacks append
 * names to one shared list, which is how the tests see their order. The registry links the records
 * themselves, so they have static storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/object/ComponentRegistry.h"
#include "tests/support/DebugCapture.h"

namespace {

const GUID kIdX = {0x66666666, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const GUID kIdXCopy = {0x66666666, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};  // equal bytes, another address
const GUID kIdY = {0x66666666, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
const GUID kIdNone = {0x66666666, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};

// Shared by the callbacks, so it must be cleared before each start whose order is checked.
std::vector<std::string> s_inits;
void RecordInit(ComponentRegistration* p) { s_inits.push_back(p->pszName); }

ComponentRegistration s_late = {nullptr, 7, 0, nullptr, "late", &RecordInit, nullptr};
// Registers another record while RegisterPending is still running, which must pick it up in the
// same pass.
void RegisterLate(ComponentRegistration* p)
{
    RecordInit(p);
    ComponentRegistry::Register(&s_late);
}

ComponentRegistration s_a = {nullptr, 5, 0, &kIdX, "A", &RecordInit, nullptr};
// No init callback: it is filed like the others but never appears in s_inits.
ComponentRegistration s_b = {nullptr, 5, 0, &kIdX, "B", nullptr, nullptr};
ComponentRegistration s_c = {nullptr, 5, 0, &kIdX, "C", &RecordInit, nullptr};
ComponentRegistration s_d = {nullptr, 5, 0, &kIdY, "D", &RecordInit, nullptr};
ComponentRegistration s_e = {nullptr, 12, 0, nullptr, "E", &RegisterLate, nullptr};
// Category 12 is accepted and 13 is not, so this record is neither filed nor initialised.
ComponentRegistration s_bad = {nullptr, 13, 0, &kIdX, "bad", &RecordInit, nullptr};

// Our records of a category, in filing order.
std::vector<std::string> Filed(uint32_t category)
{
    // Skips records that are not ours, since a category may already hold others.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < ComponentRegistry::GetCount(category); ++i) {
        ComponentRegistration* p = ComponentRegistry::GetAt(category, i);
        for (ComponentRegistration* ours : {&s_a, &s_b, &s_c, &s_d, &s_e, &s_late})
            if (p == ours) names.push_back(p->pszName);
    }
    return names;
}

std::vector<std::string> Found(uint32_t category, const GUID* id)
{
    std::vector<std::string> names;
    for (auto it = ComponentRegistry::Find(category, id); !it.IsEnd(); it.Next()) names.push_back(it->pszName);
    return names;
}

TEST(ComponentRegistry, RecordsAreFiledLastRegisteredFirstAndFoundById)
{
    DebugCapture capture;
    s_inits.clear();
    ComponentRegistry::Register(&s_a);
    ComponentRegistry::Register(&s_b);
    ComponentRegistry::Register(&s_c);
    s_d.pNext = &s_e;  // a chain: D heads it, E follows
    ComponentRegistry::Register(&s_d);
    ComponentRegistry::Register(&s_bad);
    ComponentRegistry::Register(&s_a);  // already pending: not taken twice
    ComponentRegistry::RegisterPending();

    // The latest registration comes first, and D brings E along. The record added inside E's
    // callback runs before C, which was already waiting. B has no callback and the refused
    // record's is not run.
    EXPECT_EQ(s_inits, (std::vector<std::string>{"D", "E", "late", "C", "A"}));
    EXPECT_EQ(Filed(5), (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(Filed(12), (std::vector<std::string>{"E"}));
    EXPECT_EQ(Filed(7), (std::vector<std::string>{"late"})) << "registered by an init callback, filed too";
    EXPECT_EQ(Found(5, &kIdX), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(Found(5, &kIdXCopy), (std::vector<std::string>{"C", "B", "A"})) << "compared by bytes";
    EXPECT_EQ(Found(5, &kIdY), (std::vector<std::string>{"D"}));
    EXPECT_TRUE(ComponentRegistry::Find(5, &kIdNone).IsEnd());
    EXPECT_TRUE(ComponentRegistry::Find(6, &kIdX).IsEnd());
    EXPECT_TRUE(ComponentRegistry::Find(13, &kIdX).IsEnd());
    EXPECT_EQ(Found(12, nullptr), (std::vector<std::string>{"E"})) << "a null id finds records without one";
    EXPECT_NE(capture.Text().find("\"bad\" of category 13 not filed"), std::string::npos);

    ComponentRegistry::Register(&s_a);  // already filed
    ComponentRegistry::RegisterPending();
    EXPECT_EQ(Filed(5), (std::vector<std::string>{"D", "C", "B", "A"}));

    // A shut-down empties the categories; the next start files the same records again.
    ComponentRegistry::ShutDown();
    EXPECT_EQ(ComponentRegistry::GetCount(5), 0u);
    EXPECT_TRUE(ComponentRegistry::Find(5, &kIdX).IsEnd());
    s_inits.clear();
    // No Register call is needed: the registry still knows the records, runs their callbacks again
    // and keeps the same order.
    ComponentRegistry::RegisterPending();
    EXPECT_EQ(Filed(5), (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_EQ(s_inits, (std::vector<std::string>{"D", "E", "late", "C", "A"}));

    // The registry is shared by the whole process, so the records are taken out before other tests
    // see them.
    for (ComponentRegistration* p : {&s_a, &s_b, &s_c, &s_d, &s_e, &s_late}) ComponentRegistry::Unregister(p);
    EXPECT_TRUE(Filed(5).empty());
    EXPECT_TRUE(Filed(12).empty());
}

}  // namespace
