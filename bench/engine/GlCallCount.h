// For the benchmarks that count GL calls: every entry of the GL table counts its call in
// s_glCalls and forwards it to the GL library unless the driver is left out (to measure the CPU
// work in front of the driver alone; a call that returns then gives zero).
#pragma once
#include <cstdint>
#include <type_traits>

#include "src/XSOGLES/XglApi.h"

namespace {

uint64_t s_glCalls = 0;
bool s_glForward = true;

template <class F>
struct GlCounting;

template <class R, class... A>
struct GlCounting<R (*)(A...)> {
    template <auto Member>
    static R Call(A... arguments)
    {
        ++s_glCalls;
        if (s_glForward) return (XglLibraryApi().*Member)(arguments...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

void CountGlCalls(bool forward)
{
    s_glForward = forward;
#define XGL_COUNT(name, type) g_gl.name = &GlCounting<decltype(XglApi::name)>::Call<&XglApi::name>;
    XGL_FUNCTIONS(XGL_COUNT)
#undef XGL_COUNT
}

}  // namespace
