/*
 * Keeps a queue of steps and tries the front one from the frame hook once the input queued earlier
 * is used up. A step answering false stays in front and is tried again; one answering true is
 * removed, and the next follows at once unless it left input to wait for. startSteps empties the
 * queue, so add steps after it.
 */
#include "tests/support/shell/screen_steps.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/syslayer/sys_test.h"
#include "shell/buttons.h"
#include "tests/support/shell/shell_fixtures.h"

namespace shellfix {
namespace {

std::deque<std::function<bool()>> gSteps;
bool gRunOn = false; // the step just run queued input the next one need not wait for

void runSteps(int) {
    // A check queues no input, so the step after it runs on the same frame.
    bool first = true;
    while ((first || sysPendingInputLines() == 0 || gRunOn) && !gSteps.empty()) {
        // Running on holds only within a frame: if the step after a shot is not ready, it then
        // waits for the shot's input too.
        if (first && sysPendingInputLines() > 0) return;
        first = false;
        gRunOn = false;
        // The step is still in the queue while it runs, so stepsLeft counts it and it must not
        // call startSteps.
        const bool done = gSteps.front()();
        if (std::getenv("STEPS_DEBUG")) std::fprintf(stderr, "step %zu -> %d\n", gSteps.size(), done);
        if (!done) return;
        gSteps.pop_front();
    }
}

} // namespace

void startSteps(bool on) {
    gSteps.clear();
    gRunOn = false;
    setFrameHook(on ? runSteps : nullptr);
}

void resumeSteps() {
    setFrameHook(runSteps);
}

int stepsLeft() {
    return static_cast<int>(gSteps.size());
}

void press(int id, std::function<bool()> when) {
    gSteps.push_back([id, when] {
        // Nothing is queued until both conditions hold, or each retry would add another idle.
        if (!when() || !buttonShown(id)) return false;
        sysQueueInputLine("idle 20");
        return queueButtonPress(id);
    });
}

void check(std::function<void()> fn, std::function<bool()> when) {
    gSteps.push_back([fn, when] {
        if (!when()) return false;
        fn();
        gRunOn = true;
        return true;
    });
}

void shot(const std::string& path, std::function<bool()> when) {
    gSteps.push_back([path, when] {
        if (!when()) return false;
        sysQueueInputLine("idle 20");
        sysQueueInputLine("shot " + path);
        gRunOn = true;
        return true;
    });
}

void step(std::function<bool()> fn) {
    gSteps.push_back(std::move(fn));
}

void input(const std::string& line, std::function<bool()> when) {
    gSteps.push_back([line, when] {
        if (!when()) return false;
        sysQueueInputLine(line);
        return true;
    });
}

} // namespace shellfix
