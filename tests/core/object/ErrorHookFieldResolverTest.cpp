/*
 * Checks which field names the resolver passes over in silence and at which level it reports the
 * rest: 5 for unknown fields, 4 for missing ones. Both handlers return S_OK in all the cases, so
 * the report is the one place where a difference shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/core/object/ErrorHookFieldResolver.h"

namespace {

struct RecordingReport : IXErrorReport {
    void AddError(uint32_t level, const char* pMessage) override
    {
        levels.push_back(level);
        EXPECT_STREQ(pMessage, "");
    }
    std::vector<uint32_t> levels;
};

TEST(ErrorHookFieldResolver, PassesOverTheCommonFieldsAndReportsTheRest)
{
    struct Case {
        bool unknown;  // an unknown field, else a missing one
        const char* name;
        std::vector<uint32_t> levels;
    };
    // The two events have separate lists: id is accepted just as unknown, InternalFlags just as
    // missing. Case matters, so Id and userflags are reported, and so is a null name.
    const Case cases[] = {
        {true, "id", {}},
        {true, "Id", {5}},
        {true, "Colour", {5}},
        {true, "InternalFlags", {5}},
        {true, nullptr, {5}},
        {false, "InternalFlags", {}},
        {false, "UserFlags", {}},
        {false, "DxFieldCount", {}},
        {false, "id", {4}},
        {false, "userflags", {4}},
        {false, nullptr, {4}},
    };
    for (const Case& c : cases) {
        RecordingReport report;
        ErrorHookFieldResolver resolver(&report);
        IXObjectInputHook& hook = resolver;
        HRESULT hr = c.unknown ? hook.HandleUnknownFieldEvent(nullptr, c.name) : hook.HandleMissingFieldEvent(nullptr, c.name);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(report.levels, c.levels) << (c.name ? c.name : "(null)") << (c.unknown ? " unknown" : " missing");
    }
}

}  // namespace
