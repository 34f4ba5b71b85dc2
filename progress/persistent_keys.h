// Every key of the persistent key-value store that the game reads or writes.
// All hold 32-bit ints except kGameState, which holds the progress record as JSON text.
#pragma once

namespace bw::keys {

/// Progress record as JSON (string); written on first start and after every update.
inline constexpr const char* kGameState = "GameState";
/// Non-zero: the consent question was answered and is not shown again. Default 0.
inline constexpr const char* kTermsShown = "TermsShown";
/// Consent passed to the advertising service (non-zero = consent). Default 0.
inline constexpr const char* kUserConsent = "userConsent";
/// Non-zero: the one-time bonus screen was shown. Default 0.
inline constexpr const char* kBonus = "Bonus";
/// 1: the player agreed to rate the game; completion dialogs come directly. Default 0.
inline constexpr const char* kRateus = "Rateus";
/// 1-based current level of the older scene-based level flow. Default 0.
inline constexpr const char* kLevelNo = "LevelNo";
/// Number of levels open in the older level-selection template. Default 0.
inline constexpr const char* kUnLockedLevels = "UnLockedLevels";
/// Number of levels open in the level-selection scene. Default 0 (stored as 1 at once).
inline constexpr const char* kLevelno = "levelno";
/// Steering divisor source: vehicles use 270 / this value. Default 20.
inline constexpr const char* kSteer = "steer";
/// 1: vehicles drive all four wheels. Default 0.
inline constexpr const char* kFourWheelDrive = "fourwheeldrive";

inline constexpr int kSteerDefault = 20;

// Settings (the settings screen; progress/game_settings.h applies them).
/// Music volume, 0..100. Default 100.
inline constexpr const char* kMusicVolume = "musicVolume";
/// 1: the music is muted (its volume is kept). Default 0.
inline constexpr const char* kMusicMuted = "musicMuted";
/// Volume of every other sound (effects, engines, clicks), 0..100. Default 100.
inline constexpr const char* kEffectsVolume = "effectsVolume";
/// 1: the effects are muted. Default 0.
inline constexpr const char* kEffectsMuted = "effectsMuted";
/// Steering mode (string): "Steering" (on-screen wheel) or "Button" (left/right buttons).
/// Absent: the process default of Gameconstant::controls.
inline constexpr const char* kControls = "controls";
/// 1: the window fills the screen. Default 0.
inline constexpr const char* kFullScreen = "fullScreen";
/// Shadow quality (string): "off", "low" (1024² map) or "high" (2048²). Default "high".
/// Read by the renderer each drawn frame (platform/render/graphics.h, kShadowQualityKey).
inline constexpr const char* kShadowQuality = "shadowQuality";
inline constexpr int kVolumeDefault = 100;

// Choices the main menu remembers between runs.
/// Index of the engineer chosen last in the character carousel. Default 0.
inline constexpr const char* kLastEngineer = "lastEngineer";
/// Index of the vehicle chosen last in the vehicle carousel. Default 0.
inline constexpr const char* kLastVehicle = "lastVehicle";

}  // namespace bw::keys
