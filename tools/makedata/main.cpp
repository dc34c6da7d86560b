// makedata: builds the default "game data" tree of the installation folder.
//
//   makedata --out <game folder> --data <data/ folder> [--fonts <ttf folder>] [--list <file>]
//            [--sheets <folder> [--only-sheets]] [--threads n] [--quiet] [builder ...]
//   makedata --icon-palette <file>
//
// With builder names only those run. --list writes the paths written, one a line. --sheets draws
// the palette swatches and the font sheets as PNG pictures. --icon-palette writes the order-of-battle
// editor's copy of the game palette (oobeditor/pictures/oob_game_palette.h) and does nothing else.
#include "tools/makedata/core.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/sheets.h"

#include "platform/win/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Goes to stderr, which leaves stdout to the results, such as the names printed by --builders.
void usage() {
    std::fprintf(stderr, "usage: makedata --out <game folder> --data <data folder> [--fonts <folder>] "
                         "[--list <file>] [--sheets <folder> [--only-sheets]] [--threads n] [--quiet] "
                         "[--builders] [builder ...]\n"
                         "       makedata --icon-palette <file>\n");
}

} // namespace

// Parses the arguments, runs the builders, draws the sheets, then reports from the shared output
// record. Exit code 2 means a bad command line, 1 a failed step, 0 success. A failed builder or
// sheet run only clears ok, so the list, the errors and the totals still come out.
int main(int argc, char** argv) {
    makedata::RunOptions options;
    options.fontDir = TQZ_FONT_DIR_DEFAULT;
    std::string list, sheets;
    bool quiet = false, onlySheets = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop doesn't
        // read it again as an option or a builder name. False when the option is the last word.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        if (a == "--out") {
            // The comma operator prints the usage text first, then yields 2 as the exit code.
            if (!value(&options.gameDir)) return usage(), 2;
        } else if (a == "--data") {
            if (!value(&options.dataDir)) return usage(), 2;
        } else if (a == "--fonts") {
            if (!value(&options.fontDir)) return usage(), 2;
        } else if (a == "--list") {
            if (!value(&list)) return usage(), 2;
        } else if (a == "--sheets") {
            if (!value(&sheets)) return usage(), 2;
        } else if (a == "--threads") {
            std::string n;
            if (!value(&n)) return usage(), 2;
            options.threads = std::atoi(n.c_str());
        } else if (a == "--only-sheets") {
            onlySheets = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--icon-palette") {
            std::string file;
            if (!value(&file)) return usage(), 2;
            // Acts as soon as the option is reached and returns from inside the loop, so neither
            // --out nor --data is needed.
            if (!winWriteFileAtomic(file, makedata::pal::iconPaletteSource())) {
                std::fprintf(stderr, "makedata: cannot write %s\n", file.c_str());
                return 1;
            }
            return 0;
        } else if (a == "--builders") {
            for (const makedata::Builder& b : makedata::builders())
                std::printf("%s\n", b.name);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else {
            options.only.push_back(a);
        }
    }
    // Checked only after the loop because options may come in any order. Both folders are required
    // even with --only-sheets.
    if (options.gameDir.empty() || options.dataDir.empty()) {
        usage();
        return 2;
    }

    makedata::Output output;
    bool ok = true;
    if (!onlySheets) ok = makedata::runBuilders(options, &output);
    // Comes after the builders because the sheets are given the same game folder that they write
    // into.
    if (!sheets.empty()) {
        std::string error;
        if (!makedata::writeSheets(options.gameDir, options.fontDir, sheets, &error)) {
            output.error("sheets: " + error);
            ok = false;
        } else if (!quiet) {
            std::printf("sheets in %s\n", sheets.c_str());
        }
    }

    size_t total = 0;
    std::string listText;
    for (const auto& [path, bytes] : output.files()) {
        if (!quiet) std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes);
        listText += path + "\n";
        total += bytes;
    }
    // With --only-sheets no builder has run, so an earlier list is left alone instead of being
    // replaced by an empty one. This must stay ahead of the error loop below, or its own failure
    // would not be printed.
    if (!list.empty() && !onlySheets && !winWriteFileAtomic(list, listText)) {
        output.error("cannot write the list " + list);
        ok = false;
    }
    for (const std::string& e : output.errors())
        std::fprintf(stderr, "makedata: %s\n", e.c_str());
    // The totals line is printed even with --quiet, which silences only the lines for single files
    // and sheets.
    if (!onlySheets)
        std::printf("makedata: %zu files, %zu bytes%s\n", output.files().size(), total,
                    ok ? "" : ", with errors");
    return ok ? 0 : 1;
}
