/*
 * Builds a needle gauge's scale by cloning one label object from the scene. The caller first finds
 * the parts, which also hides the template, then passes them to the scale builder, which makes,
 * turns and numbers the copies. Each clone takes two passes: one creates all objects and
 * components and records which copy stands for which source, the next copies the fields and
 * redirects references through that record. Only then does the clone enter the scene.
 */
#include "vehicle/gauge_dial.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {

constexpr const char* kNeedle = "needle";
constexpr const char* kLabelTemplate = "speedLabelTemplate";
constexpr const char* kLabelText = "speedText";
constexpr int kScaleSteps = 10;

class TreeCopy {
public:
    explicit TreeCopy(Engine& engine) : engine_(engine) {}

    GameObject& build(const GameObject& from, GameObject* under, std::string name) {
        // Created dormant because its components still hold their default values until copyFields
        // has run.
        GameObject& to = engine_.createDormant(std::move(name), under);
        objects_[&from] = &to;
        to.setTag(from.tag());
        to.setLocalPosition(from.localPosition());
        to.setLocalRotation(from.localRotation());
        to.setLocalScale(from.localScale());
        to.setShown(from.shownSelf());
        for (const auto& c : from.components()) {
            // The new component comes from the source's class table, and only fields listed there
            // are copied later; any other member keeps its default.
            Component& made = to.add(c->table().create());
            components_[c.get()] = &made;
            pairs_.emplace_back(c.get(), &made);
        }
        // Children already marked as removed are left out, so references to them are not
        // redirected.
        for (const GameObject* child : from.children())
            if (!child->removed()) build(*child, &to, child->name());
        return to;
    }

    // Second pass, once every part exists, so a reference to a later sibling finds its copy.
    void copyFields() {
        for (auto [from, to] : pairs_)
            for (const Field& field : from->table().fields) {
                FieldValue value = field.get(*from);
                retarget(value);
                field.set(*to, std::move(value));
            }
    }

private:
    GameObject* mapped(GameObject* o) const {
        // A pointer not in the map, null included, comes back unchanged; that is what keeps
        // references to objects outside the tree.
        auto it = objects_.find(o);
        return it == objects_.end() ? o : it->second;
    }
    Component* mapped(Component* c) const {
        auto it = components_.find(c);
        return it == components_.end() ? c : it->second;
    }

    void retarget(FieldValue& value) const {
        // Plain values such as numbers match no branch and are copied as they are.
        if (auto* o = std::get_if<GameObject*>(&value)) *o = mapped(*o);
        else if (auto* c = std::get_if<Component*>(&value)) *c = mapped(*c);
        else if (auto* list = std::get_if<std::vector<GameObject*>>(&value))
            for (auto& o : *list) o = mapped(o);
        else if (auto* calls = std::get_if<WidgetCalls>(&value))
            for (BoundCall& call : *calls) {
                // A widget call can point into the tree twice, by its target and by an object
                // passed as argument, and both need redirecting.
                call.target = mapped(call.target);
                if (auto* arg = std::get_if<GameObject*>(&call.arg)) *arg = mapped(*arg);
            }
    }

    Engine& engine_;
    std::map<const GameObject*, GameObject*> objects_;
    std::map<const Component*, Component*> components_;
    // Source and copy in the order built, parents before children, which the pointer-keyed maps
    // would not preserve.
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

}  // namespace

GameObject& copyObject(const GameObject& source, GameObject* parent, std::string name) {
    TreeCopy copy(source.engine());
    GameObject& root = copy.build(source, parent, std::move(name));
    copy.copyFields();
    source.engine().enterScene(root);
    return root;
}

DialParts findDialParts(GameObject& gauge, const char* owner) {
    DialParts parts;
    parts.needle = gauge.child(kNeedle);
    parts.labelTemplate = gauge.child(kLabelTemplate);
    DebugLog& log = gauge.engine().log();
    if (!parts.needle) log.write(std::string(owner) + ": " + gauge.path() + " has no \"" + kNeedle + "\"");
    if (parts.labelTemplate) parts.labelTemplate->setShown(false);
    else log.write(std::string(owner) + ": " + gauge.path() + " has no \"" + kLabelTemplate + "\"");
    return parts;
}

void buildDialScale(GameObject& gauge, const DialParts& parts, float top, float zeroAngle, float topAngle) {
    if (parts.labelTemplate) {
        const std::string copyName = parts.labelTemplate->name() + "(Clone)";
        for (int i = 0; i <= kScaleSteps; ++i) {
            // The cast keeps the division from being done in whole numbers, which would give 0 for
            // every step but the last. With top 220 and angles 230 to -20, step 3 gives 66 at 230
            // - 0.3 × 250 = 155°.
            float value = static_cast<float>(i) / kScaleSteps * top;
            GameObject& label = copyObject(*parts.labelTemplate, &gauge, copyName);
            label.setLocalRotation(dialAngle(value, top, zeroAngle, topAngle));
            if (GameObject* number = label.child(kLabelText)) {
                if (auto* text = number->get<TextLabel>()) text->text = std::to_string(std::lround(value));
                // The label turns round the dial; its number stays readable.
                number->setRotation(0);
            }
            // The copy took over the template's hidden state, so it has to be shown explicitly.
            label.setShown(true);
        }
    }
    // Must follow the loop, because each new label is added to the same parent as the needle.
    if (parts.needle) parts.needle->moveToLastSibling();
}

}  // namespace crestline
