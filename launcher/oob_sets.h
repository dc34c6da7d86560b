#pragma once
// The order-of-battle set manager: copies a set of "obat*.obf" files (the default set or a custom
// one) into the folder the game reads them from. Files the set lacks stay in place.
#include "launcher/prompts.h"

#include <string>
#include <vector>

class OobManagerView {
  public:
    virtual ~OobManagerView() = default;
    // EditSource's text; its hint is the same text.
    virtual void setEditSource(const std::string& text) = 0;
    virtual void setFiles(const std::vector<std::string>& names) = 0;
    virtual void setInstallEnabled(bool on) = 0;
    // Lets the dialog repaint while files are copied.
    virtual void processMessages() = 0;
    virtual void closeDialog() = 0;
    // The file-open dialog "Select OOB Set"; false when cancelled.
    virtual bool pickFile(const std::string& initialFolder, std::string* path) = 0;
};

class OobSetManager {
  public:
    OobSetManager(std::string root, OobManagerView* view, LauncherPrompts* prompts);

    void FormShow();
    void FormClose();
    void ActionRestoreDefaultOOBSExecute();
    void ActionSetFactoryDefaultsExecute();
    void ActionSelectFilesExecute();
    void ActionPickFolderExecute();
    void ActionCopyFilesExecute();
    void BitBtnInstallClick();
    void BitBtnCancelClick();

    const std::string& Destination() const { return destination_; }
    const std::string& Source() const { return source_; }
    const std::string& LastListed() const { return lastListed_; }
    const std::string& InitialFolder() const { return initialFolder_; }
    const std::vector<std::string>& Files() const { return files_; }
    bool InstallEnabled() const { return installEnabled_; }

  private:
    std::string folder(const char* rel) const;
    void setInstall(bool on);

    std::string root_;
    OobManagerView* view_;
    LauncherPrompts* prompts_;
    std::string destination_;
    std::string source_;
    std::string lastListed_;
    std::string initialFolder_;
    std::vector<std::string> files_;
    bool installEnabled_ = false;
};
