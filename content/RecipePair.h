#pragma once

// A recipe of either mode: two ingredients that make something when one is dropped onto the other.
// The modes keep their own `Recipe` (of their own element type) as a thin struct over this one, so
// the pair's rules and its stored form are written once.
namespace content {

template <class Id, Id kNone>
struct RecipePair {
    Id id1 = kNone;
    Id id2 = kNone;

    RecipePair() = default;
    RecipePair(Id first, Id second) : id1(first), id2(second) {}

    // The same pair in either order.
    bool Same(const RecipePair& other) const {
        return (id1 == other.id1 && id2 == other.id2) || (id1 == other.id2 && id2 == other.id1);
    }

    friend bool operator==(const RecipePair&, const RecipePair&) = default;
};

// Stored as {"id1": …, "id2": …}, each id in its mode's stored form. The JSON type is a parameter so
// that this header needs no JSON header of its own; reading either id failing leaves `recipe` as it was.
template <class Json, class Id, Id kNone>
void to_json(Json& j, const RecipePair<Id, kNone>& recipe) {
    j = Json{{"id1", recipe.id1}, {"id2", recipe.id2}};
}

template <class Json, class Id, Id kNone>
void from_json(const Json& j, RecipePair<Id, kNone>& recipe) {
    RecipePair<Id, kNone> read;
    j.at("id1").get_to(read.id1);
    j.at("id2").get_to(read.id2);
    recipe = read;
}

}  // namespace content
