#pragma once

namespace game {

class Autoplayer;
class ScreenInGame;

// The autoplayer's way through the gate run. It looks only at what a player sees (where the hero is, how
// fast it moves up or down, where the next gap lies) and taps so that the hero's jumps carry it to the
// middle of that gap. It is meant to pass dozens of gates a run, not every gate: its aim wavers a little from
// gap to gap and now and then it is late with a tap.
struct GateRunAutoplay {
    static void frame(Autoplayer& player, ScreenInGame& screen);
};

} // namespace game
