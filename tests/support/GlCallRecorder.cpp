/*
 * Replaces the entries of g_gl with generated functions that turn their arguments into a line of
 * text, hand it to the live recorder and then call the library's own entry. The recorder is
 * reached through one file-wide pointer, which the constructor sets before it fills the table. The
 * destructor works the other way round: it reloads the table first and clears the pointer last.
 */
#include "tests/support/GlCallRecorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>

#include "src/XSOGLES/XglApi.h"

namespace {

// The recording functions have the plain signatures of GL and carry no context, so they find their
// recorder here.
GlCallRecorder* s_pActive = nullptr;

template <class T>
void AppendArgument(std::string& text, T value)
{
    char buffer[32];
    if constexpr (std::is_pointer_v<T>)
        std::snprintf(buffer, sizeof buffer, "*");
    else if constexpr (std::is_same_v<T, uint32_t>)
        std::snprintf(buffer, sizeof buffer, "0x%X", value);
    else if constexpr (std::is_floating_point_v<T>)
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    // Only the first argument follows the opening bracket directly, so "Name(" grows to
    // "Name(0x10" and then to "Name(0x10, 5".
    if (text.back() != '(') text += ", ";
    text += buffer;
}

template <class F>
struct Recording;

// Takes the entry's function pointer type apart, so that Call gets exactly the same result and
// parameter types and can be stored in the table.
template <class R, class... A>
struct Recording<R (*)(A...)> {
    template <auto Member, const char* Name>
    static R Call(A... arguments)
    {
        std::string text = std::string(Name) + "(";
        (AppendArgument(text, arguments), ...);
        // The line is added before the call is forwarded, so the list keeps the order in which the
        // calls were made.
        s_pActive->Append(text + ")");
        // Forwards through the library's table, not g_gl: that entry now points back to this
        // function and would recurse without end.
        return (XglLibraryApi().*Member)(arguments...);
    }
};

// A string literal cannot be a template argument, so each name gets an array of its own to serve
// as one.
#define XGL_NAME(name, type) constexpr char kName##name[] = #name;
XGL_FUNCTIONS(XGL_NAME)
#undef XGL_NAME

}  // namespace

GlCallRecorder::GlCallRecorder()
{
    EXPECT_EQ(s_pActive, nullptr) << "one GL call recorder at a time";
    s_pActive = this;
#define XGL_RECORD(name, type) \
    g_gl.name = &Recording<decltype(XglApi::name)>::Call<&XglApi::name, kName##name>;
    XGL_FUNCTIONS(XGL_RECORD)
#undef XGL_RECORD
}

GlCallRecorder::~GlCallRecorder()
{
    // While the table still holds recording functions the pointer must stay set, since they use it
    // unchecked.
    XglLoadLibraryApi();
    s_pActive = nullptr;
}

std::vector<std::string> GlCallRecorder::Take()
{
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}
