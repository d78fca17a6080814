// The computer player's scoring of places to stand, so far its sudden-death risk, which the
// weapon picker weighs the last shots of a weapon with; the search of reachable positions and
// their scores come with the computer player's moves.
#pragma once

class AIPositionEvaluator {
public:
    // The risk, 0 to 1, that sudden death's rising water reaches a creature at this height
    // before long: t = the round's seconds left + 2 x the height above the water (0 below it),
    // and the risk 1 - t / 300 while t is below 300, else 0. None while no water has been set
    // up, and none in a round that never runs down to sudden death: with no turn logic, in
    // survival (its round time counts up) and on the firing range (its round time stands).
    static float GetDrowningRisk(float height);
};
