#pragma once
// The accent colours that many screens share, as ARGB numbers (`argb` makes a QColor of one).

namespace dravik::Kit {

inline constexpr unsigned int amber = 0xFFF59E0B;
inline constexpr unsigned int gold = 0xFFD4A84B;
inline constexpr unsigned int green = 0xFF22C55E;
inline constexpr unsigned int grey = 0xFF94A3B8;
inline constexpr unsigned int red = 0xFFEF4444;
inline constexpr unsigned int sky = 0xFF38BDF8;
inline constexpr unsigned int teal = 0xFF14B8A6;
inline constexpr unsigned int violet = 0xFFA78BFA;
inline constexpr unsigned int dialog = 0xFF0F1A2D;

}  // namespace dravik::Kit
