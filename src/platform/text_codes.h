// Names for the values the program passes to the console and tests keys
// against: the 16 text colours and the key codes of ReadKeyChar.
#pragma once

#include <cstdint>

// Text colours.  A foreground of 16 or more blinks (kBlinkingWhite).
inline constexpr uint16_t kBlack = 0;
inline constexpr uint16_t kBlue = 1;
inline constexpr uint16_t kCyan = 3;
inline constexpr uint16_t kRed = 4;
inline constexpr uint16_t kLightGrey = 7;
inline constexpr uint16_t kLightCyan = 11;
inline constexpr uint16_t kYellow = 14;
inline constexpr uint16_t kWhite = 15;
inline constexpr uint16_t kBlinkingWhite = 31;

// Ordinary keys, as KeyChar.
inline constexpr uint8_t kKeyBackspace = 8;
inline constexpr uint8_t kKeyTab = 9;
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyEsc = 27;

// Extended keys, as KeyScan after a KeyChar of 0.
inline constexpr uint8_t kScanShiftTab = 15;
inline constexpr uint8_t kScanF2 = 60;
inline constexpr uint8_t kScanF3 = 61;
inline constexpr uint8_t kScanF4 = 62;
inline constexpr uint8_t kScanF5 = 63;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanAltF1 = 104;
