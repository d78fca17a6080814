/*
 * Registers the sound containers with the object system, so that they can be created by class id
 * and their fields handled by name. One class list, QIM_SOUND_CLASSES, is expanded twice: first
 * for the class ids, then, after the field tables, for the class objects that refer to those ids.
 */
#include "src/app/sound/SoundBankContainer.h"

#include "src/app/sound/SoundInstanceContainer.h"
#include "src/core/object/XCountedRef.h"

#include <type_traits>

// Parent is unused here, but the list passes it for the second expansion, where a static_assert
// stops the build if it is not a base of Class.
#define QIM_SOUND_DEFINE(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
QIM_SOUND_CLASSES(QIM_SOUND_DEFINE)
#undef QIM_SOUND_DEFINE

namespace {

// These name the classes that the Ctr fields of SoundBankContainer point to.
constexpr XSubType kSubTypeBankHeader = {"SoundBankHeader", nullptr, nullptr};
constexpr XSubType kSubTypeSoundHeader = {"SoundHeader", nullptr, nullptr};

}  // namespace

// The numeric defaults repeat the member initialisers in the header, so change both together.
QIM_BEGIN_FIELDS(SoundBankHeader)
QIM_FIELD(Uint16, FileVersion, m_uFileVersion, 0)
QIM_FIELD(Uint16, ToolVersion, m_uToolVersion, 0)
QIM_FIELD(Uint32, NumSounds, m_uNumSounds, 0)
QIM_FIELD(String, BankName, m_BankName, "")
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(SoundHeader)
QIM_FIELD(Float32, Pitch, m_fPitch, 0.0f)
QIM_FIELD(Float32, Pan, m_fPan, 0.0f)
QIM_FIELD(Uint32, RawSize, m_uRawSize, 0)
QIM_FIELD(Uint32, RawOffset, m_uRawOffset, 0)
QIM_FIELD(Uint16, ADSR1, m_uADSR1, 0)
QIM_FIELD(Uint16, ADSR2, m_uADSR2, 0)
QIM_FIELD(String, Name, m_Name, "")
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(SoundBankContainer)
QIM_FIELD_EX(Ctr, Header, m_pHeader, 0, &kSubTypeBankHeader, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, SoundHeaders, m_SoundHeaders, 0, &kSubTypeSoundHeader, nullptr)
QIM_ARRAY_FIELD(Uint8, RawSoundData, m_RawSoundData)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(SoundInstanceContainer)
QIM_FIELD(Float32, Volume, m_fVolume, 0.0f)
QIM_FIELD(Float32, Pitch, m_fPitch, 0.0f)
QIM_FIELD(Float32, Pan, m_fPan, 0.0f)
QIM_FIELD(Uint16, ADSR1, m_uADSR1, 0)
QIM_FIELD(Uint16, ADSR2, m_uADSR2, 0)
QIM_END_FIELDS()

#define QIM_SOUND_IMPLEMENT_CLASS(Class, Parent, ...)                                \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " derives from " #Parent); \
    QIM_IMPLEMENT_CONTAINER_CLASS(Class, Parent, &CLSID_##Class)
QIM_SOUND_CLASSES(QIM_SOUND_IMPLEMENT_CLASS)
#undef QIM_SOUND_IMPLEMENT_CLASS

SoundBankContainer::~SoundBankContainer() { XAssignCounted(m_pHeader, nullptr); }

// The destructor makes the same call with null to give up the reference taken here.
void SoundBankContainer::SetHeader(SoundBankHeader* pHeader) { XAssignCounted(m_pHeader, pHeader); }
