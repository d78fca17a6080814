// Particle emitter descriptions: pure data that designers author and ship in object files.
// The particle service clones a description for every emitter it starts and hangs the run-time
// state (EmitterState.h) on the clone. Only the basic, missile-trail and snow kinds are
// animated; the rain, respawning and multiple-anim-set kinds are carried as data.
//
// Each class lists its fields once, in file order, in an X-macro table of rows
// X(how, kind, type, Name, default); the members, the GetName/SetName accessors and the field
// records are all made from that table. `how` is one of
//   Value   scalars, passed by value
//   Enum    enumerations, passed by value; the kind's item list is named after the type
//   Struct  matrices, vectors and colours: the getter returns a pointer to the stored value,
//           the setter copies from a pointer; the default is the address of a static value
//   String  strings; the default is always empty
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/text/XString.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/geometry/XGeometry.h"

class BaseEmitterState;

enum BlendMode : uint32_t { kBlendModeNormal, kBlendModeAdditive };
enum ColourChange : uint32_t {
    kColourChangeNone,
    kColourChangeSingleStage,
    kColourChangeTwoStage,
    kColourChangeStatic,
};
enum EmitterShape : uint32_t {
    kEmitterShapePoint,
    kEmitterShapeDisc,
    kEmitterShapeSphere,
    kEmitterShapeCylinder,
};
enum FadeMode : uint32_t { kFadeModeNone, kFadeModeFadeIn, kFadeModeFadeOut, kFadeModeFadeInOut };
enum RotationDirection : uint32_t {
    kRotationDirectionNone,
    kRotationDirectionClockwise,
    kRotationDirectionCounterClockwise,
    kRotationDirectionAny,
    kRotationDirectionStatic,
};
enum SizeChange : uint32_t { kSizeChangeNone, kSizeChangeSingleStage, kSizeChangeTwoStage };

extern const char* const g_BlendMode_Items[];
extern const char* const g_ColourChange_Items[];
extern const char* const g_EmitterShape_Items[];
extern const char* const g_FadeMode_Items[];
extern const char* const g_RotationDirection_Items[];
extern const char* const g_SizeChange_Items[];
extern const XSubType g_SubType_BlendMode;
extern const XSubType g_SubType_ColourChange;
extern const XSubType g_SubType_EmitterShape;
extern const XSubType g_SubType_FadeMode;
extern const XSubType g_SubType_RotationDirection;
extern const XSubType g_SubType_SizeChange;

// Defaults of the structured fields.
inline constexpr XMath::XMatrix3f kEmitterIdentity3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
inline constexpr XMath::XVector3f kEmitterZeroVector = {0, 0, 0};
inline constexpr XMath::XColor4f kEmitterZeroColour = {0, 0, 0, 0};

// Fields 2-44 of every description (0 and 1 are the geometry's bound box and mode); the
// particle set (field 2) is a counted reference and written out by hand.
#define QIM_PARTICLE_EMITTER_FIELDS(X)                                                        \
    X(String, String, XString, Name, "")                                                      \
    X(Value, Bool, bool, Active, false)                                                       \
    X(Value, Uint32, uint32_t, MaxParticles, 0)                                               \
    X(Value, Float32, float, LifeSpan, 0.0f)                                                  \
    X(Value, Bool, bool, EmitterStaysAliveWhenExpired, false)                                 \
    X(String, String, XString, GraphicalResource, "")                                         \
    X(Enum, Enum, BlendMode, BlendMode, kBlendModeNormal)                                    \
    X(Value, Bool, bool, EmitterUsesWorldSpace, false)                                        \
    X(Struct, Matrix43f, XMath::XMatrix43f, EmitterXForm, &XMath::XMatrix43f::kIdentity)      \
    X(Struct, Matrix3f, XMath::XMatrix3f, GravityMatrix, &kEmitterIdentity3)                  \
    X(Struct, Matrix43f, XMath::XMatrix43f, CameraMatrix, &XMath::XMatrix43f::kIdentity)      \
    X(Value, Float32, float, MinSpreadAngle, 0.0f)                                            \
    X(Value, Float32, float, MaxSpreadAngle, 0.0f)                                            \
    X(Value, Float32, float, Gravity, 0.0f)                                                   \
    X(Value, Float32, float, Rate, 0.0f)                                                      \
    X(Value, Float32, float, RateDeviation, 0.0f)                                             \
    X(Enum, Enum, FadeMode, FadeMode, kFadeModeNone)                                         \
    X(Enum, Enum, ColourChange, ColourChange, kColourChangeNone)                             \
    X(Enum, Enum, SizeChange, SizeChange, kSizeChangeNone)                                   \
    X(Enum, Enum, EmitterShape, EmitterShape, kEmitterShapePoint)                            \
    X(Value, Float32, float, MaxEmitterRadius, 0.0f)                                          \
    X(Value, Float32, float, MinEmitterRadius, 0.0f)                                          \
    X(Value, Float32, float, BoundsSphereRadius, 10000000.0f)                                 \
    X(Value, Float32, float, CylinderEmitterMinHeight, 0.0f)                                  \
    X(Value, Float32, float, CylinderEmitterMaxHeight, 0.0f)                                  \
    X(Value, Float32, float, InitialSpeed, 0.0f)                                              \
    X(Value, Float32, float, InitialSpeedDeviation, 0.0f)                                     \
    X(Value, Float32, float, InitialEnergy, 0.0f)                                             \
    X(Value, Float32, float, EnergyDeviation, 0.0f)                                           \
    X(Value, Float32, float, InitialSize, 0.0f)                                               \
    X(Value, Float32, float, InitialSizeDeviation, 0.0f)                                      \
    X(Value, Float32, float, FinalSizeFactor, 0.0f)                                           \
    X(Value, Float32, float, InitialAlpha, 0.0f)                                              \
    X(Value, Float32, float, TargetAlpha, 0.0f)                                               \
    X(Value, Float32, float, FinalAlpha, 0.0f)                                                \
    X(Value, Float32, float, FadeInEnergy, 0.0f)                                              \
    X(Value, Float32, float, FadeOutEnergy, 0.0f)                                             \
    X(Struct, Vector3f, XMath::XVector3f, LinearVelocity, &kEmitterZeroVector)                \
    X(Value, Bool, bool, RecurringLinearVelocityUpdate, false)                                \
    X(Struct, Vector3f, XMath::XVector3f, WindVector, &kEmitterZeroVector)                    \
    X(String, String, XString, SecondaryEmitterContainerName, "")                             \
    X(String, String, XString, ParticleDeathEmitterContainerName, "")

// Row groups that several kinds share, in the order they stand in each kind.
#define QIM_EMITTER_ROTATION_FIELDS(X, kDefaultDirection)                           \
    X(Value, Float32, float, MinRotationRate, 0.0f)                                 \
    X(Value, Float32, float, MaxRotationRate, 0.0f)                                 \
    X(Enum, Enum, RotationDirection, RotationDirection, kDefaultDirection)
#define QIM_EMITTER_SIZE_STAGE_FIELDS(X)                      \
    X(Value, Float32, float, TargetSizeFactor, 0.0f)          \
    X(Value, Float32, float, FirstSizeChangeStart, 0.0f)      \
    X(Value, Float32, float, FirstSizeChangeEnd, 0.0f)        \
    X(Value, Float32, float, SecondSizeChangeStart, 0.0f)     \
    X(Value, Float32, float, SecondSizeChangeEnd, 0.0f)
#define QIM_EMITTER_COLOUR_FIELDS(X)                                                   \
    X(Struct, Color4f, XMath::XColor4f, InitialColour, &kEmitterZeroColour)            \
    X(Struct, Color4f, XMath::XColor4f, TargetColour, &kEmitterZeroColour)             \
    X(Struct, Color4f, XMath::XColor4f, FinalColour, &kEmitterZeroColour)
#define QIM_EMITTER_COLOUR_STAGE_FIELDS(X)                    \
    X(Value, Float32, float, FirstColourChangeStart, 0.0f)    \
    X(Value, Float32, float, FirstColourChangeEnd, 0.0f)      \
    X(Value, Float32, float, SecondColourChangeStart, 0.0f)   \
    X(Value, Float32, float, SecondColourChangeEnd, 0.0f)
#define QIM_EMITTER_NUM_FRAMES_FIELD(X) X(Value, Uint32, uint32_t, NumFrames, 0)
#define QIM_EMITTER_FIRST_FRAME_FIELD(X) X(Value, Int32, int32_t, FirstFrame, 0)
#define QIM_EMITTER_FRAME_RATE_FIELDS(X)                \
    X(Value, Bool, bool, RandomStartFrame, false)       \
    X(Value, Float32, float, AnimationFrameRate, 0.0f)
#define QIM_EMITTER_FINAL_SPEED_FIELD(X) X(Value, Float32, float, FinalSpeedFactor, 0.0f)
#define QIM_EMITTER_CAMERA_FIELDS(X)                       \
    X(Value, Float32, float, MinDistanceFromCamera, 0.0f)  \
    X(Value, Float32, float, HeightAboveCamera, 0.0f)

#define QIM_BASIC_EMITTER_FIELDS(X)                          \
    QIM_EMITTER_ROTATION_FIELDS(X, kRotationDirectionNone)   \
    QIM_EMITTER_FINAL_SPEED_FIELD(X)                         \
    QIM_EMITTER_NUM_FRAMES_FIELD(X)                          \
    QIM_EMITTER_FRAME_RATE_FIELDS(X)                         \
    QIM_EMITTER_SIZE_STAGE_FIELDS(X)                         \
    QIM_EMITTER_COLOUR_FIELDS(X)                             \
    QIM_EMITTER_COLOUR_STAGE_FIELDS(X)
#define QIM_MISSILE_TRAIL_EMITTER_FIELDS(X)                  \
    QIM_EMITTER_ROTATION_FIELDS(X, kRotationDirectionAny)    \
    QIM_EMITTER_COLOUR_FIELDS(X)                             \
    QIM_EMITTER_NUM_FRAMES_FIELD(X)                          \
    QIM_EMITTER_FRAME_RATE_FIELDS(X)                         \
    QIM_EMITTER_COLOUR_STAGE_FIELDS(X)                       \
    QIM_EMITTER_SIZE_STAGE_FIELDS(X)                         \
    X(Value, Float32, float, MaxParticleGap, 0.0f)           \
    X(Value, Float32, float, RandomParticleOffset, 0.0f)
#define QIM_RAIN_EMITTER_FIELDS(X) QIM_EMITTER_CAMERA_FIELDS(X)
#define QIM_SNOW_EMITTER_FIELDS(X)                          \
    QIM_EMITTER_CAMERA_FIELDS(X)                            \
    X(Value, Float32, float, MaxDisturbAmount, 0.0f)        \
    X(Value, Float32, float, DisturbIntervalEnergy, 0.0f)
#define QIM_RESPAWNING_PARTICLE_EMITTER_FIELDS(X) \
    QIM_EMITTER_NUM_FRAMES_FIELD(X)               \
    QIM_EMITTER_FIRST_FRAME_FIELD(X)              \
    QIM_EMITTER_FRAME_RATE_FIELDS(X)              \
    QIM_EMITTER_COLOUR_FIELDS(X)                  \
    QIM_EMITTER_COLOUR_STAGE_FIELDS(X)            \
    QIM_EMITTER_SIZE_STAGE_FIELDS(X)
#define QIM_MULTIPLE_ANIM_SET_EMITTER_FIELDS(X)              \
    QIM_EMITTER_ROTATION_FIELDS(X, kRotationDirectionNone)   \
    QIM_EMITTER_FINAL_SPEED_FIELD(X)                         \
    QIM_EMITTER_NUM_FRAMES_FIELD(X)                          \
    QIM_EMITTER_FIRST_FRAME_FIELD(X)                         \
    QIM_EMITTER_FRAME_RATE_FIELDS(X)                         \
    QIM_EMITTER_SIZE_STAGE_FIELDS(X)                         \
    QIM_EMITTER_COLOUR_FIELDS(X)                             \
    QIM_EMITTER_COLOUR_STAGE_FIELDS(X)

// Accessors and members of one row.
#define QIM_EMITTER_ACCESSORS_Value(Type, Name) \
    Type Get##Name() const { return m_##Name; } \
    void Set##Name(Type v) { m_##Name = v; }
#define QIM_EMITTER_ACCESSORS_Enum QIM_EMITTER_ACCESSORS_Value
#define QIM_EMITTER_ACCESSORS_Struct(Type, Name)         \
    const Type* Get##Name() const { return &m_##Name; }  \
    void Set##Name(const Type* p) { m_##Name = *p; }
#define QIM_EMITTER_ACCESSORS_String(Type, Name)        \
    const Type& Get##Name() const { return m_##Name; }  \
    void Set##Name(const Type& v) { m_##Name = v; }
#define QIM_EMITTER_ACCESSORS(how, Kind, Type, Name, Default) QIM_EMITTER_ACCESSORS_##how(Type, Name)
#define QIM_EMITTER_MEMBER_Value(Type, Name, Default) Type m_##Name = Default;
#define QIM_EMITTER_MEMBER_Enum QIM_EMITTER_MEMBER_Value
#define QIM_EMITTER_MEMBER_Struct(Type, Name, Default) Type m_##Name = *(Default);
#define QIM_EMITTER_MEMBER_String(Type, Name, Default) Type m_##Name;
#define QIM_EMITTER_MEMBER(how, Kind, Type, Name, Default) QIM_EMITTER_MEMBER_##how(Type, Name, Default)

// One emitter kind: its accessors and members from its field table.
#define QIM_EMITTER_KIND_BODY(Class, FIELDS) \
    QIM_DECLARE_CONTAINER(Class)             \
public:                                      \
    FIELDS(QIM_EMITTER_ACCESSORS)            \
                                             \
private:                                     \
    FIELDS(QIM_EMITTER_MEMBER)

class XParticleEmitter : public XGeometry {
    QIM_DECLARE_CONTAINER(XParticleEmitter)
public:
    XParticleEmitter() = default;
    // Releases the particle set, the state and the two run-time descriptions.
    ~XParticleEmitter();

    // The set the emitter writes its particles into; no reference is added.
    XParticleSet* GetParticleSet() const { return m_pParticleSet; }
    // Counted: the new set gains its reference before the old one loses its own.
    void SetParticleSet(XParticleSet* pSet);
    QIM_PARTICLE_EMITTER_FIELDS(QIM_EMITTER_ACCESSORS)

    // Run-time members: never written to files or cloned, null in a new object.
    BaseEmitterState* GetState() const { return m_pState; }
    // Counted; the previous state is released.
    void SetState(BaseEmitterState* pState);
    XParticleEmitter* GetSecondaryEmitter() const { return m_pSecondaryEmitter; }
    void SetSecondaryEmitter(XParticleEmitter* pEmitter);
    XParticleEmitter* GetDeathEmitter() const { return m_pDeathEmitter; }
    void SetDeathEmitter(XParticleEmitter* pEmitter);

private:
    XParticleSet* m_pParticleSet = nullptr;
    QIM_PARTICLE_EMITTER_FIELDS(QIM_EMITTER_MEMBER)
    BaseEmitterState* m_pState = nullptr;
    XParticleEmitter* m_pSecondaryEmitter = nullptr;
    XParticleEmitter* m_pDeathEmitter = nullptr;
};

class XBasicEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XBasicEmitter, QIM_BASIC_EMITTER_FIELDS)
};
class XMissileTrailEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XMissileTrailEmitter, QIM_MISSILE_TRAIL_EMITTER_FIELDS)
};
class XRainEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XRainEmitter, QIM_RAIN_EMITTER_FIELDS)
};
class XSnowEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XSnowEmitter, QIM_SNOW_EMITTER_FIELDS)
};
class XRespawningParticleEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XRespawningParticleEmitter, QIM_RESPAWNING_PARTICLE_EMITTER_FIELDS)
};
class XMultipleAnimSetEmitter : public XParticleEmitter {
    QIM_EMITTER_KIND_BODY(XMultipleAnimSetEmitter, QIM_MULTIPLE_ANIM_SET_EMITTER_FIELDS)
};
