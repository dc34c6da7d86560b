#pragma once
// Running the builders (used by main and by the tests).
#include "tools/makedata/makedata.h"

#include <mutex>
#include <string>
#include <vector>

namespace makedata {

// The shared record of a run: files written and errors, safe to use from several builders at once.
class Output {
  public:
    void wrote(const std::string& rel, size_t bytes);
    void error(std::string_view message);
    std::vector<std::pair<std::string, size_t>> files() const; // sorted by path
    std::vector<std::string> errors() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, size_t>> files_;
    std::vector<std::string> errors_;
};

struct RunOptions {
    std::string gameDir;
    std::string dataDir;
    std::string fontDir;
    std::vector<std::string> only; // builder names; empty = all
    int threads = 0;               // 0 = one per processor
};

// Runs the chosen builders; true when every one succeeded and no error was recorded. Unknown
// names in `only` are errors.
bool runBuilders(const RunOptions& options, Output* output);

} // namespace makedata
