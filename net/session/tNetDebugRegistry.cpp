/*
 * Keeps one table of named channels and text sinks for the whole process; both fill from the
 * highest index down, and a null name or pointer marks a free entry.
 */
#include "net/session/tNetDebugRegistry.h"

#include <strings.h>

tNetDebugRegistry* tNetDebugRegistry::GetInstance()
{
    static tNetDebugRegistry s_registry;
    return &s_registry;
}

void tNetDebugRegistry::Reset()
{
    for (tNetDebugSpooler*& sink : m_apSinks) sink = nullptr;
    for (Channel& channel : m_aChannels) channel = {nullptr, kKeepMode};
}

int32_t tNetDebugRegistry::RegisterChannel(const char* pName, int32_t mode)
{
    for (int32_t i = kChannels - 1; i >= 0; --i) {
        Channel& channel = m_aChannels[i];
        if (channel.pName && strcasecmp(channel.pName, pName) == 0) {
            if (mode != kKeepMode) channel.mode = mode;
            return i;
        }
    }
    // The whole table has been searched for the name by now, so a free entry above a known channel
    // cannot lead to a second registration.
    for (int32_t i = kChannels - 1; i >= 0; --i) {
        Channel& channel = m_aChannels[i];
        if (channel.pName) continue;
        if (i == 0) return 0;
        channel = {pName, mode == kKeepMode ? 2 : mode};
        return i;
    }
    return -1;
}

void tNetDebugRegistry::AddSpooler(tNetDebugSpooler* pSink)
{
    for (uint32_t slot = kSlots - 1; slot > 0; --slot) {
        if (!m_apSinks[slot]) {
            m_apSinks[slot] = pSink;
            return;
        }
    }
}

void tNetDebugRegistry::RemoveSpooler(tNetDebugSpooler* pSink)
{
    // A sink added twice is cleared from both slots before the flush; a null sink changes nothing.
    for (tNetDebugSpooler*& sink : m_apSinks)
        if (sink == pSink) sink = nullptr;
    if (pSink) pSink->Flush();
}
