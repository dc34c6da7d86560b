#pragma once
// The trace file of a run: 8-bit text, each line ended by a line feed alone, at most 198 characters
// of text a line. A file that cannot be created loses the run's lines silently.
#include <cstdio>
#include <string>
#include <string_view>

namespace costcalc {

inline constexpr size_t kTraceLineMax = 198;
inline constexpr const char* kTraceFileName = "TQTDebug.txt";

class TraceFile {
  public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile() { close(); }

    bool open(const std::string& path); // created anew (emptied)
    void close();
    bool isOpen() const { return f_ != nullptr; }
    void line(std::string_view text);

  private:
    std::FILE* f_ = nullptr;
};

} // namespace costcalc
