/*
 * Checks the debug helpers: the output hook behind its enable flag, the replaceable error
 * callback, profile event numbering and bounded formatting. The flag and the callback are global
 * state, so each test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/core/object/QimDebug.h"
#include "src/core/text/FormatString.h"
#include "tests/support/DebugCapture.h"

namespace {

TEST(QimDebug, DebugOutputGoesToTheHookWhileTheFlagIsSet)
{
    DebugCapture capture;
    EXPECT_TRUE(IsDebugOutputEnabled());
    WriteDebugOutput("one\n");
    SetDebugOutputEnabled(false);
    WriteDebugOutput("hidden\n");
    SetDebugOutputEnabled(true);
    WriteDebugOutput("two\n");
    // A null string adds no piece, so the capture below holds two entries, not three.
    WriteDebugOutput(nullptr);
    EXPECT_EQ(capture.Pieces(), (std::vector<std::string>{"one\n", "two\n"}));
}

// The callback lambda captures nothing, so it can only hand its arguments back through static
// storage.
std::string s_lastMessage;
HRESULT s_lastCode = 0;

TEST(QimDebug, ErrorsReachTheInstalledCallbackOnly)
{
    QimReportError("nobody listens", E_FAIL);  // no callback: nothing happens
    QimErrorReportCallback previous = SetErrorReportCallback([](const char* m, HRESULT c) {
        s_lastMessage = m;
        s_lastCode = c;
    });
    QimReportError("bad thing", E_INVALIDARG);
    EXPECT_EQ(s_lastMessage, "bad thing");
    EXPECT_EQ(s_lastCode, E_INVALIDARG);
    SetErrorReportCallback(previous);
}

TEST(QimDebug, ProfileEventsTakeConsecutiveNumbers)
{
    ProfileEvent a("Render.Update");
    ProfileEvent b("ARM.Update");
    EXPECT_EQ(b.uNumber, a.uNumber + 1);
    EXPECT_STREQ(a.pName, "Render.Update");
}

TEST(FormatString, FormatsIntoTheBufferAndCutsAtItsSize)
{
    char buffer[136];
    EXPECT_EQ(FormatString(buffer, sizeof buffer, "%7d | ", 1234), buffer);
    EXPECT_STREQ(buffer, "   1234 | ");
    char small[8];
    // The full text "Screen007.bmp" needs 13 characters, but 8 bytes hold 7 and the terminator,
    // which leaves "Screen0".
    FormatString(small, sizeof small, "Screen%03d.bmp", 7);
    EXPECT_STREQ(small, "Screen0");
}

}  // namespace
