// E-mail security ledger and load check: any ledger file and any counters block give a result code
// and never a crash; a ledger that was written is whole again and keeps the record just written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/pbem.h"
#include "state/state.h"

namespace {
std::string sLedger; // the ledger file, kept in memory

bool init() {
    initMemoryPool(20000000);
    resetGameState();
    setGameFolder(fuzzScratchFolder().c_str());
    installPbemSecurity();
    usePbemLedgerImage(&sLedger);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 3) return 0;
    const int slot = data[0] | (data[1] & 1) << 8; // 0..511: slots past 249 too
    const uint8_t phase = data[2];
    const uint8_t* body = data + 3;
    const size_t n = size - 3;

    // The ledger: the input itself.
    sLedger.assign(reinterpret_cast<const char*>(body), n);
    const bool inRange = slot < kPbemSlots;
    if (readLedgerRecord(slot) != inRange) std::abort();
    if (inRange) {
        if (!ledgerRecordMarked(gLedgerRecord, slot)) std::abort();
        const int32_t loads[2] = {7, 8}, quits[2] = {9, 10}, fails[2] = {11, 12};
        setLedgerCounters(&gLedgerRecord, loads, quits, fails);
        if (!writeLedgerRecord(slot)) std::abort();
        if (sLedger.size() != static_cast<size_t>(kLedgerFileBytes)) std::abort();
        if (!readLedgerRecord(slot) || ledgerLoads(gLedgerRecord, 1) != 8 ||
            ledgerFails(gLedgerRecord, 0) != 11)
            std::abort();
    }

    // The check on a block taken from the input (without order-of-battle files it ends early).
    sLedger.assign(reinterpret_cast<const char*>(body), n);
    std::memset(&gPbemBlock, 0, sizeof gPbemBlock);
    std::memcpy(&gPbemBlock, body, n < sizeof gPbemBlock ? n : sizeof gPbemBlock);
    std::memset(&gEmail, 0, sizeof gEmail);
    gEmail.password1[0] = '*';
    gScenario.battlePhase = phase;
    gScenario.nation[0] = static_cast<uint8_t>(slot);
    gPBEMMode = phase == 200 ? 333 : 0;
    const int result = checkPbemSecurity(slot);
    if (!pbemResultMessage(result) && result != kPbemPassed && result != kPbemBasicMode) std::abort();
    return 0;
}
