#pragma once

// The in-run announcement banner of the play scene: where it sits and how it slides.

/// Z-order of the banner on the play layer: above the blocks and the HUD, below the dialogs.
inline constexpr int kAcheBannerZOrder = 10;
/// Action tag of the banner's slide down and back; a running slide is never restarted.
inline constexpr int kAcheSlideTag = 15;
inline constexpr float kAcheSlideInSeconds = 0.5f;
inline constexpr float kAcheShowSeconds = 2.0f;
inline constexpr float kAcheSlideOutSeconds = 0.7f;
/// Banner font sizes: Chinese glyphs need the larger size to read at the same height.
inline constexpr float kAcheFontSizeChinese = 27;
inline constexpr float kAcheFontSizeOther = 23;
