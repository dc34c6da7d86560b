/*
 * Writes trace lines to one file at a time: opening closes the previous file, and lines are
 * dropped while no file is open.
 */
#include "costcalc/trace.h"

namespace costcalc {

bool TraceFile::open(const std::string& path) {
    close();
    f_ = std::fopen(path.c_str(), "wb");
    return f_ != nullptr;
}

void TraceFile::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

void TraceFile::line(std::string_view text) {
    if (!f_) return;
    if (text.size() > kTraceLineMax) text = text.substr(0, kTraceLineMax);
    std::fwrite(text.data(), 1, text.size(), f_);
    std::fputc('\n', f_);
}

} // namespace costcalc
