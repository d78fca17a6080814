/*
 * Builds the field records of the emitter descriptions and manages the counted references a
 * description holds. The record macros turn each row of the header's field tables into one record,
 * picking its form by the row's how tag; enum rows also point to one of the item lists defined
 * here. The setters and the destructor share AssignCounted, so replacing and releasing a reference
 * take the same path.
 */
#include "src/scene/particles/XParticleEmitter.h"

#include "src/scene/CountedAssign.h"
#include "src/scene/particles/EmitterState.h"

// An item's index is its enum value, so each list must keep the order of its enum in the header:
// kFadeModeFadeOut is 2 and stands at index 2. The null entry ends the list.
const char* const g_BlendMode_Items[] = {"kBlendModeNormal", "kBlendModeAdditive", nullptr};
const char* const g_ColourChange_Items[] = {"kColourChangeNone", "kColourChangeSingleStage", "kColourChangeTwoStage",
                                            "kColourChangeStatic", nullptr};
const char* const g_EmitterShape_Items[] = {"kEmitterShapePoint", "kEmitterShapeDisc", "kEmitterShapeSphere",
                                            "kEmitterShapeCylinder", nullptr};
const char* const g_FadeMode_Items[] = {"kFadeModeNone", "kFadeModeFadeIn", "kFadeModeFadeOut", "kFadeModeFadeInOut",
                                        nullptr};
const char* const g_RotationDirection_Items[] = {"kRotationDirectionNone", "kRotationDirectionClockwise",
                                                 "kRotationDirectionCounterClockwise", "kRotationDirectionAny",
                                                 "kRotationDirectionStatic", nullptr};
const char* const g_SizeChange_Items[] = {"kSizeChangeNone", "kSizeChangeSingleStage", "kSizeChangeTwoStage", nullptr};

const XSubType g_SubType_BlendMode = {"BlendMode", nullptr, g_BlendMode_Items};
const XSubType g_SubType_ColourChange = {"ColourChange", nullptr, g_ColourChange_Items};
const XSubType g_SubType_EmitterShape = {"EmitterShape", nullptr, g_EmitterShape_Items};
const XSubType g_SubType_FadeMode = {"FadeMode", nullptr, g_FadeMode_Items};
const XSubType g_SubType_RotationDirection = {"RotationDirection", nullptr, g_RotationDirection_Items};
const XSubType g_SubType_SizeChange = {"SizeChange", nullptr, g_SizeChange_Items};

namespace {

constexpr XSubType kSubTypeParticleSet = {"XParticleSet", nullptr, nullptr};

}  // namespace

// The field record of one row.
#define QIM_EMITTER_RECORD_Value(Kind, Type, Name, Default) QIM_FIELD(Kind, Name, m_##Name, Default)
#define QIM_EMITTER_RECORD_Struct QIM_EMITTER_RECORD_Value
#define QIM_EMITTER_RECORD_String QIM_EMITTER_RECORD_Value
// The subtype's name is pasted from the row's type, so the BlendMode row gets
// &g_SubType_BlendMode; a new enum type needs a subtype named this way.
#define QIM_EMITTER_RECORD_Enum(Kind, Type, Name, Default) QIM_ENUM_FIELD(Name, m_##Name, &g_SubType_##Type, Default)
#define QIM_EMITTER_RECORD(how, Kind, Type, Name, Default) QIM_EMITTER_RECORD_##how(Kind, Type, Name, Default)

// Records stand in field order. ParticleSet is field 2, so it must come before the table's rows,
// which start with Name as field 3.
QIM_BEGIN_FIELDS(XParticleEmitter)
QIM_FIELD_EX(Ctr, ParticleSet, m_pParticleSet, 0, &kSubTypeParticleSet, nullptr)
QIM_PARTICLE_EMITTER_FIELDS(QIM_EMITTER_RECORD)
QIM_END_FIELDS()

#define QIM_EMITTER_KIND_FIELDS(Class, FIELDS) \
    QIM_BEGIN_FIELDS(Class)                    \
    FIELDS(QIM_EMITTER_RECORD)                 \
    QIM_END_FIELDS()
QIM_EMITTER_KIND_FIELDS(XBasicEmitter, QIM_BASIC_EMITTER_FIELDS)
QIM_EMITTER_KIND_FIELDS(XMissileTrailEmitter, QIM_MISSILE_TRAIL_EMITTER_FIELDS)
QIM_EMITTER_KIND_FIELDS(XRainEmitter, QIM_RAIN_EMITTER_FIELDS)
QIM_EMITTER_KIND_FIELDS(XSnowEmitter, QIM_SNOW_EMITTER_FIELDS)
QIM_EMITTER_KIND_FIELDS(XRespawningParticleEmitter, QIM_RESPAWNING_PARTICLE_EMITTER_FIELDS)
QIM_EMITTER_KIND_FIELDS(XMultipleAnimSetEmitter, QIM_MULTIPLE_ANIM_SET_EMITTER_FIELDS)

XParticleEmitter::~XParticleEmitter()
{
    AssignCounted(m_pParticleSet, static_cast<XParticleSet*>(nullptr));
    // The header only forward-declares BaseEmitterState; its full definition comes from
    // EmitterState.h.
    AssignCounted(m_pState, static_cast<BaseEmitterState*>(nullptr));
    AssignCounted(m_pSecondaryEmitter, static_cast<XParticleEmitter*>(nullptr));
    AssignCounted(m_pDeathEmitter, static_cast<XParticleEmitter*>(nullptr));
}

// The new reference is taken before the old one is dropped, so setting the set already held cannot
// destroy it midway.
void XParticleEmitter::SetParticleSet(XParticleSet* pSet) { AssignCounted(m_pParticleSet, pSet); }
void XParticleEmitter::SetState(BaseEmitterState* pState) { AssignCounted(m_pState, pState); }
void XParticleEmitter::SetSecondaryEmitter(XParticleEmitter* pEmitter) { AssignCounted(m_pSecondaryEmitter, pEmitter); }
void XParticleEmitter::SetDeathEmitter(XParticleEmitter* pEmitter) { AssignCounted(m_pDeathEmitter, pEmitter); }
