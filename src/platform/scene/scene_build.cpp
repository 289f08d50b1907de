// Turns a checked description into dormant objects. Every component of the tree exists and every
// plain field is set before the first reference is resolved, and nothing enters the scene
// here, so no hook can see a half-filled neighbour.

#include <variant>

#include "platform/engine/engine.h"
#include "platform/scene/object_description.h"

namespace crestline {

namespace {

// Records each object before its children and finishes one root before the next, so a place in
// built_ is the number that references use: root A with child B, followed by root C, gives 0, 1
// and 2. The records point into the descriptions, which must stay in place until setFields is
// done.
class Builder {
public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    GameObject& create(const ObjectDescription& description, GameObject* parent) {
        GameObject& o = engine_.createDormant(description.name, parent);
        o.setTag(description.tag);
        o.setShown(description.shown);
        o.setLocalPosition(description.position);
        o.setLocalRotation(description.rotation);
        o.setLocalScale(description.scale);
        std::size_t index = built_.size();
        // Recorded before its components are made, so removeAll also reaches an object whose
        // component throws while being created.
        built_.push_back(Built{&o, &description, {}});
        // Kept in description order, because setFields pairs components[i] of the record with
        // components[i] of the description.
        for (const ComponentDescription& c : description.components)
            built_[index].components.push_back(&o.add(c.table->create()));
        for (const ObjectDescription& child : description.children) create(child, &o);
        return o;
    }

    // Needs every create call done first, since a reference in the first root may point at an
    // object of the last. Settings run in list order, so of two for the same field the later one
    // is set last.
    void setFields() {
        for (Built& b : built_)
            for (std::size_t i = 0; i < b.components.size(); ++i)
                for (const PlainSetting& s : b.description->components[i].plain) {
                    // The description is const and may be built from again, so the setter is given
                    // a copy to move from.
                    FieldValue value = s.value;
                    s.field->set(*b.components[i], std::move(value));
                }
        for (Built& b : built_)
            for (std::size_t i = 0; i < b.components.size(); ++i)
                for (const ReferenceSetting& s : b.description->components[i].references)
                    s.field->set(*b.components[i], resolve(s.value));
    }

    void removeAll() {
        for (Built& b : built_) engine_.remove(*b.object);
    }

private:
    struct Built {
        GameObject* object;
        const ObjectDescription* description;
        std::vector<Component*> components;
    };

    // Indexes without a check: object 2 with component 0 is the first component of the third
    // recorded object, and both numbers must fit the descriptions this builder was given.
    Component* component(ComponentSlot slot) const { return built_[slot.object].components[slot.component]; }

    FieldValue resolve(const ReferenceValue& value) const {
        struct Resolver {
            const Builder& b;
            FieldValue operator()(const std::optional<std::size_t>& o) const {
                // Tests whether a number is present, not its value, because 0 is a real object,
                // the first one recorded.
                return o ? b.built_[*o].object : static_cast<GameObject*>(nullptr);
            }
            FieldValue operator()(const std::vector<std::size_t>& list) const {
                std::vector<GameObject*> out;
                for (std::size_t i : list) out.push_back(b.built_[i].object);
                return out;
            }
            FieldValue operator()(const std::optional<ComponentSlot>& c) const {
                return c ? b.component(*c) : static_cast<Component*>(nullptr);
            }
            FieldValue operator()(const std::vector<CallDescription>& calls) const {
                WidgetCalls out;
                for (const CallDescription& c : calls) {
                    OpArg arg = c.arg;
                    // An object argument takes the place of the plain one, and can only become a
                    // pointer now that the objects exist.
                    if (c.argObject) arg = b.built_[*c.argObject].object;
                    out.push_back(BoundCall{b.component(c.target), c.op, std::move(arg)});
                }
                return out;
            }
        };
        return std::visit(Resolver{*this}, value);
    }

    Engine& engine_;
    std::vector<Built> built_;
};

}  // namespace

// One builder serves all roots, so the numbering runs on across them: after a first root of three
// objects the second root is number 3. The result holds the roots alone, in the order given.
std::vector<GameObject*> buildObjects(Engine& engine, std::span<const ObjectDescription> roots, GameObject* parent) {
    std::vector<GameObject*> out;
    Builder builder(engine);
    try {
        for (const ObjectDescription& root : roots) out.push_back(&builder.create(root, parent));
        builder.setFields();
    } catch (...) {
        // A component that throws from its constructor or a setter: leave nothing behind.
        builder.removeAll();
        throw;
    }
    return out;
}

}  // namespace crestline
