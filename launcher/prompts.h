#pragma once
// Every message box of the launcher goes through this, so tests can answer them.
#include <string>

class LauncherPrompts {
  public:
    virtual ~LauncherPrompts() = default;
    // A box with an OK button.
    virtual void message(const std::string& text, const std::string& caption) = 0;
    // Yes / No; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    // OK / Cancel; true for OK.
    virtual bool askOkCancel(const std::string& text, const std::string& caption) = 0;
    // The error box for a failure that a handler cannot go on from (the program goes on).
    virtual void error(const std::string& text) = 0;
};
