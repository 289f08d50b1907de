/*
 * Looks up component classes, their fields and their operations by name, and runs operations bound
 * to a target. A ClassTable is filled by TableBuilder and then added to the registry, whose find()
 * leads to the table and from there to field() or operation(). Lookups that miss return null.
 */
#include "platform/engine/class_table.h"

#include <exception>
#include <stdexcept>

#include "platform/engine/component.h"

namespace crestline {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::Int: return "integer";
        case ArgKind::Float: return "number";
        case ArgKind::Bool: return "boolean";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
    }
    return "?";
}

// Object and ComponentRef read the same because both are given as an object's path.
const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "integer";
        case FieldKind::Float: return "number";
        case FieldKind::Bool: return "boolean";
        case FieldKind::Text: return "text";
        case FieldKind::Vec2: return "[x, y]";
        case FieldKind::Vec3: return "[x, y, z]";
        case FieldKind::Color: return "[r, g, b, a]";
        case FieldKind::Enum: return "enumeration name or code";
        case FieldKind::Object: return "object path";
        case FieldKind::ComponentRef: return "object path";
        case FieldKind::IntList: return "list of integers";
        case FieldKind::FloatList: return "list of numbers";
        case FieldKind::ObjectList: return "list of object paths";
        case FieldKind::TemplateRef: return "template name";
        case FieldKind::TemplateList: return "list of template names";
        case FieldKind::Calls: return "list of calls";
        case FieldKind::TextList: return "list of texts";
    }
    return "?";
}

// An unbound call does nothing. The argument must hold the kind in op->arg, or the std::get inside
// the operation throws.
void BoundCall::invoke() const {
    if (target && op) op->call(*target, arg);
}

// The first match wins. The pointer leads into the vector, so adding fields afterwards can
// invalidate it.
const Field* ClassTable::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* ClassTable::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

namespace detail {
// Defined here because the header's templates see Component only as a forward declaration.
void startRoutineOn(Component& owner, Routine routine) { owner.startRoutine(std::move(routine)); }
}  // namespace detail

// Only the table's address is kept, so the table must outlive the registry. On a duplicate name
// the first entry stays.
void ComponentRegistry::add(const ClassTable& table) {
    if (!tables_.emplace(table.name, &table).second)
        throw std::logic_error("component class \"" + table.name + "\" registered twice");
}

const ClassTable* ComponentRegistry::find(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second;
}

// Names come out sorted, in the map's key order.
std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : tables_) out.push_back(name);
    return out;
}

}  // namespace crestline
