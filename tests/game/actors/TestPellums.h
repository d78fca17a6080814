// Real creatures for the tests of the code that reads them: made by the class factory,
// initialised, put into play idle and entered in the manager's next table slot, which holds
// them from then on.
#pragma once
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"

inline Pellum& AddTestPellum(PellumMan& man, int32_t team)
{
    QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
    p->Init();
    p->SetTeam(team);
    p->SetActive(true);
    p->SetState(PELLUM_STATE_IDLE);
    // At the origin and resting, as a creature the manager has placed.
    p->SetPositionXY(true, 0, 0);
    p->SetResting(true);
    man.AddPellum(p.get());
    return *p;
}

// Takes the creatures, the phantom and their gravestones out of the collision manager, which
// may outlive them.
inline void RemoveTestPellums(PellumMan& man)
{
    for (uint32_t i = 0; i <= man.GetNumPellums(); ++i)
        if (Pellum* p = i < man.GetNumPellums() ? man.GetPellum(i) : man.GetPhantom()) {
            if (Gravestone* grave = p->GetGravestone()) grave->Shutdown();
            p->Shutdown();
        }
}
