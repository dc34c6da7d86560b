#pragma once
// The launcher's message boxes and modal dialogs pass through these hooks, so tests can answer them
// without a nested event loop; the default hooks show the real boxes.
#include "launcher/prompts.h"

#include <QString>

class QDialog;
class QWidget;

class LauncherUiHooks : public LauncherPrompts {
  public:
    // Shows a dialog modally and returns its result (QDialog::Accepted for OK).
    virtual int execDialog(QDialog* dialog) = 0;
    // The file-open dialog; false when cancelled.
    virtual bool pickFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                          QString* path) = 0;
};

class QtLauncherHooks : public LauncherUiHooks {
  public:
    explicit QtLauncherHooks(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void error(const std::string& text) override;
    int execDialog(QDialog* dialog) override;
    bool pickFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                  QString* path) override;

  private:
    QWidget* parent_;
};
