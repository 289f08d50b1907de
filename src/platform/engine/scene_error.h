#pragma once
// A scene or template file that cannot be used: bad syntax, an unknown component or field, a
// value of the wrong type, a reference to nothing. The message names the file, the object
// path and the field, so the fix is one look away.

#include <stdexcept>
#include <string>

namespace crestline {

class SceneFileError : public std::runtime_error {
public:
    SceneFileError(std::string file, std::string objectPath, std::string field, std::string problem)
        : std::runtime_error(format(file, objectPath, field, problem)),
          file_(std::move(file)), objectPath_(std::move(objectPath)), field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }

private:
    static std::string format(const std::string& file, const std::string& path, const std::string& field,
                              const std::string& problem) {
        std::string s = file;
        if (!path.empty()) s += ": " + path;
        if (!field.empty()) s += ": field \"" + field + "\"";
        return s + ": " + problem;
    }
    std::string file_, objectPath_, field_;
};

}  // namespace crestline
