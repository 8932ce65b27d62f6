#pragma once
#include <memory>
#include "UI/ViewController.h"

// The one place the investor's centre gets its followed (number 1) and
// collected (number 2) project lists from: the projects' `followProjectVC`.
std::shared_ptr<ui::ViewController> makeFollowProjectScreen(long number);
