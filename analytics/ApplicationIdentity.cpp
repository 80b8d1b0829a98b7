/*
 * Returns the package identifier compiled in through a macro.
 */
#include "analytics/ApplicationIdentity.h"

std::string_view ApplicationIdentity::PackageId() {
    return MIXMERGE_APPLICATION_ID;
}
