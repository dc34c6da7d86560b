/*
 * Lists the visible obat*.obf files of a source folder and copies that list into the live folder,
 * after a yes/no question when a button asks for it. FormShow starts on the default set,
 * ActionPickFolderExecute switches to a custom one and a restore switches back. Listing and
 * copying share source_ and files_, so a change of source_ must be followed by
 * ActionSelectFilesExecute before a copy, or names from one folder would be joined to another.
 */
#include "launcher/oob_sets.h"
#include "platform/win/files.h"
#include "platform/win/ini_text.h"
#include "platform/win/path.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace {

const char* const kLiveFolder = "\\game data\\oobs";
const char* const kDefaultSet = "\\game data\\oobs\\default oobs";
const char* const kCustomSets = "\\game data\\oobs\\custom oobs";

// The list box keeps its entries sorted without regard to case.
bool lessNoCase(const std::string& a, const std::string& b) {
    // Digits compare as characters: "obat1.obf" comes before "obat10.obf" because '.' is below
    // '0', and "obat10.obf" comes before "obat2.obf".
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i])),
            y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace

// The view may be null and is then skipped, but prompts is used without a check and must be given.
// Neither is owned, so both must outlive the manager.
OobSetManager::OobSetManager(std::string root, OobManagerView* view, LauncherPrompts* prompts)
    : root_(std::move(root)), view_(view), prompts_(prompts) {}

// A path that winRootPath refuses falls back to the installation folder itself.
std::string OobSetManager::folder(const char* rel) const {
    std::string out;
    if (!winRootPath(root_, rel, &out)) out = root_;
    return out;
}

void OobSetManager::setInstall(bool on) {
    installEnabled_ = on;
    if (view_) view_->setInstallEnabled(on);
}

void OobSetManager::FormShow() {
    initialFolder_ = folder(kDefaultSet);
    lastListed_ = initialFolder_;
    destination_ = folder(kLiveFolder);
    source_ = initialFolder_;
    ActionSelectFilesExecute();
    setInstall(false);
}

void OobSetManager::FormClose() {
    // The file dialog may have moved the current folder; the programs started later expect the root.
    if (::chdir(root_.c_str()) != 0) {
    }
}

void OobSetManager::ActionSelectFilesExecute() {
    files_.clear();
    lastListed_ = source_;
    std::string text = "Source Dir: " + source_;
    if (view_) view_->setEditSource(text);
    for (const WinFindData& f : winFindFiles(source_, "obat*.obf"))
        if (!f.directory && !f.hidden) files_.push_back(f.name);
    std::stable_sort(files_.begin(), files_.end(), lessNoCase);
    if (view_) view_->setFiles(files_);
}

void OobSetManager::ActionPickFolderExecute() {
    initialFolder_ = folder(kCustomSets);
    std::string picked;
    // A cancelled pick leaves the source as it was, so Install still copies what the list shows.
    if (!view_ || !view_->pickFile(initialFolder_, &picked)) return;
    // The list is rebuilt from the picked file's folder, so a pick selects a whole set and not one
    // file.
    source_ = winPathFolder(picked);
    ActionSelectFilesExecute();
    setInstall(true);
}

void OobSetManager::BitBtnInstallClick() {
    if (prompts_->askYesNo("Install these Custom OOBs?", "Install")) ActionCopyFilesExecute();
}

void OobSetManager::ActionRestoreDefaultOOBSExecute() {
    if (prompts_->askYesNo("Restore the default OOB set?", "Restore")) ActionSetFactoryDefaultsExecute();
}

void OobSetManager::ActionSetFactoryDefaultsExecute() {
    setInstall(false);
    initialFolder_ = folder(kDefaultSet);
    destination_ = folder(kLiveFolder);
    source_ = initialFolder_;
    // files_ may still hold a custom set's names, so the default folder is listed again before the
    // copy.
    ActionSelectFilesExecute();
    ActionCopyFilesExecute();
}

void OobSetManager::ActionCopyFilesExecute() {
    int copied = 0;
    // A failed file is reported and the loop goes on, so the count covers successes only: three
    // files with one failure give "2 Files copied".
    for (const std::string& entry : files_) {
        std::string from = winJoinPath(source_, entry);
        if (view_) view_->setEditSource("Copying File : " + entry);
        std::string to = winJoinPath(destination_, entry);
        if (winCopyFile(from, to, false))
            ++copied;
        else
            prompts_->message("Error copying " + from, "ERROR!");
        if (view_) view_->processMessages();
    }
    prompts_->message(std::to_string(copied) + " Files copied to " + destination_, "Files Copied");
    if (view_) view_->closeDialog();
}

void OobSetManager::BitBtnCancelClick() {
    if (view_) view_->closeDialog();
}
