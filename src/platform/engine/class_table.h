#pragma once
// One table per component class: its name, a factory, its public fields and its operations.
// The same table serves the scene loader (fields by name), button wiring (operations by name,
// with an optional argument) and calls scheduled by name. Each class writes it once:
//
//   ClassTable GameManager::describe() {
//       return TableBuilder<GameManager>()
//           .field("TotalFuel", &GameManager::TotalFuel)
//           .op("AddCoin", &GameManager::AddCoin);
//   }

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/template.h"

namespace crestline {

class Component;
class GameObject;

// The argument a button or a scheduled call passes to an operation.
using OpArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;
enum class ArgKind { None, Int, Float, Bool, Text, Object };
const char* argKindName(ArgKind kind);

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Runs the operation on the component; an operation that is a timed routine is started
    // on that component.
    std::function<void(Component&, const OpArg&)> call;
};

// One operation bound to its target, as a button's wiring holds it.
struct BoundCall {
    Component* target = nullptr;
    const Operation* op = nullptr;
    OpArg arg;
    void invoke() const;
};
using WidgetCalls = std::vector<BoundCall>;

enum class FieldKind {
    Int, Float, Bool, Text, Vec2, Vec3, Color, Enum,
    Object, ComponentRef, IntList, FloatList, ObjectList, TemplateRef, TemplateList, Calls, TextList
};
const char* fieldKindName(FieldKind kind);

using FieldValue = std::variant<int, float, bool, std::string, Vec2, Vec3, Color, GameObject*,
                                Component*, std::vector<int>, std::vector<float>,
                                std::vector<GameObject*>, Template, std::vector<Template>,
                                WidgetCalls, std::vector<std::string>>;

struct Field {
    std::string name;
    FieldKind kind;
    std::string componentClass;                 // ComponentRef: the class it must hold
    std::vector<std::pair<std::string, int>> enumValues;  // Enum: names and their codes
    std::function<bool(const Component*)> accepts;          // ComponentRef: class test
    std::function<void(Component&, FieldValue&&)> set;      // value already of the kind
    std::function<FieldValue(const Component&)> get;
};

// What a class's own check found wrong with the values a file gave it: the field and the fault.
struct FieldProblem {
    std::string field;
    std::string problem;
};

class ClassTable {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Field> fields;
    std::vector<Operation> operations;
    // Run by the scene loader on a fresh component holding the file's plain values (numbers,
    // texts, lists, templates; no references yet): a problem refuses the file like a value of
    // the wrong type. For configuration that only makes sense as a whole.
    std::function<std::optional<FieldProblem>(const Component&)> check;

    const Field* field(std::string_view n) const;
    const Operation* operation(std::string_view n) const;
};

namespace detail {
template <class M> struct MemberKind;
template <> struct MemberKind<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct MemberKind<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct MemberKind<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct MemberKind<std::string> { static constexpr FieldKind kind = FieldKind::Text; };
template <> struct MemberKind<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct MemberKind<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct MemberKind<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct MemberKind<GameObject*> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct MemberKind<std::vector<int>> { static constexpr FieldKind kind = FieldKind::IntList; };
template <> struct MemberKind<std::vector<float>> { static constexpr FieldKind kind = FieldKind::FloatList; };
template <> struct MemberKind<std::vector<GameObject*>> { static constexpr FieldKind kind = FieldKind::ObjectList; };
template <> struct MemberKind<Template> { static constexpr FieldKind kind = FieldKind::TemplateRef; };
template <> struct MemberKind<std::vector<Template>> { static constexpr FieldKind kind = FieldKind::TemplateList; };
template <> struct MemberKind<WidgetCalls> { static constexpr FieldKind kind = FieldKind::Calls; };
template <> struct MemberKind<std::vector<std::string>> { static constexpr FieldKind kind = FieldKind::TextList; };

template <class A> struct ArgOf;
template <> struct ArgOf<void> { static constexpr ArgKind kind = ArgKind::None; };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::Text; };
template <> struct ArgOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; };

void startRoutineOn(Component& owner, Routine routine);
}  // namespace detail

template <class T>
class TableBuilder {
public:
    TableBuilder() {
        table_.name = T::kClassName;
        table_.create = [] { return std::make_unique<T>(); };
    }

    // A public field the scene may set. Its kind follows the member's C++ type; a pointer to
    // a component class is a reference to the first such component on the named object.
    template <class M, class Owner>
    TableBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the class or a base");
        return typed<M>(std::move(name), [member](const T& t) -> M { return t.*member; },
                        [member](T& t, M&& v) { t.*member = std::move(v); });
    }

    // A field the scene sets through the class's own setter, so a change made through the
    // table after the component is running takes effect like one made in code.
    template <class V, class Owner>
    TableBuilder& property(std::string name, V (Owner::*get)() const, void (Owner::*set)(V)) {
        static_assert(std::is_base_of_v<Owner, T>, "the property must belong to the class or a base");
        using M = std::remove_cvref_t<V>;
        return typed<M>(std::move(name), [get](const T& t) -> M { return (t.*get)(); },
                        [set](T& t, M&& v) { (t.*set)(std::move(v)); });
    }

    // A field whose scene form differs from what the class keeps (flat numbers for a list of
    // points, one number of a record): `get(const T&)` gives the scene form, `set(T&, M)` takes it.
    template <class M, class Get, class Set>
    TableBuilder& property(std::string name, Get get, Set set) {
        return typed<M>(std::move(name), [get](const T& t) -> M { return get(t); },
                        [set](T& t, M&& v) { set(t, std::move(v)); });
    }

    // An enumeration field: the scene may give the name or the code.
    template <class E, class Owner>
    TableBuilder& enumField(std::string name, E Owner::*member, std::vector<std::pair<std::string, int>> values) {
        field(std::move(name), member);
        table_.fields.back().enumValues = std::move(values);
        return *this;
    }
    template <class E, class Owner>
    TableBuilder& enumProperty(std::string name, E (Owner::*get)() const, void (Owner::*set)(E),
                               std::vector<std::pair<std::string, int>> values) {
        property(std::move(name), get, set);
        table_.fields.back().enumValues = std::move(values);
        return *this;
    }

    // Fields a base class gives every class built on it, written once beside the base as
    // `template <class T> void colliderFields(TableBuilder<T>&)` and added with
    // `.with(colliderFields<BoxCollider2D>)`.
    template <class AddShared>
    TableBuilder& with(AddShared&& addShared) {
        addShared(*this);
        return *this;
    }

    // An operation buttons and scheduled calls reach by name. It takes nothing or one int,
    // float, bool, text or object; one that returns a Routine is started on the component.
    template <class R, class Owner>
    TableBuilder& op(std::string name, R (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the class or a base");
        return add(std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) {
            call(static_cast<T&>(c), [&](T& t) { return (t.*fn)(); });
        });
    }
    template <class R, class Owner, class A>
    TableBuilder& op(std::string name, R (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the class or a base");
        using Arg = std::remove_cvref_t<A>;
        return add(std::move(name), detail::ArgOf<Arg>::kind, [fn](Component& c, const OpArg& arg) {
            call(static_cast<T&>(c), [&](T& t) { return (t.*fn)(std::get<Arg>(arg)); });
        });
    }

    // The class's check of a file's values as a whole (see ClassTable::check).
    template <class Owner>
    TableBuilder& check(std::optional<FieldProblem> (Owner::*fn)() const) {
        static_assert(std::is_base_of_v<Owner, T>, "the check must belong to the class or a base");
        table_.check = [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); };
        return *this;
    }

    operator ClassTable() const { return table_; }

private:
    // Every field kind is made here: M is the value as the scene gives it (an enum travels as
    // its code, a component pointer as a Component*), `get` and `set` reach the component.
    template <class M, class Get, class Set>
    TableBuilder& typed(std::string name, Get get, Set set) {
        Field f;
        f.name = std::move(name);
        if constexpr (isComponentPointer<M>()) {
            using C = std::remove_pointer_t<M>;
            f.kind = FieldKind::ComponentRef;
            f.componentClass = referenceName<C>();
            f.accepts = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
            f.set = [set](Component& c, FieldValue&& v) {
                set(static_cast<T&>(c), dynamic_cast<C*>(std::get<Component*>(v)));
            };
            f.get = [get](const Component& c) -> FieldValue {
                return static_cast<Component*>(get(static_cast<const T&>(c)));
            };
        } else if constexpr (std::is_enum_v<M>) {
            f.kind = FieldKind::Enum;
            f.set = [set](Component& c, FieldValue&& v) { set(static_cast<T&>(c), static_cast<M>(std::get<int>(v))); };
            f.get = [get](const Component& c) -> FieldValue { return static_cast<int>(get(static_cast<const T&>(c))); };
        } else {
            f.kind = detail::MemberKind<M>::kind;
            f.set = [set](Component& c, FieldValue&& v) { set(static_cast<T&>(c), std::move(std::get<M>(v))); };
            f.get = [get](const Component& c) -> FieldValue { return get(static_cast<const T&>(c)); };
        }
        table_.fields.push_back(std::move(f));
        return *this;
    }
    // GameObject is only declared here, so it is told apart before asking about bases.
    template <class M>
    static constexpr bool isComponentPointer() {
        if constexpr (!std::is_pointer_v<M> || std::is_same_v<M, GameObject*>) return false;
        else return std::is_base_of_v<Component, std::remove_pointer_t<M>>;
    }
    // A reference may name a concrete class or a base every kind of which will do (such a
    // base gives its kKindName instead of a class name).
    template <class C>
    static constexpr const char* referenceName() {
        if constexpr (requires { C::kClassName; }) return C::kClassName;
        else return C::kKindName;
    }
    template <class F>
    static void call(T& target, F&& f) {
        if constexpr (std::is_same_v<decltype(f(target)), Routine>) detail::startRoutineOn(target, f(target));
        else f(target);
    }
    TableBuilder& add(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> fn) {
        table_.operations.push_back(Operation{std::move(name), kind, std::move(fn)});
        return *this;
    }
    ClassTable table_;
};

// All component classes by name. Each source folder registers its own classes.
class ComponentRegistry {
public:
    // Refuses a second class of the same name (throws std::logic_error).
    void add(const ClassTable& table);
    const ClassTable* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, const ClassTable*, std::less<>> tables_;
};

}  // namespace crestline
