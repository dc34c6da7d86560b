#pragma once
// A screen driven step by step from its frame hook: each step waits until its condition holds on
// the screen shown, then queues a player's input or checks what is shown.
#include <functional>
#include <string>

namespace shellfix {

// Empties the steps and runs them from the toolkit's frame hook (off with false).
void startSteps(bool on = true);
// Runs the steps left from the frame hook again (after a screen put its own hook there).
void resumeSteps();
// Steps not run yet.
int stepsLeft();
// A press once the screen shows the button and `when` holds: the player idles a while first.
void press(
    int id, std::function<bool()> when = [] { return true; });
// Runs fn once `when` holds; it queues nothing, so the next step runs on the same frame.
void check(std::function<void()> fn, std::function<bool()> when);
// A screenshot to path once `when` holds.
void shot(const std::string& path, std::function<bool()> when);
// A step of its own: run each frame until it answers true (it may queue input meanwhile).
void step(std::function<bool()> fn);
// Any input line once `when` holds.
void input(const std::string& line, std::function<bool()> when);

} // namespace shellfix
