/*
 * Holds the latest fade request as a type, a level and a step, reached through g_pFadeMan or the
 * free StartFade. Before any request the fade counts as done, while level and type hold the guard
 * pattern.
 */
#include "game/framework/FadeMan.h"

#include <bit>

#include "game/framework/TaskObject.h"

QIM_DEFINE_GUID(CLSID_FadeMan, 0x57487A6D, 0x4A43, 0x4B12, 0x92, 0xAE, 0x66, 0xCA, 0x96, 0xF9, 0x63, 0x26);

QIM_BEGIN_INTERFACE_MAP(FadeMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(FadeMan, Service, &CLSID_FadeMan, nullptr)

FadeMan* g_pFadeMan = nullptr;

namespace {

constexpr float kTickMs = 20.0f;
constexpr float kReducedRate = 0.75f;

}  // namespace

FadeMan::FadeMan()
    : m_fLevel(std::bit_cast<float>(kStateGuardWord)), m_eType(static_cast<int32_t>(kStateGuardWord))
{
    g_pFadeMan = this;
}

FadeMan::~FadeMan()
{
    if (g_pFadeMan == this) g_pFadeMan = nullptr;
}

void FadeMan::StartFade(int32_t type, int32_t, int32_t flags, float rate)
{
    m_eType = type;
    // A rate of 2 per second gives 2 * 20 / 1000 = 0.04 a tick, or 0.03 when the full-rate flag is
    // missing.
    m_fStep = rate * kTickMs / 1000.0f;
    m_bDone = 0;
    if (type == kFadeFromColour) m_fLevel = 1.0f;
    else if (type == kFadeToColour) m_fLevel = 0.0f;
    if (!(flags & kFadeFlagFullRate)) m_fStep *= kReducedRate;
}

void FadeMan::Stop()
{
    m_bDone = 1;
    m_fStep = 0.0f;
}

void StartFade(int32_t type, int32_t unused, int32_t flags, float rate)
{
    if (g_pFadeMan) g_pFadeMan->StartFade(type, unused, flags, rate);
}
