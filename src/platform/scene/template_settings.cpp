/*
 * Looks up a plain field by class and field name in a template's description, searching an
 * object's own components before its children. The result points into that description and is
 * usable only while the description lives.
 */
#include "platform/scene/template_settings.h"

#include "platform/scene/object_description.h"

namespace crestline {

namespace {
const FieldValue* settingIn(const ObjectDescription& object, std::string_view className, std::string_view field) {
    for (const ComponentDescription& component : object.components) {
        if (component.table->name != className) continue;
        // For a field listed as 3 and then as 5, the loop ends on 5.
        const FieldValue* found = nullptr;
        // An override comes after the value it replaces.
        for (const PlainSetting& setting : component.plain)
            if (setting.field->name == field) found = &setting.value;
        return found;
    }
    for (const ObjectDescription& child : object.children)
        if (const FieldValue* found = settingIn(child, className, field)) return found;
    return nullptr;
}
}  // namespace

const FieldValue* templateSetting(const Template& from, std::string_view className, std::string_view field) {
    // An empty Template gives null before its description is touched.
    return from ? settingIn(*from.description(), className, field) : nullptr;
}

}  // namespace crestline
