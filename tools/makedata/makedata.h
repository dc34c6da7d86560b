#pragma once
// The data builder's core: a registry of builders and the context they write through.
//
// A builder is one function that writes a group of files (the fonts, the sounds, the terrain
// sets...). Each .cpp registers its builders at static-initialisation time:
//
//     static bool buildFonts(const Ctx& ctx) { ... ctx.writeFile("game data/fonts/font1.dat", bytes); ... }
//     MAKEDATA_BUILDER("fonts", buildFonts);
//
// main runs every builder (or those named on the command line), possibly several at once, so a
// builder keeps its state local and writes only through the context. Paths given to the context
// are relative to the installation folder, with slashes, in the one spelling this tool uses for
// every folder (see the k*Dir constants).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace makedata {

// Folder spellings: the game resolves paths without regard to case, but a folder must exist in one
// spelling only, so every builder uses these.
inline constexpr const char* kGameDataDir = "game data";
inline constexpr const char* kGraphicsDir = "game data/graphics";
inline constexpr const char* kFontsDir = "game data/fonts";
inline constexpr const char* kInterfaceDir = "game data/pictures/interface";
inline constexpr const char* kPicturesDir = "game data/pictures";
inline constexpr const char* kSoundsDir = "game data/sounds";
inline constexpr const char* kTextDir = "game data/text";
inline constexpr const char* kNamesDir = "game data/names";
inline constexpr const char* kRanksDir = "game data/ranks";
inline constexpr const char* kScenariosDir = "scenarios"; // beside "game data", not inside it

class Output; // the shared record of written files (main.cpp)

class Ctx {
  public:
    Ctx(std::string gameDir, std::string dataDir, std::string fontDir, Output* output)
        : gameDir_(std::move(gameDir)), dataDir_(std::move(dataDir)), fontDir_(std::move(fontDir)),
          output_(output) {}

    const std::string& gameDir() const { return gameDir_; } // the installation folder
    const std::string& dataDir() const { return dataDir_; } // the authored sources (data/)
    const std::string& fontDir() const { return fontDir_; } // the free TrueType fonts

    // Writes a file (relative to the installation folder), making its folders; the write goes
    // through a temporary file. Records the path, or an error. False on failure.
    bool writeFile(std::string_view rel, const std::vector<uint8_t>& bytes) const;
    bool writeText(std::string_view rel, std::string_view text) const;
    // Reads an authored source (relative to data/); false with an error recorded when missing.
    bool readSource(std::string_view rel, std::string* text) const;
    // Every file under a folder of data/ (relative names, sorted); empty when the folder is missing.
    std::vector<std::string> listSources(std::string_view relFolder) const;
    // Records a failure that does not stop the other builders; the run ends with exit code 1.
    void error(std::string_view message) const;

  private:
    std::string gameDir_;
    std::string dataDir_;
    std::string fontDir_;
    Output* output_;
};

using BuilderFn = bool (*)(const Ctx&);
struct Builder {
    const char* name;
    BuilderFn fn;
};

// Every registered builder, in registration order (order between files is unspecified).
std::vector<Builder>& builders();

struct BuilderRegistration {
    BuilderRegistration(const char* name, BuilderFn fn) { builders().push_back({name, fn}); }
};

#define MAKEDATA_CONCAT_(a, b) a##b
#define MAKEDATA_CONCAT(a, b) MAKEDATA_CONCAT_(a, b)
#define MAKEDATA_BUILDER(name, fn)                                                                           \
    static const ::makedata::BuilderRegistration MAKEDATA_CONCAT(makedataBuilder_, __LINE__)(name, fn)

} // namespace makedata
