#pragma once

// How members added to a stored record join it when it is read back (SaveStore::SaveJsonChanges).
// Include from .cpp files only: it pulls in the whole of nlohmann/json.

#include <nlohmann/json.hpp>

namespace services {

// Adds to `base` the members of `addition` it lacks, at the end and in their order. Where both
// hold an object under the same key the two are joined the same way, one level down; any other
// member `base` holds already keeps its value. An `addition` that is no object, or a `base` that
// is none, leaves `base` as it is. Linear in the two sizes: a record of thousands of members is
// indexed once, not searched once per addition; so join many small additions to each other first
// and the result to the large record once.
void AddMembers(nlohmann::ordered_json& base, nlohmann::ordered_json addition);

}  // namespace services
