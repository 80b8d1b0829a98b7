#pragma once

#include <string>

#include "content/SoundType.h"
#include "platform/engine/ordered_map.h"

// One clip table: which audio file plays for each sound. Two exist, the music table and the effects table.
// The paths are absolute once loaded; the audio player opens them.
struct SoundData {
    engine::OrderedMap<SoundType, std::string> soundCollection;

    // The clip's file, or "" with the error line "SoundCollection does not have <name>".
    std::string GetSound(SoundType soundType) const;
};

struct SoundTables {
    SoundData musicData;
    SoundData effectSoundData;
};

// Reads the tables document ({"music": {name: file}, "effects": {name: file}}, files relative to the
// document's folder). A bad document gives empty tables and an error line; an unknown sound name is
// skipped with an error line.
SoundTables LoadSoundTables(const std::string& path);

// The shipped tables, sounds/sound_data.json in the content folder.
SoundTables LoadShippedSoundTables();
