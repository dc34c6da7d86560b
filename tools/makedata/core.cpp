/*
 * Runs the registered builders on several threads and gives them their file access. One Ctx is
 * shared by all of them: it reads sources from the data folder, writes results to the game folder
 * and reports to an Output, whose lists are guarded by a mutex. The builder list has no lock, so
 * registration must be finished before runBuilders starts.
 */
#include "tools/makedata/core.h"

#include "platform/win/files.h"
#include "platform/win/path.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace makedata {

std::vector<Builder>& builders() {
    // Being local, the list is constructed on first use, so builders can be added during static
    // initialisation in any order.
    static std::vector<Builder> list;
    return list;
}

void Output::wrote(const std::string& rel, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.emplace_back(rel, bytes);
}

void Output::error(std::string_view message) {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.emplace_back(message);
}

std::vector<std::pair<std::string, size_t>> Output::files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto list = files_;
    // Threads finish in varying order, so the copy is sorted to give a stable listing.
    std::sort(list.begin(), list.end());
    return list;
}

std::vector<std::string> Output::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

bool Ctx::writeFile(std::string_view rel, const std::vector<uint8_t>& bytes) const {
    std::string relText(rel);
    // Any ".." is refused, even within a name such as "a..b", before the disk is touched.
    if (rel.empty() || rel.front() == '/' || relText.find("..") != std::string::npos) {
        error("refused output path \"" + relText + "\"");
        return false;
    }
    std::string path = winJoinPath(gameDir_, relText);
    std::string folder = winPathFolder(path);
    if (!winCreateDirectories(folder)) {
        error("cannot create the folder " + folder);
        return false;
    }
    if (!winWriteFileAtomic(path,
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        error("cannot write " + path);
        return false;
    }
    // Recorded only once the write has succeeded. Output may be null here, but runBuilders needs a
    // real one.
    if (output_) output_->wrote(relText, bytes.size());
    return true;
}

bool Ctx::writeText(std::string_view rel, std::string_view text) const {
    return writeFile(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Ctx::readSource(std::string_view rel, std::string* text) const {
    std::string path = winJoinPath(dataDir_, std::string(rel));
    if (!winReadFile(path, text)) {
        error("missing source " + path);
        return false;
    }
    return true;
}

std::vector<std::string> Ctx::listSources(std::string_view relFolder) const {
    std::vector<std::string> names;
    // Gives bare names without relFolder, so a caller must join them again before readSource.
    for (const WinFindData& f : winFindFiles(winJoinPath(dataDir_, std::string(relFolder)), "*"))
        if (!f.directory) names.push_back(f.name);
    return names;
}

void Ctx::error(std::string_view message) const {
    if (output_) output_->error(message);
}

bool runBuilders(const RunOptions& options, Output* output) {
    std::vector<Builder> chosen;
    bool ok = true;
    if (options.only.empty()) {
        chosen = builders();
    } else {
        for (const std::string& name : options.only) {
            auto it = std::find_if(builders().begin(), builders().end(),
                                   [&](const Builder& b) { return name == b.name; });
            if (it == builders().end()) {
                // An unknown name makes the run fail, yet the other chosen builders still run.
                output->error("no builder named \"" + name + "\"");
                ok = false;
            } else {
                chosen.push_back(*it);
            }
        }
    }
    Ctx ctx(options.gameDir, options.dataDir, options.fontDir, output);
    std::atomic<size_t> next{0};
    std::atomic<bool> allOk{true};
    auto work = [&] {
        // The atomic counter hands each index to one thread. Builders may overlap, so none can
        // rely on another's output, and a failure does not stop the rest.
        for (size_t i = next++; i < chosen.size(); i = next++) {
            if (!chosen[i].fn(ctx)) {
                output->error(std::string("builder \"") + chosen[i].name + "\" failed");
                allOk = false;
            }
        }
    };
    int threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes 1 here. The inner max keeps the upper bound
    // valid when nothing was chosen; 8 threads for 3 builders become 3.
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(chosen.size())));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The threads use local variables by reference, so all must end before the result is read.
    for (std::thread& t : pool)
        t.join();
    // An error recorded by a builder that returned true still fails the run.
    return ok && allOk && output->errors().empty();
}

} // namespace makedata
