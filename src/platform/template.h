#pragma once
// A template: a parsed object description (from assets/templates/*.json) that can be copied
// into the running scene. The copy is named after the template with "(Clone)" appended.

#include <memory>
#include <string>

namespace crestline {

struct ObjectSpec;  // the parsed description; see scene_file.h

class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const ObjectSpec> spec)
        : name_(std::move(name)), spec_(std::move(spec)) {}
    const std::string& name() const { return name_; }
    const ObjectSpec* description() const { return spec_.get(); }
    explicit operator bool() const { return bool(spec_); }

private:
    std::string name_;
    std::shared_ptr<const ObjectSpec> spec_;
};

}  // namespace crestline
