/*
 * Hands out each IVtabbarVC already owned by a shared pointer.
 */
#include "Core/IVtabbarVC.h"

std::shared_ptr<IVtabbarVC> IVtabbarVC::create()
{
    return std::shared_ptr<IVtabbarVC>(new IVtabbarVC());
}

void IVtabbarVC::viewDidLoad() {}
