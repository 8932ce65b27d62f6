#pragma once
#include <string>

// A photograph-like JPEG of `width` x `height` pixels: smooth colour with a
// fine grain, so it compresses as a photograph does (a 16384 x 2441 one is a
// few megabytes) and decodes at a photograph's cost.
std::string photographLikeJPEG(int width, int height);
