// The clip library the animation benchmarks play: two looping clips ("Walk", "Run") of six
// curves of 10 keys each, the translation and rotation of one transform; and the hand-written
// reference that evaluates the same curves, blends them at half weight and writes the transform.
#pragma once
#include <cmath>
#include <cstring>
#include <random>

#include "src/scene/animation/AnimCurveEvaluation.h"
#include "src/scene/animation/HalfFloat.h"
#include "src/scene/animation/XAnimClipLibrary.h"
#include "src/scene/nodes/XTransform.h"

namespace bench_clips {

constexpr int kClips = 2;
constexpr int kCurves = 6;
constexpr int kKeys = 10;
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDuration = 1.5f;

inline uint8_t FieldIndex(XContainer* pObject, const char* pName)
{
    XContainerClass* c = pObject->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i)
        if (std::strcmp(c->GetField(i)->GetName(), pName) == 0) return static_cast<uint8_t>(i);
    return 0;
}

// Entries on the fields of pFieldsOf's class, at the node path with the flags when given.
inline XAnimClipLibrary* NewLibrary(XTransform* pFieldsOf, const char* pNodePath = nullptr, uint16_t flags = 0)
{
    XAnimClipLibrary* library = QimNewObject<XAnimClipLibrary>();
    library->AddRef();
    library->SetEntryCount(kCurves);
    const uint8_t translate = FieldIndex(pFieldsOf, "Translate");
    const uint8_t rotate = FieldIndex(pFieldsOf, "Rotate");
    for (int e = 0; e < kCurves; ++e) {
        XAnimEntry* entry = library->GetEntry(e);
        if (pNodePath) entry->NodePath = pNodePath;
        entry->FieldIndex = e < 3 ? translate : rotate;
        entry->Component = static_cast<uint8_t>(e % 3);
        entry->Flags = flags;
    }
    std::mt19937 gen(37);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (int c = 0; c < kClips; ++c) {
        XAnimCurveArray* curves = nullptr;
        library->AddClipWithCurves({c ? "Run" : "Walk", kDuration}, &curves, 0);
        for (int e = 0; e < kCurves; ++e) {
            XAnimCurve curve;
            curve.Flags = kAnimCurveContributes;
            curve.EntryIndex = static_cast<uint16_t>(e);
            for (int k = 0; k < kKeys; ++k)
                curve.Keys.push_back({FloatToHalf(kDuration * k / (kKeys - 1)), FloatToHalf(value(gen)), FloatToHalf(0.05f),
                                      FloatToHalf(value(gen)), FloatToHalf(0.05f), FloatToHalf(value(gen))});
            curves->push_back(curve);
        }
    }
    return library;
}

// Both clips at half weight at the time, written into the transform.
inline void BlendByHand(XAnimClipLibrary* pLibrary, float time, XTransform* pTransform)
{
    const float clipTime = std::fmod(time, kDuration);
    float values[kCurves] = {};
    for (uint32_t c = 0; c < kClips; ++c) {
        XAnimCurveArray& curves = *pLibrary->GetCurves(c);
        for (int e = 0; e < kCurves; ++e) values[e] += 0.5f * EvaluateAnimChannel(&curves[e], clipTime);
    }
    pTransform->SetTranslate({values[0], values[1], values[2]});
    pTransform->SetRotate({values[3], values[4], values[5]});
}

}  // namespace bench_clips
