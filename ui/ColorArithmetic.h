#pragma once
// Colour arithmetic on colour numbers (red + 256 × green + 65536 × blue +
// 16777216). A colour that is not an RGB colour counts as black in
// DISABLEDCOLOR, HILITEDCOLOR and LIGHTORDARK. Rounding takes halves away from
// zero.

// Greyed variant: every channel c becomes Round((c + 128) / 2).
int DISABLEDCOLOR(int color);
// Lightened variant: every channel c becomes Round((c + 510) / 3).
int HILITEDCOLOR(int color);
// share1 × colour 1 + share2 × colour 2, channel by channel, through RGB. Both
// must be RGB colours (a caller error otherwise: the result is then black).
int BLENDCOLOR(int color1, int color2, double share1 = 0.5, double share2 = 0.5);
// True for a light colour: Int((222 red + 707 green + 71 blue) / 1000) > 127.
bool LIGHTORDARK(int color);
// The colour of three channels, each rounded and then clamped to 0..255.
int RGB(double red, double green, double blue);
