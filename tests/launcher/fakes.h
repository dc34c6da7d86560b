/*
 * Lets launcher code run without windows, message boxes or child processes: each class overrides
 * an interface, keeps the arguments for the test to inspect and, where a result is due, returns
 * one the test can set beforehand. Nothing is cleared between calls, so the prompt and starter
 * records grow in call order, while the view holds just the latest value for each control.
 */
#pragma once
// Recording stand-ins for the launcher's view, prompts and program starter.
#include "launcher/launch.h"
#include "launcher/oob_sets.h"
#include "launcher/options.h"
#include "tests/platform/win/temp_dir.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

struct Shown {
    std::string kind; // "message", "yesno", "okcancel", "error"
    std::string text;
    std::string caption;
};

class FakePrompts : public LauncherPrompts {
  public:
    void message(const std::string& text, const std::string& caption) override {
        shown.push_back({"message", text, caption});
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        shown.push_back({"yesno", text, caption});
        return next();
    }
    bool askOkCancel(const std::string& text, const std::string& caption) override {
        shown.push_back({"okcancel", text, caption});
        return next();
    }
    void error(const std::string& text) override { shown.push_back({"error", text, ""}); }

    std::vector<Shown> shown;
    std::deque<bool> answers; // answers to the questions in order; true when empty

  private:
    // With answers {true, false} the first question gets true, the second false, and the third
    // true again because the queue has run out.
    bool next() {
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeView : public LauncherView {
  public:
    void setCaption(LauncherControl c, const std::string& text) override { caption[c] = text; }
    void setEditText(LauncherControl c, const std::string& text) override { edit[c] = text; }
    void setDateEntries(int m, int y) override {
        monthEntry = m;
        yearEntry = y;
    }
    std::map<LauncherControl, std::string> caption;
    std::map<LauncherControl, std::string> edit;
    // The -2 stays until setDateEntries is first called, so a test can tell "not called" from an
    // index such as 0 or -1.
    int monthEntry = -2, yearEntry = -2;
};

class FakeStarter : public ProgramStarter {
  public:
    bool startProgram(const std::string& path, const std::string& workDir) override {
        // The call is recorded even when ok is false, and joining both arguments lets one
        // comparison check them together.
        started.push_back(path + "|" + workDir);
        return ok;
    }
    bool openPath(const std::string& path, ShellVerb verb) override {
        opened.push_back(path + (verb == ShellVerb::Explore ? "|explore" : "|open"));
        return ok;
    }
    std::vector<std::string> started, opened;
    bool ok = true;
};
