// Playing time of a WAV file from its RIFF header, for the silent back end.
#include "platform/media/media.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Chunks before "data" (format, lists, cues) are small; a header that needs more is refused.
constexpr size_t kHeaderWindow = 1 << 20;

// A sound played again (a battle plays thousands) takes its duration from here rather than reading
// its file once more; a file whose size or modification time differs is read again.
struct KeptDuration {
    off_t size;
    struct timespec mtime;
    uint32_t ms;
};
std::mutex gKeptMutex;
std::unordered_map<std::string, KeptDuration> gKept;

bool sameStamp(const KeptDuration& k, const struct stat& st) {
    return k.size == st.st_size && k.mtime.tv_sec == st.st_mtim.tv_sec && k.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

bool readFileDurationMs(const std::string& path, uint32_t* ms) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff end = in.tellg();
    if (end <= 0) return false;
    const uint64_t fileSize = static_cast<uint64_t>(end);
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(fileSize, kHeaderWindow)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return false;
    return mediaWavDurationMs(head.data(), head.size(), fileSize, ms);
}

} // namespace

bool mediaWavDurationMs(const uint8_t* data, size_t size, uint64_t fileSize, uint32_t* ms) {
    if (!data || size < 12 || fileSize < size) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    uint64_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* head = data + pos;
        const uint64_t chunkSize = le32(head + 4);
        const size_t body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + 16 > size) return false;
            const uint16_t channels = le16(data + body + 2);
            const uint32_t sampleRate = le32(data + body + 4);
            const uint32_t avgBytes = le32(data + body + 8);
            const uint16_t blockAlign = le16(data + body + 12);
            if (channels == 0 || sampleRate == 0) return false;
            byteRate = avgBytes ? avgBytes : static_cast<uint64_t>(blockAlign) * sampleRate;
            if (byteRate == 0) return false;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) return false; // the format must come first
            // Streams written without a final size, or cut short, last as long as the file has data.
            const uint64_t available = fileSize - std::min<uint64_t>(fileSize, body);
            const uint64_t bytes = std::min(chunkSize, available);
            const uint64_t total = bytes * 1000 / byteRate;
            *ms = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
            return true;
        }
        const uint64_t next = static_cast<uint64_t>(body) + chunkSize + (chunkSize & 1);
        if (next > size) return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

bool mediaWavFileDurationMs(const std::string& path, uint32_t* ms) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return readFileDurationMs(path, ms);
    std::lock_guard<std::mutex> lock(gKeptMutex);
    auto it = gKept.find(path);
    if (it != gKept.end() && sameStamp(it->second, st)) {
        *ms = it->second.ms;
        return true;
    }
    uint32_t got = 0;
    if (!readFileDurationMs(path, &got)) {
        if (it != gKept.end()) gKept.erase(it);
        return false;
    }
    // The stamp taken before the read: a file changed during it has a newer one and is read again.
    gKept[path] = KeptDuration{st.st_size, st.st_mtim, got};
    *ms = got;
    return true;
}
