#include "Core/ScreenWidthFont.h"

#include "UI/Screen.h"

bool screenWidthTakesFontSize()
{
    double width = ui::Screen::main().bounds().width();
    return width == 320 || width == 375 || width == 414;
}
