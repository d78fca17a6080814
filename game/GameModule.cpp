#include "GameModule.h"

#include "ActivityMan.h"
#include "AudioModule.h"
#include "BackgroundMan.h"
#include "BaseEntity.h"
#include "BaseMesh.h"
#include "BasePellumMesh.h"
#include "BaseManager.h"
#include "BaseTutorial.h"
#include "BaseParticleEffect.h"
#include "Camera.h"
#include "CameraMan.h"
#include "CollidableEntity.h"
#include "CollisionMan.h"
#include "CustomDraw.h"
#include "BaseBackground.h"
#include "BaseLava.h"
#include "BaseWater.h"
#include "BubbleMan.h"
#include "PCWater.h"
#include "XCustomDraw.h"
#include "CrateMan.h"
#include "ExplosionMan.h"
#include "FadeMan.h"
#include "FrontendBackground.h"
#include "GameDataClasses.h"
#include "GameLogic.h"
#include "GenericScreen.h"
#include "HudMan.h"
#include "iPhone3GSWater.h"
#include "LandscapeMan.h"
#include "LoadMan.h"
#include "LandscapeModule.h"
#include "LandscapeScreen.h"
#include "MiniEmitterMan.h"
#include "MiscLogicData.h"
#include "ParserMan.h"
#include "PellumMan.h"
#include "ParticleMan.h"
#include "ParticleViewer.h"
#include "PellumsPSPApp.h"
#include "Player.h"
#include "PlayerMan.h"
#include "RawInputTranslator.h"
#include "RandomLandscape.h"
#include "ReplayMan.h"
#include "StartUp.h"
#include "StatsMan.h"
#include "TaskMan.h"
#include "TeamLogic.h"
#include "TurnLogic.h"
#include "TextMan.h"
#include "WaterMan.h"
#include "WeaponMan.h"

void QueueGameModuleClasses()
{
    QimClass* const classes[] = {
        TaskObject::GetClassObject(),
        BaseEntity::GetClassObject(),
        BaseManager::GetClassObject(),
        ActivityMan::GetClassObject(),
        TaskMan::GetClassObject(),
        ParserMan::GetClassObject(),
        TextMan::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);

    // The data classes of the match set-up and the profile.
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
    // The landscape unit's node classes.
    QueueLandscapeModuleClasses();
    QimClass::QueueRegistration(LandscapeMan::GetClassObject());
    QimClass::QueueRegistration(WaterMan::GetClassObject());
    // The custom-draw shapes and the entities that draw the liquids themselves.
    QueueCustomDrawShapeClasses();
    for (QimClass* c : {CustomDraw::GetClassObject(), BaseWater::GetClassObject(), PCWater::GetClassObject(),
                        BaseLava::GetClassObject(), PCLava::GetClassObject(), BubbleMan::GetClassObject()})
        QimClass::QueueRegistration(c);
    QimClass::QueueRegistration(iPhone3GSWater::GetClassObject());
    // The theme's scenery and its ambient particles.
    for (QimClass* c : {MiniEmitterMan::GetClassObject(), BaseBackground::GetClassObject(),
                        CheeseBackground::GetClassObject(), ManhattanBackground::GetClassObject(),
                        MedievalBackground::GetClassObject(), ConstructionBackground::GetClassObject(),
                        SportBackground::GetClassObject()})
        QimClass::QueueRegistration(c);
    QimClass::QueueRegistration(FrontendBackground::GetClassObject());
    QimClass::QueueRegistration(RandomLandscape::GetClassObject());
    for (QimClass* c : {Camera::GetClassObject(), CameraMan::GetClassObject()}) QimClass::QueueRegistration(c);
    QimClass::QueueRegistration(BaseMesh::GetClassObject());
    QimClass::QueueRegistration(BasePellumMesh::GetClassObject());

    // Bodies, their collisions and explosions.
    for (QimClass* c : {CollidableEntity::GetClassObject(), CollisionMan::GetClassObject(),
                        ExplosionMan::GetClassObject()})
        QimClass::QueueRegistration(c);

    // The particle effects and the manager of their descriptions.
    for (QimClass* c : {ParticleMan::GetClassObject(), BaseParticleEffect::GetClassObject()})
        QimClass::QueueRegistration(c);
    QimClass::QueueRegistration(ParticleViewer::GetClassObject());

    // Pads, players and replays.
    for (QimClass* c : {RawInputTranslator::GetClassObject(), PlayerMan::GetClassObject(), Player::GetClassObject(),
                        ReplayMan::GetClassObject()})
        QimClass::QueueRegistration(c);

    // The match logic with its statistics and miscellaneous state.
    for (QimClass* c : {GameLogic::GetClassObject(), StatsMan::GetClassObject(), MiscLogicData::GetClassObject()})
        QimClass::QueueRegistration(c);

    // Sound instances, the audio manager, banks and sound entities.
    QueueAudioModuleClasses();

    // The application and its start-up and loading services.
    for (QimClass* c : {PellumsPSPApp::GetClassObject(), StartUp::GetClassObject(), LoadMan::GetClassObject()})
        QimClass::QueueRegistration(c);
    QimClass::QueueRegistration(FadeMan::GetClassObject());

    // The turns and the teams.
    for (QimClass* c : {TurnLogic::GetClassObject(), TeamLogic::GetClassObject()}) QimClass::QueueRegistration(c);

    // The match's managers and screens that later subsystems fill in.
    for (QimClass* c : {BackgroundMan::GetClassObject(), PellumMan::GetClassObject(), WeaponMan::GetClassObject(),
                        CrateMan::GetClassObject(), HudMan::GetClassObject(), BaseTutorial::GetClassObject(),
                        Tutorial1::GetClassObject(), Tutorial2::GetClassObject(), Tutorial3::GetClassObject(),
                        LandscapeScreen::GetClassObject(), GenericScreen::GetClassObject()})
        QimClass::QueueRegistration(c);
}
