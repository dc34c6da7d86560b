// The editor's readers of the records of a file from outside: pick lists, the record pages shown and
// committed again, the slot and weapon checks, totals, search, renumbering, the paste buffers and the
// CSV dump. Texts typed by the user come from the input. A committed page shows again as it was
// committed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/packed_image.h"
#include "oobeditor/lib/oob_buffers.h"
#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_ops.h"
#include "oobeditor/lib/oob_pages.h"
#include "oobeditor/lib/oob_vocab.h"

namespace {

template <typename Rec, typename Show, typename Save>
void commitTwice(const Rec& original, Show show, Save save) {
    Rec once = original;
    if (!save(show(original), once)) std::abort(); // shown texts are numbers
    Rec twice = once;
    if (!save(show(once), twice)) std::abort();
    if (!(show(twice) == show(once))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    // The header picks records, the typed text and which of the editor's readers runs (decoding a
    // whole file takes about a third of a millisecond, so each input drives one group); the rest is the file.
    const int unit = 1 + (data[0] | data[1] << 8) % 999;
    const int weapon = 1 + data[2] % 249;
    const int formation = 1 + (data[3] | data[4] << 8) % 999;
    const size_t textLen = data[5] % 24;
    const int formationType = data[6] % 12;
    const int group = data[7] & 7;
    const uint8_t* body = data + 8;
    size_t n = size - 8;
    const std::string typed(reinterpret_cast<const char*>(body), textLen < n ? textLen : n);
    body += typed.size();
    n -= typed.size();
    static std::vector<uint8_t> image(oobl::kFileSize);
    static auto f = std::make_unique<OobFile>();
    if (oobDecodeImage(fuzzWholeImage(body, n, image), static_cast<uint16_t>(1 + data[6] % 99), *f,
                       nullptr) != OobStatus::Ok)
        return 0;

    switch (group) {
    case 0: {
        // Kept from input to input, as the editor's dialog keeps its list.
        static std::array<PickList, PickBuyPage + 1> lists;
        for (int kind = PickUnit; kind <= PickBuyPage; ++kind)
            FillPickList(static_cast<PickKind>(kind), *f, formationType, &lists[static_cast<size_t>(kind)]);
        break;
    }
    case 1: {
        for (int code = -1; code < 3000; code += 37)
            (void)Totalise(*f, code);
        std::vector<std::string> history;
        for (OobPage page : {OobPage::Weapons, OobPage::Units, OobPage::Formations})
            (void)FindNext(*f, page, unit, typed, &history);
        break;
    }
    case 2: {
        static std::string csv; // kept: a fresh dump's room costs a page fault per 4 KB under ASan
        CsvUnitsText(*f, &csv);
        CsvWeaponsText(*f, &csv);
        break;
    }
    case 3: {
        static auto g = std::make_unique<OobFile>();
        *g = *f;
        (void)Renumber(*g, typed, std::to_string(data[0] % 100));
        (void)Reclassify(*g, typed, std::to_string(data[1]));
        ResetAllIcons(*g);
        oobEncodeAll(*g);
        break;
    }
    case 4: {
        static auto g = std::make_unique<OobFile>();
        *g = *f;
        // Made once: copying all records of a kind writes every slot that pasting them reads, so no
        // input sees what an earlier one left (a fresh set of buffers is a fifth of this group).
        static const auto buffers = [] {
            auto b = std::make_unique<PasteBuffers>();
            InitPasteBuffers(*b);
            return b;
        }();
        for (BufferKind kind : {BufferKind::Unit, BufferKind::Weapon, BufferKind::Formation}) {
            CopyAllToBuffer(*buffers, kind, *f);
            PasteAllFromBuffer(*buffers, kind, *g);
        }
        oobEncodeAll(*g);
        break;
    }
    default: {
        // The record pages shown and committed again, and the checks on them.
        commitTwice(f->units[unit], ShowUnitTexts,
                    [](const UnitPageTexts& t, OobUnit& u) { return SaveUnitTexts(t, u, nullptr); });
        commitTwice(f->weapons[weapon], ShowWeaponTexts,
                    [](const WeaponPageTexts& t, OobWeapon& w) { return SaveWeaponTexts(t, w, nullptr); });
        commitTwice(
            f->formations[formation], ShowFormationTexts,
            [](const FormationPageTexts& t, OobFormation& r) { return SaveFormationTexts(t, r, nullptr); });
        const UnitPageTexts ut = ShowUnitTexts(f->units[unit]);
        std::vector<OobMessage> messages;
        CheckUnitWeapons(*f, ut.classId, ut.weapon, &messages);
        CheckUnitWeapons(*f, typed, {typed, typed, typed, typed}, &messages);
        (void)FillXferBufferUnit(ut, f->units[unit], f->nation, nullptr);
        const FormationPageTexts ft = ShowFormationTexts(f->formations[formation]);
        for (int s = 1; s <= 10; ++s) {
            (void)CheckFormationSlot(*f, s, ft.slot[static_cast<size_t>(s - 1)], formationType);
            (void)CheckFormationSlot(*f, s, typed, formationType);
        }
        CheckFormationRules(*f, ft.formationType, ft.slot, &messages);
        (void)FormationTotal(*f, ft.slot[0], f->formations[formation]);
        (void)FormationTotal(*f, typed, f->formations[formation]);
    }
    }
    return 0;
}
