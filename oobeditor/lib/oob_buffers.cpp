/*
 * Keeps copied records in numbered slots so that they can be put into another file. The public
 * functions pick the vector for a record kind and hand over to templates shared by the three
 * kinds. Single slots travel through a transfer record, while the "all" functions move records
 * straight between an OobFile and the buffer. Slot numbers double as vector indexes, which is why
 * the loops start at 1.
 */
#include "oobeditor/lib/oob_buffers.h"

#include <cstdio>

#include "oobeditor/lib/oob_vocab.h"

namespace {

bool validSlot(int slot) {
    return slot >= 1 && slot <= kPasteSlots;
}

// Builds one list line from number, padded name and source nation. Slot 7 holding "Rifle" from
// nation 5 starts with "007: Rifle" and shows the nation as "[05]".
template <class R> std::string slotLine(int n, const PasteSlot<R>& s) {
    char head[16];
    std::snprintf(head, sizeof head, "%.3d: ", n);
    std::string line = head;
    if (!s.used) {
        std::string name = "*Unused*";
        name.resize(16, ' ');
        return line + name + " [..] " + " " + "...";
    }
    std::string name = s.record.name;
    if (name.size() <= 14) name.resize(16, ' ');
    std::string nation = s.sourceNation >= 0 && s.sourceNation < 10 ? "0" + std::to_string(s.sourceNation)
                                                                    : std::to_string(s.sourceNation);
    return line + name + " [" + nation + "] " + " " + NationName(s.sourceNation);
}

template <class R> std::vector<std::string> lines(const std::vector<PasteSlot<R>>& v) {
    std::vector<std::string> out;
    for (int i = 1; i <= kPasteSlots; ++i)
        out.push_back(slotLine(i, v[i]));
    return out;
}

// A slot number outside 1..999 is dropped without a sign to the caller. The slot counts as used
// even if the record has no name, unlike in copyAll.
template <class R, class X> void store(std::vector<PasteSlot<R>>& v, int slot, const X& x) {
    if (!validSlot(slot)) return;
    v[slot].record = x.record;
    v[slot].sourceNation = x.sourceNation;
    v[slot].used = true;
}

template <class R, class X> bool load(const std::vector<PasteSlot<R>>& v, int slot, X& x) {
    // The range test comes first because it guards the index.
    if (!validSlot(slot) || !v[slot].used) return false;
    x.record = v[slot].record;
    return true;
}

template <class R, size_t N>
void copyAll(std::vector<PasteSlot<R>>& v, const std::array<R, N>& records, int nation) {
    // N is the size of the file's array, so N - 1 is the last slot written. Unnamed records are
    // copied too, but their slot is marked unused.
    for (size_t i = 1; i < N; ++i) {
        v[i].record = records[i];
        v[i].used = !records[i].name.empty();
        v[i].sourceNation = nation;
    }
}

template <class R, size_t N> void pasteAll(const std::vector<PasteSlot<R>>& v, std::array<R, N>& records) {
    // The used flag plays no part: a slot that was never filled holds a default record, and that
    // replaces the file's record.
    for (size_t i = 1; i < N; ++i)
        records[i] = v[i].record;
}

} // namespace

PasteBuffers& oobPasteBuffers() {
    // Built on the first call and then shared, so what one caller stores the next one finds.
    static PasteBuffers buffers;
    return buffers;
}

void InitPasteBuffers(PasteBuffers& b) {
    // Replaces the vectors themselves, so references to slots taken earlier no longer hold.
    b = PasteBuffers{};
}

std::string BufferCaption(BufferKind kind, BufferMode mode) {
    std::string s = "Select ";
    s += kind == BufferKind::Weapon ? "weapon buffer "
         : kind == BufferKind::Unit ? "unit buffer"
                                    : "formation buffer ";
    s += mode == BufferMode::Paste ? " to PASTE from" : " to COPY to";
    return s;
}

std::vector<std::string> SlotListLines(const PasteBuffers& b, BufferKind kind) {
    switch (kind) {
    case BufferKind::Weapon:
        return lines(b.wpn);
    case BufferKind::Unit:
        return lines(b.unit);
    case BufferKind::Formation:
        return lines(b.formation);
    }
    // Reached only when kind holds a value outside the enumeration.
    return {};
}

void StoreUnitSlot(PasteBuffers& b, int slot, const XferUnit& x) {
    store(b.unit, slot, x);
}
void StoreWeaponSlot(PasteBuffers& b, int slot, const XferWeapon& x) {
    store(b.wpn, slot, x);
}
void StoreFormationSlot(PasteBuffers& b, int slot, const XferFormation& x) {
    store(b.formation, slot, x);
}
bool LoadUnitSlot(const PasteBuffers& b, int slot, XferUnit& x) {
    return load(b.unit, slot, x);
}
bool LoadWeaponSlot(const PasteBuffers& b, int slot, XferWeapon& x) {
    return load(b.wpn, slot, x);
}
bool LoadFormationSlot(const PasteBuffers& b, int slot, XferFormation& x) {
    return load(b.formation, slot, x);
}

void CopyAllToBuffer(PasteBuffers& b, BufferKind kind, const OobFile& f) {
    switch (kind) {
    case BufferKind::Weapon:
        copyAll(b.wpn, f.weapons, f.nation);
        break;
    case BufferKind::Unit:
        copyAll(b.unit, f.units, f.nation);
        break;
    case BufferKind::Formation:
        copyAll(b.formation, f.formations, f.nation);
        break;
    }
}

void PasteAllFromBuffer(const PasteBuffers& b, BufferKind kind, OobFile& f) {
    switch (kind) {
    case BufferKind::Weapon:
        pasteAll(b.wpn, f.weapons);
        break;
    case BufferKind::Unit:
        pasteAll(b.unit, f.units);
        break;
    case BufferKind::Formation:
        pasteAll(b.formation, f.formations);
        break;
    }
}
