/*
 * Hands out each FAtabbarVC already owned by a shared pointer.
 */
#include "Core/FAtabbarVC.h"

std::shared_ptr<FAtabbarVC> FAtabbarVC::create()
{
    return std::shared_ptr<FAtabbarVC>(new FAtabbarVC());
}

void FAtabbarVC::viewDidLoad() {}
