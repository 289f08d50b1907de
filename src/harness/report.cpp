#include "report.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "object_paths.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/wheel_joint_2d.h"
#include "run/game_manager.h"
#include "vehicle/car_controller.h"

namespace crestline {

double shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

namespace {

// `value` as it reads `depth` levels into the report: two spaces a level. Texts come from
// anywhere (stored values, names on the command line, file paths) and need not be UTF-8; the
// report shows a bad byte as U+FFFD and leaves the source alone.
std::string jsonText(const nlohmann::ordered_json& value, int depth) {
    const std::string text = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // A line break inside the dump is always the layout's: texts escape theirs.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\n') out.append(2 * static_cast<std::size_t>(depth), ' ');
    }
    return out;
}

// One entry of a list the report holds as a field: two levels in.
std::string listEntry(const nlohmann::ordered_json& value) { return "    " + jsonText(value, 2); }

}  // namespace

RunReport::RunReport(std::optional<std::string> target, std::vector<std::string> watch)
    : target_(std::move(target)), watch_(std::move(watch)) {}

RunReport::~RunReport() {
    if (out_ && out_ != stdout) std::fclose(out_);
}

void RunReport::engineChanged() {
    playsSeen_.clear();
    carId_ = 0;
}

void RunReport::afterFrame(const Engine& engine, double frameSeconds) {
    if (!target_) return;
    noteSounds(engine);
    GameObject* car = engine.findWithTag("Player");
    if (!car) {
        carId_ = 0;
        return;
    }
    Vec3 p = car->position();
    if (car->id() == carId_ && frameSeconds > 0) {
        vx_ = static_cast<float>((p.x - carX_) / frameSeconds);
        vy_ = static_cast<float>((p.y - carY_) / frameSeconds);
    } else {
        vx_ = vy_ = 0;
    }
    carId_ = car->id();
    carX_ = p.x;
    carY_ = p.y;
}

void RunReport::noteSounds(const Engine& engine) {
    const std::uint64_t frame = engine.time().frame;
    for (const AudioSource* source : engine.components<AudioSource>()) {
        Seen& seen = playsSeen_[{source->object().id(), source}];
        seen.frame = frame;
        // A source started twice in one frame is heard once.
        if (source->plays() == seen.plays) continue;
        seen.plays = source->plays();
        sounds_.append(listEntry({{"t", shortest(static_cast<float>(engine.time().unscaledNow))},
                                  {"clip", source->clip},
                                  {"volume", shortest(source->volume)},
                                  {"pitch", shortest(source->pitch)}}));
    }
    // A source leaves the list only when it is destroyed, and never comes back.
    std::erase_if(playsSeen_, [frame](const auto& entry) { return entry.second.frame != frame; });
}

namespace {
bool onCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->get<Widget>()) return true;
    return false;
}
}  // namespace

void RunReport::sample(double t, const Engine& engine) {
    if (!target_) return;
    nlohmann::ordered_json s;
    s["t"] = shortest(static_cast<float>(t));
    s["scene"] = engine.activeScene();
    GameManager* run = engine.findFirst<GameManager>();
    s["fuel"] = run ? nlohmann::ordered_json(shortest(run->TotalFuel)) : nlohmann::ordered_json();
    s["distance"] = run ? nlohmann::ordered_json(shortest(run->DistanceTemp)) : nlohmann::ordered_json();
    s["coins"] = run ? nlohmann::ordered_json(run->coins()) : nlohmann::ordered_json();
    if (GameObject* car = engine.findWithTag("Player")) {
        Vec3 p = car->position();
        bool known = car->id() == carId_;
        nlohmann::ordered_json c = {{"x", shortest(p.x)}, {"y", shortest(p.y)}, {"angle", shortest(car->rotation())},
                                    {"vx", shortest(known ? vx_ : 0.f)}, {"vy", shortest(known ? vy_ : 0.f)}};
        if (auto* body = car->get<RigidBody2D>()) {
            // The body's own velocity once there is one: exact, not a difference of frames.
            Vec2 v = body->velocity();
            c["vx"] = shortest(v.x);
            c["vy"] = shortest(v.y);
            c["kinematic"] = body->isKinematic();
        }
        if (auto* drive = car->get<CarController>()) {
            c["grounded"] = drive->isGrounded;
            c["speed"] = shortest(drive->speed);
            c["motorSpeed"] = drive->motorWheel ? nlohmann::ordered_json(shortest(drive->motorWheel->motor().motorSpeed))
                                                : nlohmann::ordered_json();
        }
        s["car"] = std::move(c);
    } else {
        s["car"] = nullptr;
    }
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    nlohmann::ordered_json at = nlohmann::ordered_json::object();
    for (const std::string& name : watch_) {
        auto found = findObjectsByPath(engine, name);
        GameObject* o = found.size() == 1 ? found.front() : nullptr;
        shown[name] = o ? nlohmann::ordered_json(o->shown()) : nlohmann::ordered_json();
        if (auto* label = o ? o->get<TextLabel>() : nullptr) texts[name] = label->text;
        if (o && !onCanvas(*o)) at[name] = {shortest(o->position().x), shortest(o->position().y)};
    }
    s["shown"] = std::move(shown);
    // What the watched text labels show, so a reviewer can see the display follow the run.
    s["texts"] = std::move(texts);
    // Where the watched objects of the world stand (a falling crate, a rope's link). Panels
    // and labels stand on the canvas, not in the world, so a run watching only those reports
    // no such field.
    if (!at.empty()) s["at"] = std::move(at);
    samples_.append(listEntry(s));
}

void RunReport::field(const char* name) {
    std::fputs(firstField_ ? "{\n  " : ",\n  ", out_);
    firstField_ = false;
    std::fputs(jsonText(name, 1).c_str(), out_);
    std::fputs(": ", out_);
}

void RunReport::block(const char* name, const char* brackets, bool empty, const std::function<void()>& entries) {
    field(name);
    if (empty) {
        std::fputc(brackets[0], out_);
        std::fputc(brackets[1], out_);
        return;
    }
    std::fputc(brackets[0], out_);
    std::fputs("\n", out_);
    entries();
    std::fputs("\n  ", out_);
    std::fputc(brackets[1], out_);
}

void RunReport::value(const char* name, const nlohmann::ordered_json& v) {
    field(name);
    std::fputs(jsonText(v, 1).c_str(), out_);
}

void RunReport::finishRun(const Engine& engine, double seconds, long long frames) {
    if (!target_) return;
    out_ = *target_ == "-" ? stdout : std::fopen(target_->c_str(), "wb");
    if (!out_) throw std::invalid_argument("cannot write the report to " + *target_);
    value("scene", engine.activeScene());
    value("seconds", seconds);
    value("frames", frames);
    block("samples", "[]", samples_.empty(), [this] { samples_.copyTo(out_); });
    const auto& lines = engine.log().lines();
    block("log", "[]", lines.empty(), [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) std::fputs(",\n", out_);
            std::fputs(listEntry({{"t", shortest(static_cast<float>(lines[i].time))}, {"text", lines[i].text}}).c_str(), out_);
        }
    });
}

void RunReport::finish(const SavedProgress& store, const nlohmann::ordered_json& more) {
    if (!target_) return;
    const auto entries = store.snapshot();
    block("store", "{}", entries.empty(), [&] {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& [key, stored] = entries[i];
            nlohmann::ordered_json v;
            if (auto* n = std::get_if<int>(&stored)) v = *n;
            else if (auto* f = std::get_if<float>(&stored)) v = shortest(*f);
            else v = std::get<std::string>(stored);
            std::fputs(i > 0 ? ",\n    " : "    ", out_);
            std::fputs((jsonText(key, 2) + ": " + jsonText(v, 2)).c_str(), out_);
        }
    });
    // Every sound started: when, which clip, how loud and at what pitch, as it was at the
    // end of the frame it started in.
    block("sounds", "[]", sounds_.empty(), [this] { sounds_.copyTo(out_); });
    // A wall-clock figure: only a windowed run has one, so a headless report stays the same
    // byte for byte on every machine.
    if (firstFrameSeconds_ >= 0) value("firstFrameSeconds", firstFrameSeconds_);
    for (const auto& [name, v] : more.items()) value(name.c_str(), v);
    std::fputs(firstField_ ? "{}\n" : "\n}\n", out_);
    const bool written = std::fflush(out_) == 0 && !std::ferror(out_);
    if (out_ != stdout) std::fclose(out_);
    out_ = nullptr;
    if (!written) throw std::invalid_argument("cannot write the report to " + *target_);
}

void RunReport::firstFrameDrawn(double secondsSinceStart) {
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = secondsSinceStart;
}

}  // namespace crestline
