// The creature manager's side of the computer player's trials: the phantom is woken in the
// place of the creature under trial for each step and put to sleep again before the call
// returns, so the task manager only ever runs the real creature.
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIMan.h"

namespace {

// The collision bits a rope trial's phantom meets besides the usual: rounds and mines.
constexpr uint32_t kRopeTrialCollisions = 0x84;

}  // namespace

// Where an AI manager exists its controlled creature is the answer, even when that is null; the
// selected creature stands in just when there is no AI manager.
Pellum* PellumMan::GetTrialCreature() const
{
    const AIMan* ai = AIMan::GetInstance();
    return ai ? ai->GetControlledPellum() : GetSelectedPellum();
}

// Pairs with SwitchToOriginal around each piece of phantom work. The original goes to sleep before
// the phantom wakes, and either pointer may be null.
void PellumMan::SwitchToPhantom()
{
    if (m_pPhantomOriginal) m_pPhantomOriginal->Sleep();
    if (m_pPhantom) m_pPhantom->Wake();
}

void PellumMan::SwitchToOriginal()
{
    if (m_pPhantomOriginal) m_pPhantomOriginal->Wake();
    if (m_pPhantom) m_pPhantom->Sleep();
}

// Copies what a trial depends on from the creature to the phantom. The original is recorded before
// the first switch, because SwitchToPhantom puts to sleep whatever m_pPhantomOriginal names at
// that moment.
void PellumMan::PreparePhantom(Pellum* pCreature, bool ropeTrial)
{
    Pellum* phantom = m_pPhantom.get();
    m_pPhantomOriginal = pCreature;
    if (!phantom) return;
    SwitchToPhantom();
    phantom->SetActive(true);
    phantom->SetSelected(true);
    if (pCreature) {
        phantom->SetTeam(pCreature->GetTeam());
        phantom->SetHealth(pCreature->GetHealth());
        phantom->GetState().pendingDamage.v = pCreature->GetPendingDamage();
    }
    // The phantom is reused from trial to trial, so the bits are cleared here as well as set;
    // otherwise a walking trial after a rope trial would still meet rounds and mines.
    if (ropeTrial)
        phantom->AddCollisionFlags(kRopeTrialCollisions);
    else
        phantom->ClearCollisionFlags(kRopeTrialCollisions);
    SwitchToOriginal();
}

// Returns BeginPhantomMove's answer; without a phantom the move counts as blocked (1).
int32_t PellumMan::BeginSimulation(int32_t moveKind, const float* pPoint)
{
    PreparePhantom(GetTrialCreature(), false);
    if (!m_pPhantom) return 1;
    SwitchToPhantom();
    const int32_t blocked = m_pPhantom->BeginPhantomMove(moveKind, pPoint);
    SwitchToOriginal();
    return blocked;
}

Pellum::PhantomStep PellumMan::StepPhantom()
{
    if (!m_pPhantom) return {};
    SwitchToPhantom();
    const Pellum::PhantomStep step = m_pPhantom->StepPhantomMove();
    SwitchToOriginal();
    return step;
}

void PellumMan::ReleasePhantomDirection(int32_t direction)
{
    if (m_pPhantom) m_pPhantom->ClearHeldDirection(direction);
}

void PellumMan::ReleasePhantom(int32_t direction)
{
    if (!m_pPhantom) return;
    SwitchToPhantom();
    m_pPhantom->ClearHeldDirection(direction);
    SwitchToOriginal();
    m_pPhantom->SetSelected(false);
    m_pPhantom->SetActive(false);
    SwitchToOriginal();
}

void PellumMan::EndSimulation()
{
    if (!m_pPhantom) return;
    m_pPhantom->SetSelected(false);
    m_pPhantom->SetActive(false);
    SwitchToOriginal();
}

void PellumMan::BeginBlastSimulation(Pellum* pCreature, const float* pImpulse)
{
    PreparePhantom(pCreature, false);
    if (!m_pPhantom || !pCreature) return;
    SwitchToPhantom();
    m_pPhantom->BeginPhantomBlast(*pCreature, pImpulse);
    SwitchToOriginal();
}

// Returns true once the flight is over. Without a phantom it is over at once, so a caller looping
// until true comes to an end, but pPosition is then left unwritten.
bool PellumMan::StepBlastSimulation(float* pPosition)
{
    if (!m_pPhantom) return true;
    SwitchToPhantom();
    const bool done = m_pPhantom->StepPhantomBlast(pPosition);
    SwitchToOriginal();
    if (done) EndSimulation();
    return done;
}

// The simulation rope is in use just between the two rope switches, and the game rope is back
// before the real creature wakes. StepRopeSimulation keeps the same nesting.
void PellumMan::BeginRopeSimulation(const float* pPoint)
{
    PreparePhantom(GetTrialCreature(), true);
    if (!m_pPhantom) return;
    SwitchToPhantom();
    UseSimulationRope();
    m_pPhantom->BeginPhantomRope(pPoint);
    if (m_pSimRope) m_pSimRope->ResetForSimulation();
    UseGameRope();
    SwitchToOriginal();
}

void PellumMan::StepRopeSimulation()
{
    if (!m_pPhantom) return;
    SwitchToPhantom();
    UseSimulationRope();
    m_pPhantom->StepPhantomRope();
    if (m_pSimRope) m_pSimRope->StepSimulation();
    UseGameRope();
    SwitchToOriginal();
}

// The game rope is restored first and without a condition, since EndSimulation returns early when
// there is no phantom.
void PellumMan::ResetSimulation()
{
    UseGameRope();
    EndSimulation();
}
