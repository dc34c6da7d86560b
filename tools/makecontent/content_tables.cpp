// The prepared battles, maps and campaign of a fresh installation. Texts use the text pages'
// mark-up: "*" ends a line, "**" a paragraph.
#include "tools/makecontent/content.h"

namespace content {

namespace {
// Nations with order-of-battle files in the default data.
constexpr uint8_t kEgypt = 1, kSyria = 3, kIsrael = 4, kBritain = 7, kRussia = 11, kMarines = 13, kIraq = 17,
                  kNorthKorea = 19, kSouthKorea = 20, kMujahadeen = 22, kGreen = 42, kRed = 43;
// Missions.
constexpr uint8_t kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3;
} // namespace

// The table is a function-local static, so it is built on the first call and is ready whatever the
// order in which other globals start up. buildAll in main.cpp walks it from front to back and goes
// on after an entry that fails. Position therefore decides when a scenario is built, while the
// slot alone names its files: slot 6 gives scenarios/tqscn006.dat and tqscn006.txt, and two
// entries sharing a slot would claim the same files. The campaign nodes link to slots 0 to 3, so
// renumbering those means changing campaign() too.
const std::vector<ScenarioDef>& scenarios() {
    // Initialisers are positional, and index 0 of nation, mission and points is the side the
    // briefing calls Side 1. The last sentences of each briefing restate nations and missions by
    // hand, so they must change along with the numbers. The attacking side gets more points: slot
    // 0 gives the defender 2600 and the assaulting side 4200, while slots 3 and 9, where both
    // sides advance, give equal sums. Braces refuse a constant that does not fit its member, so
    // the one-byte year is 85; 1985 would not compile.
    static const std::vector<ScenarioDef> kScenarios = {
        {0,
         "Weser Line 1: Hold at Dawn",
         "Weser Uplands, Germany",
         "Germany",
         {kBritain, kRussia},
         8,
         85,
         {kDefend, kAssault},
         80,
         60,
         {2600, 4200},
         24,
         40,
         0,
         "WESER LINE 1: HOLD AT DAWN**"
         "August 1985. The Northern Army Group has been at war for three days. A Soviet tank regiment "
         "has broken through the covering force and is driving for the Weser crossings.**"
         "YOUR ORDERS*"
         "Your battle group of the British Army of the Rhine holds the wooded uplands in front of the "
         "river. Hold the victory hexes until nightfall. Dig in, site your anti-tank weapons in depth "
         "and keep a reserve for the counter-attack.**"
         "INTELLIGENCE*"
         "Expect a heavy artillery preparation followed by two motor rifle battalions supported by "
         "T-72 and T-80 tanks. Enemy helicopters have been seen over the front.**"
         "Side 1: Great Britain, defending. Side 2: Soviet Union, assaulting."},
        {1,
         "Weser Line 2: Fighting Withdrawal",
         "Hildesheimer Wald, Germany",
         "Lueneburger Heide",
         {kBritain, kRussia},
         8,
         85,
         {kDelay, kAdvance},
         100,
         60,
         {2400, 3600},
         22,
         35,
         0,
         "WESER LINE 2: FIGHTING WITHDRAWAL**"
         "The line on the Weser has given way. Soviet forward detachments are across the river and "
         "pushing east through the forest, and the corps needs time to form a new line behind you.**"
         "YOUR ORDERS*"
         "Delay the enemy advance. Trade ground for time, but make him pay for every kilometre: "
         "ambush, fall back, and ambush again. Keep your force intact; you will need it.**"
         "Side 1: Great Britain, delaying. Side 2: Soviet Union, advancing."},
        {2,
         "Weser Line 3: Counter-stroke",
         "Leine Valley, Germany",
         "Plains River",
         {kBritain, kRussia},
         9,
         85,
         {kAssault, kDefend},
         80,
         80,
         {4000, 2400},
         26,
         45,
         0,
         "WESER LINE 3: COUNTER-STROKE**"
         "The Soviet advance has outrun its supplies. Their leading regiment has gone over to the "
         "defence in the villages of the Leine valley to wait for the second echelon.**"
         "YOUR ORDERS*"
         "Strike now, before the enemy can dig in. Take the victory hexes and destroy the forces holding "
         "them. Use your artillery to blind his anti-tank guns and attack with tanks and infantry "
         "together.**"
         "Side 1: Great Britain, assaulting. Side 2: Soviet Union, defending."},
        {3,
         "Weser Line 4: The Crossroads",
         "Alfeld Crossroads, Germany",
         "Plains City",
         {kBritain, kRussia},
         9,
         85,
         {kAdvance, kAdvance},
         60,
         60,
         {3000, 3000},
         20,
         50,
         0,
         "WESER LINE 4: THE CROSSROADS**"
         "Both armies are regrouping and both want the same road junction. Whoever holds it will "
         "decide where the next battle is fought.**"
         "YOUR ORDERS*"
         "A meeting engagement. Advance, seize the crossroads and the high ground around it, and hold "
         "them against the enemy's own advance guard.**"
         "Side 1: Great Britain. Side 2: Soviet Union. Both sides advance."},
        {4,
         "Golan Heights, October 1973",
         "Golan Heights",
         "Golan",
         {kSyria, kIsrael},
         10,
         73,
         {kAssault, kDefend},
         60,
         50,
         {4200, 2200},
         22,
         60,
         0,
         "GOLAN HEIGHTS, OCTOBER 1973**"
         "Yom Kippur. At two in the afternoon the Syrian army attacks along the whole of the Purple "
         "Line with three infantry divisions and hundreds of tanks.**"
         "THE BATTLE*"
         "A thin line of Israeli tanks on the ramps above the anti-tank ditch must hold until the "
         "reserves arrive. The Syrians have the numbers and night-fighting equipment; the Israelis "
         "have the ground and the better gunnery.**"
         "Side 1: Syria, assaulting. Side 2: Israel, defending."},
        {5,
         "Into the Sinai, June 1967",
         "Sinai Desert",
         "Desert",
         {kIsrael, kEgypt},
         6,
         67,
         {kAdvance, kDelay},
         120,
         60,
         {3400, 2600},
         26,
         70,
         0,
         "INTO THE SINAI, JUNE 1967**"
         "The Six-Day War. Israeli armoured divisions have broken the Egyptian front at Rafah and Abu "
         "Ageila and are racing west for the passes.**"
         "THE BATTLE*"
         "An Egyptian rearguard with tanks and anti-tank guns tries to hold the road long enough for "
         "the army to escape. The Israeli brigade must break through quickly across open desert.**"
         "Side 1: Israel, advancing. Side 2: Egypt, delaying."},
        {6,
         "The Naktong Perimeter, 1950",
         "Naktong River, Korea",
         "Mountain River",
         {kNorthKorea, kSouthKorea},
         8,
         50,
         {kAssault, kDefend},
         50,
         40,
         {2600, 1600},
         20,
         30,
         1,
         "THE NAKTONG PERIMETER, 1950**"
         "August 1950. The North Korean People's Army has driven the defenders back to a last line "
         "behind the Naktong river. If the perimeter breaks, the war is lost.**"
         "THE BATTLE*"
         "North Korean infantry with T-34/85 tanks must force a crossing of the river. The South "
         "Korean defenders have few anti-tank weapons but hold the hills above the water.**"
         "Side 1: North Korea, assaulting across the river. Side 2: South Korea, defending."},
        {7,
         "Highway 8, February 1991",
         "Southern Iraq",
         "Gulf States",
         {kMarines, kIraq},
         2,
         91,
         {kAssault, kDefend},
         140,
         100,
         {5000, 3200},
         30,
         60,
         0,
         "HIGHWAY 8, FEBRUARY 1991**"
         "The ground war has begun. Marine task forces have breached the minefields and are driving "
         "north against dug-in Iraqi brigades.**"
         "THE BATTLE*"
         "A wide desert battle. The Marines have air support, night sights and long-range missiles; "
         "the Iraqis have prepared positions, mines and a counter-attack force of T-72 tanks.**"
         "Side 1: U.S. Marine Corps, assaulting. Side 2: Iraq, defending."},
        {8,
         "Panjshir Valley, 1984",
         "Panjshir Valley, Afghanistan",
         "Afghanistan",
         {kRussia, kMujahadeen},
         5,
         84,
         {kAdvance, kDelay},
         70,
         70,
         {3600, 1800},
         24,
         40,
         0,
         "PANJSHIR VALLEY, 1984**"
         "The seventh Panjshir offensive. A Soviet motor rifle column with air support pushes up the "
         "valley to destroy the resistance bases.**"
         "THE BATTLE*"
         "The Mujahadeen will not stand and fight: they ambush from the slopes with rifles, machine "
         "guns and RPGs, then melt away. The Soviet commander must clear the heights before the "
         "column can pass.**"
         "Side 1: Soviet Union, advancing. Side 2: Mujahadeen, delaying."},
        {9,
         "Winter Exercise: Red against Green",
         "Exercise Area North",
         "Northern Europe",
         {kRed, kGreen},
         1,
         88,
         {kAdvance, kAdvance},
         40,
         30,
         {2000, 2000},
         16,
         25,
         0,
         "WINTER EXERCISE: RED AGAINST GREEN**"
         "A small training battle between the two hypothetical armies, fought in deep winter on a "
         "small map. A good first battle.**"
         "THE BATTLE*"
         "A meeting engagement: both sides advance to take the victory hexes in the middle of the map. "
         "Red has Soviet-style equipment, Green western-style.**"
         "Side 1: Red. Side 2: Green. Both sides advance."},
    };
    // Callers share this one vector. It is const and lives until the program ends, so references
    // to its entries, such as those buildAll passes to buildScenario, stay valid for the whole
    // run.
    return kScenarios;
}

// Map slots are numbered apart from scenario slots, since they go into another file name: slot 2
// here is maps/tqmap02.dat and has nothing to do with scenario 2. As with the scenarios, the table
// is built on first use and walked in order, and a failed map does not stop the ones after it.
const std::vector<MapDef>& maps() {
    // The size in each title is typed by hand and nothing derives it from width and height, so
    // 40x30 in the text and the 40, 30 behind it must be edited together. The season is likewise
    // set per entry and not taken from the row name: the Desert row is paired with 0 and the
    // others with 1. Only the river crossing sets the last member, which asks for the wide river;
    // the Plains River row name alone does not set it.
    static const std::vector<MapDef> kMaps = {
        {0, "Farmland (small, 40x30)", "Plains", 1, 40, 30, 0},
        {1, "Market Town (medium, 60x50)", "Plains City", 1, 60, 50, 0},
        {2, "River Crossing (medium, 80x60)", "Plains River", 1, 80, 60, 1},
        {3, "Forest (large, 100x80)", "Forest", 1, 100, 80, 0},
        {4, "Desert (very large, 140x100)", "Desert", 0, 140, 100, 0},
        {5, "Mountains (largest, 160x200)", "Mountains", 1, 160, 200, 0},
    };
    // Entries stand in slot order and grow in area, from 1200 hexes in slot 0 to 32000 in slot 5,
    // so a build reaches its largest map last.
    return kMaps;
}

// There is a single campaign, returned as one definition and not as a list, and buildAll passes it
// to one buildCampaign call after the scenarios and maps. A second campaign would need both this
// signature and that call changed. The scenarios come first in that order, so the builds of the
// slots the nodes link to have already been attempted when the campaign is made.
const CampaignDef& campaign() {
    // In each node, next and results use the same index, from 0 for a decisive loss to 4 for a
    // decisive victory. From node 0 both losses lead to 1, a draw to 3 and both victories to 2;
    // nodes 1 and 2 lead on to 3. The value 1000 matches none of the four nodes and stands where
    // the texts end the campaign: a decisive loss in node 1, whose results[0] says so, and every
    // outcome of node 3. Each other link points to a higher number, so no path can loop.
    static const CampaignDef kCampaign = {
        0,
        "The Weser Line, 1985",
        kBritain,
        {2, 3, 5, 7},
        1000,
        3000,
        600,
        "THE WESER LINE, 1985**"
        "A campaign of three or four battles for a British battle group in the first weeks of a war "
        "in Germany. You buy your core force once; the survivors fight on from battle to battle.**"
        "How the first battle goes decides the next: a defeat on the Weser means a fighting withdrawal "
        "through the forest, a victory a counter-stroke into the Leine valley. Every road leads to the "
        "crossroads at Alfeld.",
        {
            {0,
             {1, 1, 3, 2, 2},
             "THE WESER LINE**"
             "You command a British battle group on the Weser. Three days ago the Soviet army crossed "
             "the border; the covering force has fought itself out and is falling back through your "
             "positions.**"
             "Buy your core force with care: what survives this battle is all you will have for the "
             "rest of the campaign.",
             {nullptr, nullptr, nullptr, nullptr, nullptr}},
            {1,
             {1000, 3, 3, 3, 3},
             "FIGHTING WITHDRAWAL**"
             "The line on the Weser could not be held. Fall back through the forest and buy time for "
             "the corps.",
             {"THE WITHDRAWAL FAILED**"
              "Your battle group has been overrun in the forest. The campaign is over.",
              nullptr, nullptr, nullptr, nullptr}},
            {2,
             {3, 3, 3, 3, 3},
             "COUNTER-STROKE**"
             "The enemy is stalled in front of your positions and his supply columns are strung out "
             "along the valley. Corps orders a counter-attack.",
             {nullptr, nullptr, nullptr, nullptr, nullptr}},
            {3,
             {1000, 1000, 1000, 1000, 1000},
             "THE CROSSROADS**"
             "Both armies are regrouping for the next round. The crossroads at Alfeld will decide "
             "where it is fought. This is the last battle of the campaign.",
             {nullptr, nullptr, nullptr, nullptr,
              "THE CROSSROADS ARE OURS**"
              "The Soviet advance guard has been thrown back and the corps can form its new line "
              "behind you. A fine end to a hard campaign."}},
        },
    };
    // Each node stands at the position equal to its scenarioSlot, so a next value reads the same
    // as a position or as a slot. Inserting or reordering nodes would break that match and needs
    // every next array checked. The player's nation is also tied to the scenarios: Britain is
    // nation[0] in all four linked slots, so a change of side there has to be made here as well.
    return kCampaign;
}

} // namespace content
