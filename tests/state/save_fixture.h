#pragma once
// A full battle state for the save and recorder suites: every unit, formation and leader in use,
// busy map layers, and links that the load checks and the after-load repairs leave as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "state/container.h"
#include "tests/support/state/state_fixtures.h"

namespace savefix {

void fillBattleState(uint32_t seed);
// The bytes of every chunk a list names (the recorder data chunks left out), in list order.
std::vector<uint8_t> chunkBytes(const int32_t* list);
// Zeroes every global a list names.
void clearChunks(const int32_t* list);
// The first chunk whose bytes differ between two snapshots of the same list ("" when none).
std::string firstDifference(const int32_t* list, const std::vector<uint8_t>& a,
                            const std::vector<uint8_t>& b);
// Every saved global, the recorder streams included.
std::vector<uint8_t> wholeState();

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A state test with a fresh game folder (for the shell's and the state's paths), the memory pool
// and the recorder available.
class SaveTest : public statefix::StateTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string& rel) const { return folder + "/" + rel; }
    std::string folder;
};

} // namespace savefix
