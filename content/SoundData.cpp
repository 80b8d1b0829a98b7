/*
 * Loads the music and effects tables from one JSON document and answers which file belongs to a
 * sound. LoadSoundTables checks the outer shape before ReadTable goes through each half, so a
 * malformed document costs both tables, while a bad entry costs only itself.
 */
#include "content/SoundData.h"

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "platform/engine/log.h"

std::string SoundData::GetSound(SoundType soundType) const {
    if (const std::string* clip = soundCollection.Find(soundType)) return *clip;
    engine::Log::Error("SoundCollection does not have " + std::string(SoundTypeName(soundType)));
    return {};
}

namespace {

SoundData ReadTable(const nlohmann::json& table, const std::string& folder, const std::string& path) {
    SoundData data;
    for (const auto& [name, file] : table.items()) {
        auto type = SoundTypeFromName(name);
        if (!type || !file.is_string()) {
            engine::Log::Error("sound table " + path + ": skipping entry " + name);
            continue;
        }
        data.soundCollection.InsertOrAssign(*type, folder + file.get<std::string>());
    }
    return data;
}

}  // namespace

SoundTables LoadSoundTables(const std::string& path) {
    std::string text;
    if (!content::ReadTextFile(path, text)) return {};
    // With exceptions switched off, a syntax error gives a discarded value, which the next check
    // catches.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("music") ||
        !document.contains("effects") || !document["music"].is_object() || !document["effects"].is_object()) {
        engine::Log::Error("sound tables " + path + " are not a {music, effects} document");
        return {};
    }
    // "/data/sounds/sound_data.json" gives "/data/sounds/". Without a slash, npos + 1 wraps to 0
    // and the folder is empty, leaving file names as written.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    SoundTables tables;
    tables.musicData = ReadTable(document["music"], folder, path);
    tables.effectSoundData = ReadTable(document["effects"], folder, path);
    return tables;
}

SoundTables LoadShippedSoundTables() {
    return LoadSoundTables(content::ContentPath("sounds/sound_data.json"));
}
