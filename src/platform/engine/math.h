#pragma once
// Small value types and the shared helpers every subsystem uses.
// Angles are degrees, counter-clockwise positive; x grows right, y grows up.

#include <cmath>

namespace crestline {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// Colour channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// The lower bound is tested first, so with hi < lo any x >= lo gives hi; the gauges rely on it.
inline float clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// t is clamped to [0, 1] first: a factor above 1 jumps straight to b.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp(t, 0.f, 1.f); }

// Triangle wave rising from 0 to length and back over each 2 * length.
inline float pingpong(float t, float length) {
    if (length <= 0) return 0;
    float m = std::fmod(t, 2 * length);
    if (m < 0) m += 2 * length;
    return length - std::fabs(m - length);
}

}  // namespace crestline
