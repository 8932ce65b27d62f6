/*
 * Decides from the main screen's width whether font sizes apply.
 */
#include "Core/ScreenWidthFont.h"

#include "Core/ScreenSize.h"

bool screenWidthTakesFontSize()
{
    double width = screenWidth();
    return width == 320 || width == 375 || width == 414;
}
