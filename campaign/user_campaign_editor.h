#pragma once
// The campaign editor's working state and its answer to each choice, apart from the screen so that
// the choices can be driven directly.
#include <cstdint>

struct UserCampaignEditor {
    int16_t number = 0;     // campaign 0..1000
    int16_t page = 0;       // first node shown, 0..974 in steps of 25
    int16_t selection = -1; // -1, a node, or 1000
    int16_t linkNode = -1;  // the node being linked, -1 outside link mode
    int16_t listPage = 0;   // first scenario slot shown, 0..975
    bool leave = false;

    // The typed answer of a prompt; false when the player cancelled it. The screen asks with the
    // line editor; tests answer directly.
    bool (*askNumber)(const char* prompt, int32_t* value) = nullptr;
    bool (*askName)(const char* prompt, char* out, int maxLength) = nullptr;
    int16_t (*pickNation)(int16_t current) = nullptr;
    // Shows a one-line message for a second (the pop-up).
    void (*notify)(const char* message) = nullptr;

    // Zeroes and reads the record; a new campaign gets the default nation and node 0's points.
    void open(int16_t campaignNumber, uint8_t defaultNation);
    // One choice of the screen.
    void choose(int id);
    // Links scenario slot s to the node of link mode (the node file is written at once).
    void linkScenario(int16_t slot);
};

// "A Campaign With No Name" for an empty name.
const char* userCampaignDisplayName();
