#pragma once
// What the computer player uses of the front end above it: the formation purchase and the unit
// creation behind it. The front end fills the table at start-up (installFrontEndScreens); until
// then nothing is bought.
#include <cstdint>

struct AiHooks {
    int16_t (*chooseFormationUnitTypes)(int16_t formation, int16_t side);
    void (*purchaseFormation)(int16_t side, int16_t formation);
    void (*purchaseBattalionHq)(int16_t side);
    // Whether an order-of-battle formation of the side's nation is available at the battle date.
    bool (*formationAvailable)(int16_t formation, int16_t side);
    // The buy group the units created next are marked with (their deployment reads it).
    void (*setBuyGroupFlag)(uint8_t flag);
};

extern AiHooks gAiHooks;
void resetAiHooks();
