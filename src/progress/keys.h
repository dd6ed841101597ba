// Every key the game keeps in the preference store, with its type and meaning, in one place.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The names are literal and case-sensitive, odd capitals included ("Staglevel" but
// "RabbitLevel", "vellevel" but "velLevelCompleted"): they are what installed games hold.
// A key holds an int or a string and is only ever read with that type. A missing int reads
// 0 and a missing string "" unless a default is noted.
namespace keys {

// --- Economy ---------------------------------------------------------------------------
// int: the cash balance shown in the menus and spent in the gun shop. The main menu writes
// kDefaultBalance when the key is missing (the first run); the daily box reads it with default 1.
inline constexpr std::string_view kEarnings = "Earnings";
inline constexpr int kDefaultBalance = 10000;
// The balance that a hunt's cash mirror (Coins) writes when it finds "Earnings" at 0.
inline constexpr int kHuntStartBalance = 600;
// int: running total of spin-wheel prizes. Separate from the balance; nothing reads it.
inline constexpr std::string_view kCoins = "Coins";
// int: running total of the wheel screen's free-cash reward. Nothing reads it.
inline constexpr std::string_view kCash = "cash";

// --- Rifles ----------------------------------------------------------------------------
// string "Gun1" … "Gun7": unlock flag of rifle N, kUnlocked or kLocked. Missing ("") and
// any other text count as locked. The main menu writes all seven when "Gun1" is missing.
inline constexpr int kRifleFlagCount = 7;
inline constexpr std::string_view kUnlocked = "true";
inline constexpr std::string_view kLocked = "false";
// The flag key of rifle n: "Gun" followed by n in decimal.
inline std::string RifleFlagKey(int n) { return "Gun" + std::to_string(n); }
// int: rifle chosen for the hunt; 1 … 8 picks rifle N of the hunt's holder, anything else
// leaves the holder as the scene set it. The gun menu also writes its 0-based page here.
inline constexpr std::string_view kPlayerGuns = "PlayerGuns";
// int: index of the rifle model a gun-selection screen shows. Never written, so always 0.
inline constexpr std::string_view kShownGun = "cGun";
// int: read by the shooting kit's bullet when fired; distinct from the rifle flags.
// Never written, so always 0.
inline constexpr std::string_view kBulletGun = "Gun";

// --- Quarry, level and screen ------------------------------------------------------------
// int: the chosen quarry, a Quarry code (0 stag when missing). 4 and 5 show no quarry.
inline constexpr std::string_view kSelectedAnimal = "SelectedAnimal";
enum Quarry : int { kStag = 0, kRabbit = 1, kWolf = 2, kBoar = 3 };

// int level keys: 0-based index (0 … 7) of the level last started for the quarry, or
// kNoLevel when the hunting scene is to set up none of it. Missing reads 0, level 1.
inline constexpr std::string_view kStagLevel = "Staglevel";
inline constexpr std::string_view kRabbitLevel = "RabbitLevel";
inline constexpr std::string_view kWolfLevel = "vellevel";
inline constexpr std::string_view kBoarLevel = "Boarlevel";
inline constexpr int kNoLevel = -1;
inline constexpr int kLevelCount = 8;

// int completed-levels keys: how many of the quarry's levels are cleared in order
// (0 on a fresh install, at most kLevelCount).
inline constexpr std::string_view kStagLevelCompleted = "StagLevelCompleted";
inline constexpr std::string_view kRabbitLevelCompleted = "RabbitLevelCompleted";
inline constexpr std::string_view kWolfLevelCompleted = "velLevelCompleted";
inline constexpr std::string_view kBoarLevelCompleted = "BoarLevelCompleted";

// The two keys of a quarry that has levels.
struct QuarryKeys {
  std::string_view level;
  std::string_view completed;
};
// Codes 0 … 3 have keys; every other code has none.
constexpr std::optional<QuarryKeys> QuarryKeysFor(int code) {
  switch (code) {
    case kStag: return QuarryKeys{kStagLevel, kStagLevelCompleted};
    case kRabbit: return QuarryKeys{kRabbitLevel, kRabbitLevelCompleted};
    case kWolf: return QuarryKeys{kWolfLevel, kWolfLevelCompleted};
    case kBoar: return QuarryKeys{kBoarLevel, kBoarLevelCompleted};
    default: return std::nullopt;
  }
}

// int: which face the main menu opens with: 1 level selection, 0 the ordinary menu;
// other values change nothing.
inline constexpr std::string_view kLevelCanvas = "LevelCanvas";

// --- Sound -----------------------------------------------------------------------------
// int: sound effects, on only when it holds 1 (missing: off).
inline constexpr std::string_view kFx = "FX";
// int: background music: 1 keep playing, 2 stop, anything else leaves it alone. Never written.
inline constexpr std::string_view kMusic = "Music";
// int 0 … 100: the volumes of the sound effects and of the music, in percent, for the
// settings screen to write; missing reads 100 (full). Values outside are taken as the
// nearest end. Neither switches anything on or off: "FX" and "Music" keep doing that.
inline constexpr std::string_view kEffectsVolume = "dinoscope.effectsVolume";
inline constexpr std::string_view kMusicVolume = "dinoscope.musicVolume";
inline constexpr int kFullVolume = 100;

// --- Reward clocks -----------------------------------------------------------------------
// int: 1 a free spin is ready, 0 it was used and the 12-hour wait runs. The wheel writes 1 over
// any other value.
inline constexpr std::string_view kSpin = "spin";
// string: local date and time of the last free spin, in the device culture's default text.
inline constexpr std::string_view kSpinTime = "spinTime";
// int: the wheel's first-run marker, -1 once the wheel screen has started.
inline constexpr std::string_view kRoze = "roze";
// string: when the reward box was last opened, decimal 100-ns ticks of local time since
// 0001-01-01. Missing or not a number counts as 0: the box is ready.
inline constexpr std::string_view kLastOpenBox = "LastOpenBox";

// --- Desktop controls (our own keys: the phone game never writes them) ----------------------
// int: the mouse's look speed in percent of the standard speed, 10 … 500 (missing: 100).
inline constexpr std::string_view kLookSensitivity = "dinoscope.lookSensitivity";
inline constexpr int kDefaultLookSensitivity = 100;
inline constexpr int kMinLookSensitivity = 10;
inline constexpr int kMaxLookSensitivity = 500;
// int: 1 puts the fire and zoom buttons on the left of the screen; anything else on the right.
inline constexpr std::string_view kLeftHanded = "dinoscope.leftHanded";
// int: 1 turns the look upside down (mouse and pad: pushing up looks down); anything else not.
inline constexpr std::string_view kInvertY = "dinoscope.invertY";
// int: the hunt's field of view without the scope (the hip view), degrees, 50 … 90 (missing: 60).
inline constexpr std::string_view kFieldOfView = "dinoscope.fieldOfView";
inline constexpr int kDefaultFieldOfView = 60;
inline constexpr int kMinFieldOfView = 50;
inline constexpr int kMaxFieldOfView = 90;
// int: 1 opens the window full-screen (on the desktop's own mode); anything else windowed.
inline constexpr std::string_view kFullscreen = "dinoscope.fullscreen";
// int: 0 lets frames go out unsynchronised with the screen; anything else (or missing) waits.
inline constexpr std::string_view kVsync = "dinoscope.vsync";
// string: the key of a hunt action, by its name ("Mouse0", "R"; rt::KeyName), one key per
// action: "dinoscope.key." + the action's name ("fire", "scope", "reload"). Missing, not a
// key's name or Esc: the action's standard key (hunt/controls/key_bindings.h).
inline constexpr std::string_view kKeyBindingPrefix = "dinoscope.key.";

// --- Other -----------------------------------------------------------------------------
// int: set to 1 each time the fire control is pressed. Nothing reads it.
inline constexpr std::string_view kShoot = "Shoot";
// Carried by PPKeys but never read or written.
inline constexpr std::string_view kGunsLock = "kjfaehfea";
inline constexpr std::string_view kCurrentGun = "asdbasd";

}  // namespace keys
