#pragma once

#include <string>
#include <string_view>

namespace services {

// What a JSON document holds, told in document order without building it: for data files read
// once into an index of their own (the pair data), where a tree would only be thrown away.
class JsonEvents {
  public:
    enum class Scalar { Null, Boolean, Number };

    virtual ~JsonEvents() = default;
    // Each returns false to stop the read (the handler keeps its own reason). The views stay good
    // until ReadJsonEvents returns.
    virtual bool StartObject() = 0;
    virtual bool Key(std::string_view key) = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
    virtual bool String(std::string_view value) = 0;
    virtual bool Other(Scalar kind) = 0;
};

enum class JsonRead { Done, Stopped, NotJson };

// Reads `text` through simdjson's on-demand parser and tells `events` every value, the members of
// objects the handler does not care about included: the whole document is checked, and one that
// is not JSON (bad syntax or UTF-8, bad escapes or numbers, anything after the value) is NotJson
// with the reason in `why`, whatever was told before. Stopped when a handler call returned false.
JsonRead ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& why);

}  // namespace services
