#include "platform/services/json_events.h"

#include <simdjson.h>

#include <string>

namespace services {
namespace {

namespace od = simdjson::ondemand;

struct Reader {
    JsonEvents& events;
    simdjson::error_code error = simdjson::SUCCESS;
    bool stopped = false;

    bool Fail(simdjson::error_code code) {
        error = code;
        return false;
    }
    bool Tell(bool go_on) {
        if (!go_on) stopped = true;
        return go_on;
    }

    // One value and everything inside it. Nesting is bounded by the parser's depth limit.
    bool Value(od::value value) {
        od::json_type type;
        if (auto code = value.type().get(type)) return Fail(code);
        switch (type) {
            case od::json_type::object: {
                od::object object;
                if (auto code = value.get_object().get(object)) return Fail(code);
                if (!Tell(events.StartObject())) return false;
                for (auto field : object) {
                    std::string_view key;
                    if (auto code = field.unescaped_key().get(key)) return Fail(code);
                    if (!Tell(events.Key(key))) return false;
                    od::value member;
                    if (auto code = field.value().get(member)) return Fail(code);
                    if (!Value(member)) return false;
                }
                return Tell(events.EndObject());
            }
            case od::json_type::array: {
                od::array array;
                if (auto code = value.get_array().get(array)) return Fail(code);
                if (!Tell(events.StartArray())) return false;
                for (auto element : array) {
                    od::value item;
                    if (auto code = element.get(item)) return Fail(code);
                    if (!Value(item)) return false;
                }
                return Tell(events.EndArray());
            }
            case od::json_type::string: {
                std::string_view text;
                if (auto code = value.get_string().get(text)) return Fail(code);
                return Tell(events.String(text));
            }
            case od::json_type::number: {
                // Parsed, so a malformed number is refused even where nobody reads it.
                double number = 0;
                if (auto code = value.get_double().get(number)) return Fail(code);
                return Tell(events.Other(JsonEvents::Scalar::Number));
            }
            case od::json_type::boolean: {
                bool flag = false;
                if (auto code = value.get_bool().get(flag)) return Fail(code);
                return Tell(events.Other(JsonEvents::Scalar::Boolean));
            }
            case od::json_type::null: {
                bool null = false;
                if (auto code = value.is_null().get(null)) return Fail(code);
                if (!null) return Fail(simdjson::N_ATOM_ERROR);
                return Tell(events.Other(JsonEvents::Scalar::Null));
            }
        }
        return Fail(simdjson::INCORRECT_TYPE);
    }
};

}  // namespace

JsonRead ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& why) {
    // The parser reads up to a padding's width past the end; the copy gives it that room. The
    // copy's buffer and the parser's own stay with the thread: the pair data is read again with
    // each visit to the Emoji scene, and fresh buffers of its size cost more in page faults than
    // the read itself.
    thread_local std::string buffer;
    thread_local od::parser parser;
    buffer.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    buffer.assign(text);
    const simdjson::padded_string_view padded(buffer.data(), buffer.size(), buffer.capacity());
    od::document document;
    Reader reader{events};
    auto fail = [&](simdjson::error_code code) {
        why = std::string("not valid JSON: ") + simdjson::error_message(code);
        return JsonRead::NotJson;
    };
    if (auto code = parser.iterate(padded).get(document)) return fail(code);
    // A document whose root is a scalar is read as a value of its own kind.
    od::json_type type;
    if (auto code = document.type().get(type)) return fail(code);
    bool scalar_root = false;
    if (auto code = document.is_scalar().get(scalar_root)) return fail(code);
    if (scalar_root) {
        // Scalar roots are not reachable as a value; read them from the document itself.
        switch (type) {
            case od::json_type::string: {
                std::string_view value;
                if (auto code = document.get_string().get(value)) return fail(code);
                if (!events.String(value)) return JsonRead::Stopped;
                break;
            }
            case od::json_type::number: {
                double number = 0;
                if (auto code = document.get_double().get(number)) return fail(code);
                if (!events.Other(JsonEvents::Scalar::Number)) return JsonRead::Stopped;
                break;
            }
            case od::json_type::boolean: {
                bool flag = false;
                if (auto code = document.get_bool().get(flag)) return fail(code);
                if (!events.Other(JsonEvents::Scalar::Boolean)) return JsonRead::Stopped;
                break;
            }
            default: {
                bool null = false;
                if (auto code = document.is_null().get(null)) return fail(code);
                if (!null) return fail(simdjson::N_ATOM_ERROR);
                if (!events.Other(JsonEvents::Scalar::Null)) return JsonRead::Stopped;
                break;
            }
        }
    } else {
        od::value root;
        if (auto code = document.get_value().get(root)) return fail(code);
        if (!reader.Value(root)) {
            if (reader.stopped) return JsonRead::Stopped;
            return fail(reader.error);
        }
    }
    // Past the last token there is no location; anything else is a second value.
    const char* location = nullptr;
    if (document.current_location().get(location) == simdjson::SUCCESS)
        return fail(simdjson::TRAILING_CONTENT);
    return JsonRead::Done;
}

}  // namespace services
