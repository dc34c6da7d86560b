#pragma once
// Nation names for the nation picker, read from the order-of-battle editor's settings file so that
// the launcher shows the same names as the editor.
#include <cstdint>
#include <string>
#include <vector>

struct NationStruct {
    std::string name;
    std::string second; // stays empty
};

struct NationDataStruct {
    int32_t id = 0;
    bool used = false;
    std::string name;
    int32_t secondId = 0;
    int32_t listPosition = 0;
};

// One entry of the picker's list: caption and nation id, in the order they were added.
struct NationListItem {
    std::string caption;
    int32_t id = 0;
};

class NationTables {
  public:
    static constexpr int kNationCount = 90;  // obat1..obat90
    static constexpr int kPickEntries = 100; // ids 1..99
    static constexpr int kMaxNameChars = 2047;

    NationTables();
    // Fills both tables from root + "\gelvorn\rurod.ini"; missing file, section or key give "Unused".
    void ReadNationNames(const std::string& root);
    // For 1..99 sets used flag, name, id and second id and returns id; -321 for 100 and more,
    // -123 for 0 and less.
    int32_t SetNationRecord(int32_t id, bool used, const std::string& name, int32_t secondId,
                            int32_t listPosition);
    bool GetNationRecord(int32_t id, NationDataStruct* rec) const;
    // The items of the picker's list in rising id order; stores each record's list position.
    std::vector<NationListItem> FillNationList();

    const NationStruct& NationTable(int id) const { return nationTable_[static_cast<size_t>(id)]; }

  private:
    std::vector<NationStruct> nationTable_;         // 91 entries, 0 unused
    std::vector<NationDataStruct> nationPickTable_; // 100 entries, 0 unused
};
