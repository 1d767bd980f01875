#pragma once

#include "engine/render/PictureScaler.h"

namespace engine {

// Copies of a picture's pixels onto the frame done by the program, with the arithmetic of SDL 2's own
// software copies on this kind of machine: SDL lays one pixel at a time, the program four (vector
// instructions on any processor the compiler knows them for, plain 32-bit arithmetic elsewhere).
// `from` and `to` point at the first pixel of each; `from`'s width and height is the size copied, and both
// are 32-bit pixels with the channels at `from`'s layout.
namespace FrameCopy {

// The pixels as they are (SDL_BLENDMODE_NONE between two pictures of one format).
void copy(const PixelRows& from, const PixelRows& to);

// The pixels with their alpha byte cleared, as SDL copies a picture with alpha onto a frame that has an
// unused byte in its place (SDL_BLENDMODE_NONE; a desktop window's frame).
void copyDroppingAlpha(const PixelRows& from, const PixelRows& to);

// The picture laid over the frame (SDL_BLENDMODE_BLEND, no colour or alpha modulation). Where the picture's
// alpha a is 0 the frame stays as it is, where it is 255 the picture's pixel replaces it; in between each
// channel c becomes (c_picture × a >> 8) + (c_frame × (255 − a) >> 8), and the alpha channel
// (255 × a >> 8) + (a_frame × (255 − a) >> 8).
void blend(const PixelRows& from, const PixelRows& to);

// The same pixels as `blend`, one at a time in 32-bit arithmetic (the way taken where the compiler has no
// vector types, and for the last pixels of a row).
void blendOneByOne(const PixelRows& from, const PixelRows& to);

} // namespace FrameCopy

} // namespace engine
