/*
 * Loads the ninety nation names from the settings file and serves them to the picker by id.
 * ReadNationNames has to run first: it fills one table directly and the other through
 * SetNationRecord, and GetNationRecord and FillNationList read only the second. Ids index both
 * tables directly, which leaves slot 0 spare.
 */
#include "launcher/nations.h"
#include "platform/win/path.h"
#include "platform/win/profile.h"

NationTables::NationTables() : nationTable_(kNationCount + 1), nationPickTable_(kPickEntries) {}

void NationTables::ReadNationNames(const std::string& root) {
    std::string ini;
    // A refused path reads as a missing file: every name is "Unused".
    if (!winRootPath(root, "\\gelvorn\\rurod.ini", &ini)) ini.clear();
    const WinProfileView file(ini); // one read for the 99 names; no path reads as no file
    const WinProfileSection names = file.section("NationNames");
    for (int id = 1; id <= kNationCount; ++id) {
        std::string key = "obat" + std::to_string(id);
        std::string name = names.getString(key, "Unused");
        if (name.size() > kMaxNameChars) name.resize(kMaxNameChars);
        nationTable_[static_cast<size_t>(id)].name = name;
        SetNationRecord(id, true, name, id, 0);
    }
}

// The list position passed in is ignored; FillNationList assigns positions once it knows which
// records are in use.
int32_t NationTables::SetNationRecord(int32_t id, bool used, const std::string& name, int32_t secondId,
                                      int32_t /*listPosition*/) {
    if (id >= kPickEntries) return -321;
    if (id <= 0) return -123;
    NationDataStruct& r = nationPickTable_[static_cast<size_t>(id)];
    r.used = used;
    r.name = name;
    r.id = id;
    r.secondId = secondId;
    return id;
}

// On false rec is left untouched, and on success the list position is not copied.
bool NationTables::GetNationRecord(int32_t id, NationDataStruct* rec) const {
    if (id < 1 || id >= kPickEntries) return false;
    const NationDataStruct& r = nationPickTable_[static_cast<size_t>(id)];
    if (!r.used) return false;
    rec->id = r.id;
    rec->used = r.used;
    rec->name = r.name;
    rec->secondId = r.secondId;
    return true;
}

std::vector<NationListItem> NationTables::FillNationList() {
    std::vector<NationListItem> items;
    int32_t count = 0;
    for (int id = 1; id < kPickEntries; ++id) {
        NationDataStruct& r = nationPickTable_[static_cast<size_t>(id)];
        if (!r.used) continue;
        items.push_back({r.name, id});
        // The count moves only for used records, so it equals the item's index: with just ids 1
        // and 3 in use, id 3 gets position 1.
        r.listPosition = count++;
    }
    return items;
}
