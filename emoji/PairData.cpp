#include "emoji/PairData.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "emoji/Utilities.h"
#include "platform/engine/log.h"

namespace Emoji {
namespace {

// Names are short; a longer one cannot be in the document's index anyway.
constexpr std::size_t kMaxName = 96;

// The code-point form of a name without allocating: every "u" dropped, "_" turned into "-".
class CodePointForm {
public:
    explicit CodePointForm(std::string_view name) {
        for (char c : name) {
            if (c == 'u') continue;
            if (size_ == buffer_.size()) {
                overflow_ = true;
                return;
            }
            buffer_[size_++] = c == '_' ? '-' : c;
        }
    }
    std::optional<std::string_view> View() const {
        if (overflow_) return std::nullopt;
        return std::string_view(buffer_.data(), size_);
    }

private:
    std::array<char, kMaxName> buffer_{};
    std::size_t size_ = 0;
    bool overflow_ = false;
};

std::string AddressForm(std::string_view name) {
    std::string form(name);
    for (char& c : form) {
        if (c == '_') c = '-';
    }
    return form;
}

}  // namespace

// Streams the document once and fills the index directly; no tree of the document is built.
class PairDataBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit PairDataBuilder(PairData& data) : data_(data) {}

    const std::string& Error() const { return error_; }

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("a number"); }
    bool binary(binary_t&) override { return Scalar("binary"); }

    bool string(string_t& value) override {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Entry) {
            if (pending_ == Pending::Left) {
                left_ = std::move(value);
                has_left_ = true;
            } else if (pending_ == Pending::Right) {
                right_ = std::move(value);
                has_right_ = true;
            }
            pending_ = Pending::None;
            return true;
        }
        return Scalar("a string");
    }

    bool start_object(std::size_t) override {
        if (skip_depth_ > 0 || (level_ == Level::Entry && pending_ == Pending::Ignored)) return Skip();
        switch (level_) {
            case Level::Outside: level_ = Level::Document; return true;
            case Level::List:
                level_ = Level::Entry;
                has_left_ = has_right_ = false;
                pending_ = Pending::None;
                return true;
            case Level::Entry: return Fail("\"" + PendingName() + "\" of an entry under " + property_ + " is not a string");
            case Level::Document: return Fail("property " + property_ + " is not a list");
        }
        return Fail("unexpected object");
    }

    bool end_object() override {
        if (skip_depth_ > 0) return Unskip();
        if (level_ == Level::Entry) {
            if (!has_left_ || !has_right_) {
                return Fail("an entry under " + property_ + " lacks \"leftEmoji\" or \"rightEmoji\"");
            }
            AddEntry();
            level_ = Level::List;
            return true;
        }
        level_ = Level::Outside;  // the document's end
        return true;
    }

    bool start_array(std::size_t) override {
        if (skip_depth_ > 0 || (level_ == Level::Entry && pending_ == Pending::Ignored)) return Skip();
        switch (level_) {
            case Level::Document:
                level_ = Level::List;
                // A repeated property replaces the earlier one, as a JSON object read into a tree would.
                partners_ = &data_.properties_[property_];
                partners_->clear();
                return true;
            case Level::Outside: return Fail("the document is not a JSON object");
            case Level::List: return Fail("an entry under " + property_ + " is not an object");
            case Level::Entry: return Fail("\"" + PendingName() + "\" of an entry under " + property_ + " is not a string");
        }
        return Fail("unexpected list");
    }

    bool end_array() override {
        if (skip_depth_ > 0) return Unskip();
        level_ = Level::Document;
        return true;
    }

    bool key(string_t& name) override {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Document) {
            property_ = std::move(name);
        } else if (name == "leftEmoji") {
            pending_ = Pending::Left;
        } else if (name == "rightEmoji") {
            pending_ = Pending::Right;
        } else {
            pending_ = Pending::Ignored;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        return Fail(std::string("not valid JSON: ") + error.what());
    }

private:
    enum class Level { Outside, Document, List, Entry };
    enum class Pending { None, Left, Right, Ignored };

    std::string PendingName() const { return pending_ == Pending::Left ? "leftEmoji" : "rightEmoji"; }

    bool Scalar(const char* what) {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Entry) {
            if (pending_ == Pending::Left || pending_ == Pending::Right) {
                return Fail("\"" + PendingName() + "\" of an entry under " + property_ + " is " + what +
                            ", not a string");
            }
            pending_ = Pending::None;
            return true;
        }
        if (level_ == Level::Outside) return Fail("the document is not a JSON object");
        if (level_ == Level::Document) return Fail("property " + property_ + " is not a list");
        return Fail("an entry under " + property_ + " is not an object");
    }

    // A nested value of an ignored member: followed only to find its end.
    bool Skip() {
        ++skip_depth_;
        return true;
    }
    bool Unskip() {
        if (--skip_depth_ == 0) pending_ = Pending::None;
        return true;
    }

    void AddEntry() {
        ++data_.entry_count_;
        const bool left_is_property = left_ == property_;
        if (!left_is_property && right_ != property_) return;  // never matches a look-up from this property
        std::string& partner = left_is_property ? right_ : left_;
        partners_->try_emplace(std::move(partner), left_is_property);
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    PairData& data_;
    PairData::Partners* partners_ = nullptr;
    Level level_ = Level::Outside;
    Pending pending_ = Pending::None;
    int skip_depth_ = 0;
    std::string property_;
    std::string left_;
    std::string right_;
    bool has_left_ = false;
    bool has_right_ = false;
    std::string error_;
};

PairData PairData::Parse(std::string_view text) {
    PairData data;
    PairDataBuilder builder(data);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("pair data unreadable: ") + error.what());
        return {};
    }
    if (!ok) {
        engine::Log::Error("pair data unreadable: " + (builder.Error().empty() ? std::string("bad document") : builder.Error()));
        return {};
    }
    return data;
}

PairData PairData::Load(const std::string& path) {
    std::string text;
    if (!content::ReadTextFile(path, text)) return {};
    return Parse(text);
}

PairData PairData::LoadShipped() { return Load(content::ContentPath("emoji/pair_data.json")); }

bool PairData::CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji, std::string& url) const {
    url.clear();
    auto left = CodePointForm(leftEmoji).View();
    auto right = CodePointForm(rightEmoji).View();
    if (!left || !right) return false;
    auto property = properties_.find(*left);
    if (property == properties_.end()) return false;
    auto partner = property->second.find(*right);
    if (partner == property->second.end()) return false;
    url = partner->second ? Utilities::GetMixedEmojiUrl(AddressForm(leftEmoji), AddressForm(rightEmoji))
                          : Utilities::GetMixedEmojiUrl(AddressForm(rightEmoji), AddressForm(leftEmoji));
    engine::Log::Info("Check: " + url);
    return true;
}

bool PairData::CheckData(std::string_view leftEmoji, std::string_view rightEmoji, std::string_view entryLeft,
                         std::string_view entryRight, std::string& url) {
    const std::string left_address = AddressForm(leftEmoji);
    const std::string right_address = AddressForm(rightEmoji);
    std::string l;
    std::string r;
    for (char c : left_address) {
        if (c != 'u') l += c;
    }
    for (char c : right_address) {
        if (c != 'u') r += c;
    }
    if (entryLeft == l && entryRight == r) {
        url = Utilities::GetMixedEmojiUrl(left_address, right_address);
        return true;
    }
    if (entryLeft == r && entryRight == l) {
        url = Utilities::GetMixedEmojiUrl(right_address, left_address);
        return true;
    }
    url.clear();
    return false;
}

}  // namespace Emoji
