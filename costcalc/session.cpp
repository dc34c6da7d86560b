/*
 * Carries out the calculator's commands on one loaded image. A command first claims the running
 * flag, then loads, prices or writes, and reports through SessionUi. The model works directly on
 * the session's own image, so loading a file changes what the next run prices, and storing the
 * costs changes that image before it goes to disk. Batch runs repeat load, price and write over
 * numbered files in the folder of the last file opened.
 */
#include "costcalc/session.h"

#include "costcalc/scaleset.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_io.h"
#include "platform/win/profile.h"

namespace costcalc {
namespace {

std::string lower(std::string s) {
    // Going through unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for accented letters.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string fileNamePart(const std::string& path) {
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string folderPart(const std::string& path) {
    const size_t p = path.find_last_of("/\\");
    // Keeps the trailing separator, so a file name can be appended directly. A bare file name
    // gives an empty folder.
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// Marks the command under way; commands started meanwhile (from a batch's message processing)
// are ignored so no step mixes two files.
class Running {
  public:
    // owner_ takes the old flag before the body sets it. A nested command finds the flag set, is
    // no owner, and leaves it set when it ends, so the outer command stays protected.
    explicit Running(bool& flag) : flag_(flag), owner_(!flag) { flag_ = true; }
    ~Running() {
        if (owner_) flag_ = false;
    }
    bool owner() const { return owner_; }

  private:
    bool& flag_;
    bool owner_;
};

// The box keeps its own first line; the file and the reason follow, so the user knows what to fix.
std::string writeErrorDetail(const std::string& path, const std::string& why) {
    return "\n" + path + (why.empty() ? std::string() : ": " + why);
}

} // namespace

bool isWw2FileName(const std::string& path) {
    return lower(fileNamePart(path)).find("tqob") != std::string::npos;
}

std::string settingsPathOf(const std::string& programPath) {
    std::filesystem::path p(programPath);
    p.replace_extension(".INI");
    return p.string();
}

void storeCosts(CostModel& model, uint8_t* image) {
    for (int i = 1; i <= oobl::kMaxUnit; ++i) {
        int cost = 0;
        if (!model.IsUnitSlotUnused(i)) {
            int32_t v = 0;
            // Text that is not a number leaves the cost at 0. Values are held to what a 16-bit
            // word can store: -5 becomes 0 and 70000 becomes 65535.
            if (winParseStrictInt(model.costs.cell(kColScaled, i), &v)) cost = std::clamp(v, 0, 65535);
        }
        uint8_t* p = image + oobl::at(oobl::kUnitCost, oobl::kWord, i);
        // Low byte first: a cost of 300 (0x012C) is stored as 2C 01.
        p[0] = static_cast<uint8_t>(cost & 0xff);
        p[1] = static_cast<uint8_t>(cost >> 8);
        model.costs.setCell(kColNation, i, std::to_string(image[oobl::kUnitNation + i]));
    }
}

CostCalcSession::CostCalcSession(SessionUi* ui) : ui_(ui) {
    // The pointer stays good for the session's life because the array is a member and the session
    // cannot be copied.
    model.image = OobImage.data();
}

void CostCalcSession::FormCreate(const std::string& programPath) {
    DebugText = WinIniFile(settingsPathOf(programPath)).readBool("Options", "DebugText", false);
    // The folder keeps its letter case: lower-casing would lose it on a case-sensitive file system.
    WorkFolder = folderPart(programPath);
    // The length test keeps a root folder of a single slash from becoming empty, which would mean
    // the current folder.
    if (WorkFolder.size() > 1 && (WorkFolder.back() == '/' || WorkFolder.back() == '\\'))
        WorkFolder.pop_back();
    LastOobFolder.clear();
    model.debugText = DebugText;
    model.traceFilePath = (WorkFolder.empty() ? std::string(".") : WorkFolder) + "/" + kTraceFileName;
}

bool CostCalcSession::LoadOobFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const OobIo r = oobReadWholeFile(path, oobl::kFileSize, bytes);
    const bool ok = (r == OobIo::Ok || r == OobIo::TooLarge) && bytes.size() >= oobl::kFileSize;
    if (!ok) {
        // The image and the path of the last good file stay together, so SAVE OOB can never write
        // one file's image over another. The box names the file and the reason.
        std::string why;
        if (r == OobIo::NotFound)
            why = "the file does not exist";
        else if (r == OobIo::ReadError)
            why = "the file cannot be read";
        else
            why = "it holds " + std::to_string(bytes.size()) + " bytes; an order-of-battle file has " +
                  std::to_string(oobl::kFileSize);
        ui_->errorBox("Could not Load\n" + path + ": " + why);
        return false;
    }
    // Copies exactly kFileSize bytes, so the tail of a longer file is dropped and a later save
    // writes the shorter image.
    std::copy(bytes.begin(), bytes.begin() + oobl::kFileSize, OobImage.begin());
    OobFilePath = path;
    loaded_ = true;
    reCalcVisible = scalesVisible = writeVisible = true;
    editOBInfo.clear();
    // The comment ends at its first zero byte, or at kCommentLen when it fills the whole field.
    for (uint32_t i = 0; i < oobl::kCommentLen && OobImage[i]; ++i)
        editOBInfo.push_back(static_cast<char>(OobImage[i]));
    ui_->status("Debug File is TQTDebug.txt");
    ui_->refresh();
    // Taken all the same (the costs may be what the player means to mend), with a warning.
    if (oobPlainlyForeign(OobImage)) ui_->messageBox(path + ": " + kOobForeignWarning);
    return true;
}

void CostCalcSession::showKind(const std::string& name, bool withStatus) {
    const std::string kind = Ww2File ? "WW2 OOB " : "ZEV OOB ";
    if (withStatus) ui_->status(kind + name + " loaded");
    editOBFileName = kind + name;
}

void CostCalcSession::LoadOb(const std::string& chosenPath) {
    Running run(running_);
    if (!run.owner() || chosenPath.empty()) return;
    const std::string name = lower(fileNamePart(chosenPath));
    // The load comes before the folder and kind are changed, so a failed load leaves both matching
    // the file still held.
    if (!LoadOobFile(chosenPath)) return;
    LastOobFolder = folderPart(chosenPath);
    Ww2File = isWw2FileName(chosenPath);
    // The model must know the kind before its scale rows are set up and the units priced.
    model.ww2File = Ww2File;
    showKind(name, true);
    model.InitAllScaleRows();
    model.RecalculateAllUnits();
    batchVisible = true;
    ui_->refresh();
}

void CostCalcSession::ReCalc() {
    Running run(running_);
    if (!run.owner() || !loaded_) return;
    // Scale rows are not set up again here, unlike in LoadOb; the run takes the grid as it stands.
    model.RecalculateAllUnits();
    ui_->refresh();
    ui_->status("Points Recalculated");
}

void CostCalcSession::WriteOob() {
    Running run(running_);
    if (!run.owner() || !loaded_) return;
    if (!ui_->confirm("Overwrite this OOB?")) return;
    std::string why;
    if (WriteOobCosts(&why))
        ui_->status("OB File Written OK");
    else
        ui_->errorBox("FILE WRITE ERROR!!" + writeErrorDetail(OobFilePath, why));
    ui_->refresh();
}

bool CostCalcSession::WriteOobCosts(std::string* why) {
    // The costs go into the image first, so they stay there even when the write fails.
    storeCosts(model, OobImage.data());
    return oobWriteFileAtomic(OobFilePath, OobImage.data(), OobImage.size(), why);
}

bool CostCalcSession::BatchProcessOobFile(int n) {
    char name[32];
    // Numbers are padded to three digits: 7 gives "Obat007.obf", or "Tqob007.obf" for a WW2 set.
    // The kind comes from the file opened before the batch and is not worked out again for each
    // name.
    std::snprintf(name, sizeof name, Ww2File ? "Tqob%3.3d.obf" : "Obat%3.3d.obf", n);
    const std::string path = LastOobFolder + name;
    // The set may be stored in another letter case than the names are built in.
    std::string found = oobFindNoCase(LastOobFolder.empty() ? "." : LastOobFolder, name);
    // With no match the built path is tried anyway, so LoadOobFile reports the missing file.
    if (found.empty()) found = path;
    if (!LoadOobFile(found)) {
        ui_->messageBox("Couldn't load " + path + " - batch operation aborted");
        return false;
    }
    showKind(name, true);
    ui_->refresh();
    ui_->processMessages();
    model.InitAllScaleRows();
    model.RecalculateAllUnits();
    ui_->refresh();
    ui_->processMessages();
    std::string why;
    if (WriteOobCosts(&why)) {
        ui_->status("OB File Written OK");
        ui_->refresh();
        ui_->processMessages();
        return true;
    }
    ui_->errorBox("FILE WRITE ERROR!! - batch operation aborted" + writeErrorDetail(OobFilePath, why));
    return false;
}

void CostCalcSession::BatchCalc() {
    Running run(running_);
    // A file must have been loaded first, since it supplies both the folder and the kind of the
    // set.
    if (!run.owner() || !loaded_) return;
    if (!ui_->confirm(Ww2File ? "Calculate and save entire WW2 OOB set?"
                              : "Calculate and save entire ZEV OOB set?"))
        return;
    ui_->busy(true);
    ui_->status(Ww2File ? "WW2 OOB batch Calculation started" : "ZEV OOB batch Calculation started");
    ui_->processMessages();
    for (int p = 1; p <= 99; ++p) {
        int n = p;
        if (Ww2File) {
            n = kWw2BatchNumbers[p - 1];
            // The list holds 30 numbers, so the end mark is met at p = 31, before the index can
            // run past the array.
            if (n >= 999) break;
        }
        // The first failure ends the batch; files written before it keep their new costs.
        if (!BatchProcessOobFile(n)) break;
    }
    ui_->processMessages();
    ui_->busy(false);
    ui_->status("OOB Batch Calculation - Job Complete");
    ui_->refresh();
}

void CostCalcSession::LoadScales(const std::string& path) {
    Running run(running_);
    if (!run.owner() || path.empty()) return;
    // No pricing run follows, so the new scales wait for the next recalculation. A failed load may
    // already have replaced the first rows, hence the refresh in both cases.
    const bool ok = loadScaleSet(path, model.scales);
    ui_->status("ScaleSet " + lower(path) + (ok ? " loaded OK" : " LOAD FAILED!"));
    ui_->refresh();
}

void CostCalcSession::SaveScales(const std::string& path) {
    Running run(running_);
    if (!run.owner() || path.empty()) return;
    const bool ok = saveScaleSet(path, model.scales);
    ui_->status("ScaleSet " + lower(path) + (ok ? " saved OK" : " SAVE FAILED!"));
}

} // namespace costcalc
