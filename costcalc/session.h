#pragma once
// The cost calculator's working state and commands, apart from the window: the loaded image and its
// path, the file kind, loading and writing order-of-battle files, scale sets and batch runs. The form
// shows what this holds and answers its questions through SessionUi.
#include <array>
#include <cstdint>
#include <string>

#include "costcalc/model.h"
#include "state/oob_layout.h"

namespace costcalc {

// What the session asks of the window. Every box goes through here so tests can answer them.
class SessionUi {
  public:
    virtual ~SessionUi() = default;
    virtual void errorBox(const std::string& text) = 0;   // error icon, OK button
    virtual void messageBox(const std::string& text) = 0; // OK button
    virtual bool confirm(const std::string& text) = 0;    // question icon, Yes and No; true for Yes
    virtual void status(const std::string& text) = 0;
    virtual void refresh() = 0;         // the file name, comment, buttons or grids changed
    virtual void processMessages() = 0; // let the window repaint between batch files
    virtual void busy(bool on) = 0;     // hourglass on, cursor back
};

// The WW2 batch list, ended by 999.
inline constexpr int kWw2BatchNumbers[] = {2,  5,  6,  7,  11, 12, 13, 14, 15, 16, 18, 19, 20, 27, 28, 29,
                                           30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 999};

// True when the file name (not a folder of the path) holds "tqob" in any letter case.
bool isWw2FileName(const std::string& path);
// The settings file of a program: its path with the extension replaced by ".INI".
std::string settingsPathOf(const std::string& programPath);
// Column 7 of the cost grid into the image's cost column (0 for empty slots), and each unit's
// nation into column 10.
void storeCosts(CostModel& model, uint8_t* image);

class CostCalcSession {
  public:
    explicit CostCalcSession(SessionUi* ui);
    CostCalcSession(const CostCalcSession&) = delete;
    CostCalcSession& operator=(const CostCalcSession&) = delete;

    // Start: reads the DebugText setting next to the program and takes its folder as WorkFolder.
    void FormCreate(const std::string& programPath);

    // The commands, after their dialogs (an empty path means the dialog was cancelled). Each does
    // nothing while another runs (a batch lets the window process messages between files).
    void LoadOb(const std::string& chosenPath);
    void ReCalc();
    void WriteOob(); // SAVE OOB: asks first
    void BatchCalc();
    void LoadScales(const std::string& path);
    void SaveScales(const std::string& path);

    // The steps.
    bool LoadOobFile(const std::string& path); // image and path change together, on success only
    // `why` gets the reason a write failed (a read-only file, for one).
    bool WriteOobCosts(std::string* why = nullptr);
    bool BatchProcessOobFile(int n);

    bool running() const { return running_; }
    bool loaded() const { return loaded_; }

    CostModel model;
    std::array<uint8_t, oobl::kFileSize> OobImage{};
    std::string OobFilePath;
    std::string LastOobFolder; // with its trailing slash
    std::string WorkFolder;
    bool Ww2File = false;
    bool DebugText = false;

    // What the top panel and the buttons show.
    std::string editOBFileName = "No OB Loaded";
    std::string editOBInfo;
    bool reCalcVisible = false;
    bool writeVisible = false;
    bool scalesVisible = false;
    bool batchVisible = false;

  private:
    void showKind(const std::string& name, bool withStatus);
    SessionUi* ui_;
    bool running_ = false;
    bool loaded_ = false;
};

} // namespace costcalc
