#pragma once
// The accent colours that many screens share, as ARGB numbers (`argb` makes a QColor of one).

namespace dravik {

inline constexpr unsigned int kAmber = 0xFFF59E0B;
inline constexpr unsigned int kGold = 0xFFD4A84B;
inline constexpr unsigned int kGreen = 0xFF22C55E;
inline constexpr unsigned int kGrey = 0xFF94A3B8;
inline constexpr unsigned int kRed = 0xFFEF4444;
inline constexpr unsigned int kSky = 0xFF38BDF8;
inline constexpr unsigned int kTeal = 0xFF14B8A6;
inline constexpr unsigned int kViolet = 0xFFA78BFA;

}  // namespace dravik
