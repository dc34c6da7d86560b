#pragma once
// Text files shown a page at a time: the page layout with word wrap, and the result, campaign and
// help screens built on it.
#include <cstdint>

inline constexpr int32_t kTextPageEnd = 999999; // the file's end was reached
inline constexpr int32_t kTextPageMissing = -1;

// Lays out one page of the file from byte offset into the screen rectangle (x0, y0)-(x1, y1);
// returns where the next page starts, kTextPageEnd or kTextPageMissing.
int32_t drawTextFilePage(const char* fileName, int x0, int y0, int x1, int y1, bool present, int32_t offset);
// The same on the file's bytes in memory (end bytes; none read as a missing file).
int32_t drawTextPage(const unsigned char* text, int32_t end, int x0, int y0, int x1, int y1, bool present,
                     int32_t offset);

// The offsets of the pages shown before the current one; pushes beyond the capacity are refused.
class TextPageStack {
  public:
    explicit TextPageStack(int capacity) : capacity_(capacity > kMaxPages ? kMaxPages : capacity) {}
    bool push(int32_t offset);
    int32_t pop(); // 0 when empty
    void clear() { count_ = 0; }
    int count() const { return count_; }
    bool full() const { return count_ >= capacity_; }

    static constexpr int kMaxPages = 2000;

  private:
    int capacity_;
    int count_ = 0;
    int32_t pages_[kMaxPages] = {};
};

enum HelpTopic : int {
    kHelpMain = 0,
    kHelpPbem = 1,
    kHelpGame = 2,
    kHelpDeploy = 3,
    kHelpEditor = 4,
    kHelpMapGen = 5,
};

bool showScenarioText(int n);
bool showCampaignText(int campaign, int battle, int part, const char* label, bool allowExit);
void showHelpScreen(int topic);
