/*
 * Writes the mismatch line, naming both types and the identifier they were queued under.
 */
#include "UI/ReuseQueue.h"

#include "Foundation/Log.h"
#include "Foundation/TypeName.h"

namespace ui {

void logReuseMismatch(const std::string& identifier, const std::type_info& queued, const std::type_info& wanted)
{
    fnd::logf("reuse queue: the view queued under \"%s\" is a %s, not a %s; making a new one", identifier.c_str(),
              fnd::typeName(queued).c_str(), fnd::typeName(wanted).c_str());
}

} // namespace ui
