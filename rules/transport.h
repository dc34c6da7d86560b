#pragma once
// Passenger chains, capacity, loading and unloading, the load and unload menu, automatic mounting,
// helicopter altitude levels, and crews that bail out of vehicles and re-man them.
#include <cstdint>

constexpr uint16_t kCrewOobIndex = 249;
constexpr uint16_t kCrossingBoatOobIndex = 246;
constexpr uint16_t kBargeOobIndex = 247;
constexpr int kChainMax = 20; // a chain of 20 passengers counts as full

// Results of loadPassenger.
enum LoadResult : int16_t {
    kLoadBad = -1,
    kLoadNoRoom = -2,
    kLoadCarried = -3,
    kLoadFleeing = -4,
    kLoadAirHere = -5,
};
// Results of unloadPassengers besides the last unit unloaded.
enum UnloadResult : int16_t {
    kUnloadNone = -1,
    kUnloadDeepWater = -2,
    kUnloadHelicopterHere = -3,
};

int16_t passengerKind(int16_t unit); // 0 foot, 1 crewed weapon, 2 vehicle
int16_t passengerLoad(int16_t unit);
int16_t totalPassengerLoad(int16_t carrier); // 9999 for a full chain
int16_t carrierCapacity(int16_t carrier);
int16_t topCarrier(int16_t unit);       // -1 beyond 15 links
int16_t outermostCarrier(int16_t unit); // at most 10 links
void setHelicopterAltitude(int16_t unit, int16_t takeOff);

int16_t loadPassenger(int16_t carrier, int16_t passenger);
int16_t unloadPassengers(int16_t carrier, int16_t spotAfter, int16_t blast, int16_t blastArg,
                         int16_t attacker);
// The "Load Unit" menu of the orders and deployment screens; the unit that is now the carrier.
int16_t loadUnloadMenu(int16_t unit);

void loadSideIntoTransports(int16_t side, int16_t excludeSupport, int16_t airOnly);
void loadAllFormations(int16_t side, int16_t excludeSupport);
void loadOneFormation(int16_t side, int16_t formation, int16_t excludeSupport);
int16_t findTransport(int16_t side, int16_t formation, int16_t x, int16_t y);

int16_t bailOutCrew(int16_t vehicle, int16_t forced, int16_t suppression);
int16_t remanVehicle(int16_t vehicle, int16_t crew, int16_t maxRange);
void remanVehiclesAtStart();
