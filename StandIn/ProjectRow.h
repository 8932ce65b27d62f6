#pragma once
#include "Foundation/Value.h"

// A project as the list screens read it: the row keys only, without the
// details. Lists add "collectionId" for a project the investor collected.
fnd::Value projectRow(const fnd::Value& project);
