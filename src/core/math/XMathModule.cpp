/*
 * Registers the math unit first and then the hook that builds and frees its inverse-square-root
 * table; the hook record points back at that unit.
 */
#include "src/core/math/XMathModule.h"

#include "src/core/math/XMath.h"
#include "src/core/object/XUnit.h"

namespace {

constinit XUnitHook s_invSqrtHook = {nullptr, "InvSqrt", &XMath::BuildInvSqrtTable, &XMath::FreeInvSqrtTable, 32,
                                     &g_XMathUnit};

}  // namespace

void QueueMathModuleClasses() {}

void RegisterMathUnit()
{
    RegisterUnit(&g_XMathUnit);
    RegisterUnitHook(&s_invSqrtHook);
}
