#pragma once
// A template: a parsed object description (from assets/templates/*.json) that can be copied
// into the running scene. The copy is named after the template with "(Clone)" appended.

#include <memory>
#include <string>

namespace crestline {

struct ObjectDescription;  // the parsed description; see scene_file.h

class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const ObjectDescription> description)
        : name_(std::move(name)), description_(std::move(description)) {}
    const std::string& name() const { return name_; }
    const ObjectDescription* description() const { return description_.get(); }
    explicit operator bool() const { return bool(description_); }

private:
    std::string name_;
    std::shared_ptr<const ObjectDescription> description_;
};

}  // namespace crestline
