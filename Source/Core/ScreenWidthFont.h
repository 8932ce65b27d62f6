#pragma once

// The rule both setTextFont() setters share: a font size is applied only on
// screens 320, 375 or 414 points wide; elsewhere the control keeps its font.
// The width is read anew at each call.
bool screenWidthTakesFontSize();
