/*
 * Two constexpr arrays turn small integer codes into display text: 256 unit class names that
 * readers index directly, and 22 weapon kind names that can be read through a range-checking
 * function. The position in an array is the code, so a name inserted or removed in the middle
 * shifts the meaning of every later number. An index from 0 to 255 fits the unit table, which has
 * no check of its own, so a signed or wider value needs one first. Names are not unique: "Mortar"
 * stands at 5, 200, 201, 202 and 255, so a text cannot be turned back into one number.
 */
#pragma once
// The names of the unit classes and of the weapon kinds, as the game and the order-of-battle editor
// show them. Header only: the editor's file library and the data builder (which writes the class
// names into the editor's settings file and the unit texts) link no game library.

inline constexpr const char* gUnitClassName[256] = {
    "Fortifications",          // 0
    "Infantry",                // 1
    "Inf-AT",                  // 2
    "Cavalry",                 // 3
    "Machinegun",              // 4
    "Mortar",                  // 5
    "Anti-Tank Gun",           // 6
    "Auto GL",                 // 7
    "Flak",                    // 8
    "Field Gun",               // 9
    "Off-Map Artillery",       // 10
    "Armoured Car",            // 11
    "Light Tank",              // 12
    "Medium Tank",             // 13
    "Heavy Tank",              // 14
    "CS-Tank",                 // 15
    "Area SAM",                // 16
    "Flame Tank",              // 17
    "Assault Gun",             // 18
    "SP ATGM",                 // 19
    "Engineer",                // 20
    "SP Artillery",            // 21
    "SP Flak",                 // 22
    "APC-wheeled",             // 23
    "Halftrack",               // 24
    "APC-tracked",             // 25
    "Utility Vehicle",         // 26
    "Medium Truck",            // 27
    "Heavy Truck",             // 28
    "Infantry SAM",            // 29
    "SP SAM",                  // 30
    "Off-map Rocket",          // 31
    "Scout Vehicle",           // 32
    "Amphib",                  // 33
    "Heavy Amphib",            // 34
    "Amphib Tank",             // 35
    "Mineclear Tank",          // 36
    "Engineer Tank",           // 37
    "SP Mortar",               // 38
    "SP Gun",                  // 39
    "Heavy Infantry",          // 40
    "Landing Barge",           // 41
    "Assault Boat",            // 42
    "LCS (Rocket)",            // 43
    "Fighter-Bomber",          // 44
    "Sniper",                  // 45
    "LCG",                     // 46
    "Glider",                  // 47
    "Barge-Carrier",           // 48
    "Motorcycle",              // 49
    "Light Aircraft",          // 50
    "Light Infantry",          // 51
    "Wheeled SP ATGM",         // 52
    "Helicopter",              // 53
    "Crew",                    // 54
    "HQ",                      // 55
    "Ammo Carrier",            // 56
    "FO Vehicle",              // 57
    "Scout",                   // 58
    "Main Battle Tank",        // 59
    "Paratroop Transport",     // 60
    "Transport Aircraft",      // 61
    "Level Bomber",            // 62
    "Forward Observer",        // 63
    "Medium Infantry",         // 64
    "LMG Section",             // 65
    "SMG Section",             // 66
    "Rifle Section",           // 67
    "Rifle Squad",             // 68
    "Mechanised Infantry",     // 69
    "Heavy Mech Infantry",     // 70
    "Medium Mech Infantry",    // 71
    "Light Mech Infantry",     // 72
    "Mech Support Squad",      // 73
    "Mech SMG Squad",          // 74
    "Irregulars",              // 75
    "Partisans",               // 76
    "Partisan Support",        // 77
    "Partisan Band",           // 78
    "Native Troops",           // 79
    "Partisan Scouts",         // 80
    "Mech Scouts",             // 81
    "Patrol",                  // 82
    "Commandos",               // 83
    "Commando Support",        // 84
    "Light Comandos",          // 85
    "Medium Commandos",        // 86
    "Heavy Commandos",         // 87
    "Commando Scouts",         // 88
    "Guards Infantry",         // 89
    "Guards Squad",            // 90
    "Light Guards Squad",      // 91
    "Medium Guards Squad",     // 92
    "Heavy Guards Squad",      // 93
    "Guards Scouts",           // 94
    "Guards Support Squad",    // 95
    "Paratroops",              // 96
    "Paratroop Support",       // 97
    "Para Light Infantry",     // 98
    "Para Medium Infantry",    // 99
    "Para SMG Squad",          // 100
    "Paratroop Scouts",        // 101
    "Obsolete Tank",           // 102
    "Medium Tank",             // 103
    "CS ZEV",                  // 104
    "Infantry Tank",           // 105
    "CS Infantry Tank",        // 106
    "Obsolete Heavy Tank",     // 107
    "Heavy Armoured Car",      // 108
    "Wagon",                   // 109
    "Marines",                 // 110
    "Rangers",                 // 111
    "Marine Light Infantry",   // 112
    "Marine Support Squad",    // 113
    "Ranger Support Squad",    // 114
    "Airmobile Section",       // 115
    "Airmobile Spt Section",   // 116
    "Legionnaires",            // 117
    "Legion SMG Squad",        // 118
    "Legion Support Wpns",     // 119
    "Heavy APC",               // 120
    "Light APC",               // 121
    "Light Support APC",       // 122
    "Airborne APC",            // 123
    "Airborne Support APC",    // 124
    "Gun APC",                 // 125
    "Gun APC",                 // 126
    "Gun APC",                 // 127
    "Light SPAA Vehicle",      // 128
    "Light SP ATGM",           // 129
    "SP Howitzer",             // 130
    "Cavalry Tank",            // 131
    "Light Cavalry Tank",      // 132
    "Light SP Mortar",         // 133
    "DD Tank",                 // 134
    "Main Battle Tank",        // 135
    "Improvised APC",          // 136
    "SP Rocket Launcher",      // 137
    "Heavy Transporter",       // 138
    "Self Propelled Gun",      // 139
    "Pioneers",                // 140
    "Para Engineers",          // 141
    "Para Inf-AT",             // 142
    "Para Sniper",             // 143
    "Para MG",                 // 144
    "Commando Engineers",      // 145
    "Commando Inf-AT",         // 146
    "Commando Sniper",         // 147
    "Motorised Inf Section",   // 148
    "Para MG Section",         // 149
    "Cavalry Scouts",          // 150
    "Rocket Launcher",         // 151
    "Heavy Mortar",            // 152
    "Light Mortar",            // 153
    "Howitzer",                // 154
    "Off-map Medium Arty",     // 155
    "Off-map Heavy Arty",      // 156
    "Light AT Gun",            // 157
    "Heavy AT Gun",            // 158
    "Captured Tank",           // 159
    "Reserve Infantry",        // 160
    "Reserve Support Squad",   // 161
    "Ski Troops",              // 162
    "Heavy Ski Troops",        // 163
    "Ski Sniper",              // 164
    "Ski Inf-AT",              // 165
    "Ski Pioneers",            // 166
    "Snow Vehicle",            // 167
    "Ski Scouts",              // 168
    "Ski SMG Squad",           // 169
    "Guards Engineers",        // 170
    "Marine Engineers",        // 171
    "Bicycle Squad",           // 172
    "Para Mortar Team",        // 173
    "Airmobile Engineer",      // 174
    "Airborne Light Tank",     // 175
    "Heavy MG",                // 176
    "Heavy MG Section",        // 177
    "Police",                  // 178
    "Hvy Bicycle Squad",       // 179
    "Artillery Prime Mover",   // 180
    "AA Truck",                // 181
    "Pack Animals",            // 182
    "Light Truck",             // 183
    "Airborne Field Howitzer", // 184
    "Airmobile Hvy Infantry",  // 185
    "Airmobile Rifle Squad",   // 186
    "Motorcycle(Light Inf)",   // 187
    "Motorcycle(Heavy Inf)",   // 188
    "Militia",                 // 189
    "Light Militia",           // 190
    "Heavy Militia",           // 191
    "Militia Support Squad",   // 192
    "MG Unit",                 // 193
    "MG Section",              // 194
    "Engineer Support Squad",  // 195
    "Pack Howitzer",           // 196
    "Rivercraft",              // 197
    "Torpedo Boat",            // 198
    "Patrol Boat",             // 199
    "Mortar",                  // 200
    "Mortar",                  // 201
    "Mortar",                  // 202
    "Attack Helicopter",       // 203
    "Light Helicopter",        // 204
    "Heavy Helicopter",        // 205
    "Inf ATGM",                // 206
    "Para ATGM",               // 207
    "Recoilless Rifle",        // 208
    "Para RCL",                // 209
    "Off-map Minelet MRL",     // 210
    "Off-map Minelet Arty",    // 211
    "Heavy Inf-ATGM",          // 212
    "Para Hy Inf_ATGM",        // 213
    "SEAD Aircraft",           // 214
    "Gunship Aircraft",        // 215
    "No Unit - ERROR!",        // 216
    "MRV APC",                 // 217
    "Mercenaries",             // 218
    "Light MRV APC",           // 219
    "Heavy MRV APC",           // 220
    "Lt Attack Helicopter",    // 221
    "COIN Armed Helo",         // 222
    "COIN Fighter",            // 223
    "COIN Infantry Squad",     // 224
    "COIN Lt Inf Squad",       // 225
    "COIN Hvy Inf Squad",      // 226
    "COIN Inf Support Sqd",    // 227
    "COIN Scout ",             // 228
    "Para FO",                 // 229
    "Guerrilla Inf Squad",     // 230
    "Guerrilla Lt Inf Squad",  // 231
    "Guerrilla Hvy Inf Squad", // 232
    "Guerrilla Inf Support",   // 233
    "Guerrilla Scout",         // 234
    "Guerrilla Sniper",        // 235
    "Guerrilla Rocket",        // 236
    "MRV IFV",                 // 237
    "MRV Light IFV",           // 238
    "MRV Heavy IFV",           // 239
    "Marine Heavy Infantry",   // 240
    "Marine Scout",            // 241
    "Marine Sniper",           // 242
    "Marine FO",               // 243
    "Marine Infantry AT",      // 244
    "Rocket APC",              // 245
    "Ranger Lt Inf Squad",     // 246
    "Ranger Hvy Inf Squad",    // 247
    "Ranger Scout",            // 248
    "Ranger Sniper",           // 249
    "Ranger Pioneer",          // 250
    "APC",                     // 251
    "Field Gun",               // 252
    "COIN Bomber",             // 253
    "Machinegun Team",         // 254
    "Mortar",                  // 255
};

// Weapon kinds 1..21 (the editor's weapon classes); entry 0 names every other value.
inline constexpr const char* kWeaponKindName[22] = {
    "Unknown Class",
    "Primary Inf Weapon (Rifles, SMGs etc)",
    "Secondary Inf Weapon (LMGs, LAWs etc)",
    "Team Weapon (MMGs, Mortars, etc)",
    "FLAK, AA capable MG/Autocannon",
    "Light Gun, autocannon, CMG, BMG",
    "Medium guns < c. 101mm",
    "Guns,Howitzers > c. 101mm",
    "Infantry Flame",
    "Vehicle flame",
    "Naval Artillery",
    "off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets",
    "Surface to Air Missile",
    "Anti Tank Guided Missile",
    "Aircraft Cluster Bomb, MLRS",
    "Cluster minelets, FASCAM etc",
    "Anti Radiation Missile",
    "Air to Surface Missile, LGB",
    "Napalm",
    "Auto Cannon",
    "Top Attack ATGM",
    "Multi-Charge ATGM",
};

// Returns a pointer to a string literal, so the text lives as long as the program, is not null and
// must not be freed or changed by the caller. The argument is a signed int, and a negative or
// oversized number is accepted and answered with the text of entry 0. An unknown kind can
// therefore be shown directly, but a caller that must tell it apart has to test the number, not
// the pointer.
inline const char* weaponKindName(int kind) {
    // The range is tested before the array is indexed, because a number outside it would read past
    // the table. Kind 1 gives the rifle entry and 21 gives "Multi-Charge ATGM", while -1, 0 and 22
    // all give "Unknown Class". The bound 21 is the last index of the 22 entries and is written by
    // hand: a new kind at the end needs the array extent and this bound raised together, or its
    // name would not be returned.
    return kind >= 1 && kind <= 21 ? kWeaponKindName[kind] : kWeaponKindName[0];
}
