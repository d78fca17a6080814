// The sound player's device on OpenAL Soft: the default device (or, for measuring, a loopback
// device that renders only when asked), one context, sources and buffers; sound files come
// from libsndfile.
#pragma once
#include <memory>

#include "game/world/audio/AudioDevice.h"

std::unique_ptr<AudioDevice> CreateOpenALAudioDevice();
// A loopback device: nothing is played; RenderOpenALLoopback mixes frames of 16-bit stereo at
// 44.1 kHz on demand.
std::unique_ptr<AudioDevice> CreateOpenALLoopbackDevice();
void RenderOpenALLoopback(AudioDevice* pDevice, int16_t* pOut, uint32_t frames);
