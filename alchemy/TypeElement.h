#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Little {

// Every element, in tier order; the enumerator names are also the stored form of an element.
// clang-format off
#define LITTLE_TYPE_ELEMENT_LIST(X) \
    X(Tier00_T01_Air) X(Tier00_T02_Earth) X(Tier00_T03_Fire) \
    X(Tier00_T04_Water) X(Tier01_T01_Dust) X(Tier01_T02_Energy) \
    X(Tier01_T03_Land) X(Tier01_T04_Lava) X(Tier01_T05_Mist) \
    X(Tier01_T06_Mud) X(Tier01_T07_Pressure) X(Tier01_T08_Puddle) \
    X(Tier01_T09_Smoke) X(Tier01_T10_Steam) X(Tier02_T01_Brick) \
    X(Tier02_T02_Continent) X(Tier02_T03_Earthquake) X(Tier02_T04_Eruption) \
    X(Tier02_T05_Geyser) X(Tier02_T06_Granite) X(Tier02_T07_Gunpowder) \
    X(Tier02_T08_Heat) X(Tier02_T09_Obsidian) X(Tier02_T10_Pond) \
    X(Tier02_T11_Stone) X(Tier02_T12_Volcano) X(Tier02_T13_Wind) \
    X(Tier03_T01_Chimney) X(Tier03_T02_Clay) X(Tier03_T03_Explosion) \
    X(Tier03_T04_Lake) X(Tier03_T05_Metal) X(Tier03_T06_Mountain) \
    X(Tier03_T07_Planet) X(Tier03_T08_Plasma) X(Tier03_T09_sand) \
    X(Tier03_T10_Tornado) X(Tier03_T11_Wall) X(Tier03_T12_Warmth) \
    X(Tier04_T01_Atmosphere) X(Tier04_T02_AtomicBomb) X(Tier04_T03_Avalanche) \
    X(Tier04_T04_Beach) X(Tier04_T05_Blade) X(Tier04_T06_Boiler) \
    X(Tier04_T07_Bullet) X(Tier04_T08_Dam) X(Tier04_T09_Desert) \
    X(Tier04_T10_Dune) X(Tier04_T11_Firewall) X(Tier04_T12_Glass) \
    X(Tier04_T13_Gold) X(Tier04_T14_Grenade) X(Tier04_T15_House) \
    X(Tier04_T16_Mercury) X(Tier04_T17_Moon) X(Tier04_T18_MountainRange) \
    X(Tier04_T19_Plow) X(Tier04_T20_River) X(Tier04_T21_Rust) \
    X(Tier04_T22_Sandstone) X(Tier04_T23_Sandstorm) X(Tier04_T24_Sea) \
    X(Tier04_T25_SolarSystem) X(Tier04_T26_Sun) X(Tier04_T27_Venus) \
    X(Tier04_T28_Waterfall) X(Tier04_T29_Wave) X(Tier05_T01_Aquarium) \
    X(Tier05_T02_Aurora) X(Tier05_T03_Bank) X(Tier05_T04_BlackHole) \
    X(Tier05_T05_Blender) X(Tier05_T06_Bridge) X(Tier05_T07_Cloud) \
    X(Tier05_T08_Current) X(Tier05_T09_Eclipse) X(Tier05_T10_Factory) \
    X(Tier05_T11_Field) X(Tier05_T12_Firework) X(Tier05_T13_Flood) \
    X(Tier05_T14_Galaxy) X(Tier05_T15_Glasses) X(Tier05_T16_Gun) \
    X(Tier05_T17_Hourglass) X(Tier05_T18_Hurricane) X(Tier05_T19_Island) \
    X(Tier05_T20_Katana) X(Tier05_T21_Mars) X(Tier05_T22_Meteroid) \
    X(Tier05_T23_Mirror) X(Tier05_T24_Oasis) X(Tier05_T25_Ocean) \
    X(Tier05_T26_PrimodialSoup) X(Tier05_T27_Piramid) X(Tier05_T28_Rainbow) \
    X(Tier05_T29_Rocket) X(Tier05_T30_Safe) X(Tier05_T31_Salt) \
    X(Tier05_T32_Scissor) X(Tier05_T33_Sky) X(Tier05_T34_SolarCell) \
    X(Tier05_T35_Sound) X(Tier05_T36_SpaceStation) X(Tier05_T37_Supernova) \
    X(Tier05_T38_SwimmingPool) X(Tier05_T39_Sword) X(Tier05_T40_Telescope) \
    X(Tier05_T41_Tide) X(Tier05_T42_Tsunami) X(Tier05_T43_Village) \
    X(Tier05_T44_Windmill) X(None)
// clang-format on

enum class TypeElement : std::int32_t {
#define LITTLE_TYPE_ELEMENT_ENUMERATOR(name) name,
    LITTLE_TYPE_ELEMENT_LIST(LITTLE_TYPE_ELEMENT_ENUMERATOR)
#undef LITTLE_TYPE_ELEMENT_ENUMERATOR
};

// Elements 0 to 111; None (112) is the non-element.
inline constexpr int kElementCount = 112;

// The enumerator name ("Tier00_T01_Air"); "None" for None, "" for a value outside the enum.
std::string_view TypeElementName(TypeElement type);

// The element of an enumerator name, or nothing for an unknown name.
std::optional<TypeElement> TypeElementFromName(std::string_view name);

// True for values 0 to 111.
bool IsElement(TypeElement type);

// Stored as the enumerator name; reading an unknown name throws nlohmann's type_error.
void to_json(nlohmann::ordered_json& j, const TypeElement& type);
void from_json(const nlohmann::ordered_json& j, TypeElement& type);

}  // namespace Little
