#include "report.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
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

void RunReport::afterFrame(const Engine& engine, double frameSeconds) {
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
    for (const AudioSource* source : engine.components<AudioSource>()) {
        int& seen = playsSeen_[{source->object().id(), source}];
        // A source started twice in one frame is heard once.
        if (source->plays() == seen) continue;
        seen = source->plays();
        sounds_.push_back({{"t", shortest(static_cast<float>(engine.time().unscaledNow))},
                           {"clip", source->clip},
                           {"volume", shortest(source->volume)},
                           {"pitch", shortest(source->pitch)}});
    }
}

namespace {
bool onCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->get<Widget>()) return true;
    return false;
}
}  // namespace

void RunReport::sample(double t, const Engine& engine) {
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
    samples_.push_back(std::move(s));
}

nlohmann::ordered_json RunReport::finish(const Engine& engine, double seconds, long long frames) const {
    nlohmann::ordered_json report;
    report["scene"] = engine.activeScene();
    report["seconds"] = seconds;
    report["frames"] = frames;
    report["samples"] = samples_;
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (auto& line : engine.log().lines())
        log.push_back({{"t", shortest(static_cast<float>(line.time))}, {"text", line.text}});
    report["log"] = std::move(log);
    // The snapshot's keys are unique and in order already: appended as they come, since the
    // ordered object's own insert looks every earlier key over (a million keys would never end).
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    auto& entries = store.get_ref<nlohmann::ordered_json::object_t&>();
    for (auto& [key, value] : engine.store().snapshot()) {
        if (auto* i = std::get_if<int>(&value)) entries.emplace_back(key, *i);
        else if (auto* f = std::get_if<float>(&value)) entries.emplace_back(key, shortest(*f));
        else entries.emplace_back(key, std::get<std::string>(value));
    }
    report["store"] = std::move(store);
    // Every sound started: when, which clip, how loud and at what pitch, as it was at the
    // end of the frame it started in.
    report["sounds"] = sounds_;
    // A wall-clock figure: only a windowed run has one, so a headless report stays the same
    // byte for byte on every machine.
    if (firstFrameSeconds_ >= 0) report["firstFrameSeconds"] = firstFrameSeconds_;
    return report;
}

void RunReport::firstFrameDrawn(double secondsSinceStart) {
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = secondsSinceStart;
}

void writeReport(const nlohmann::ordered_json& report, const std::string& target) {
    // Texts come from anywhere (stored values, names on the command line, file paths) and
    // need not be UTF-8; the report shows a bad byte as U+FFFD and leaves the source alone.
    std::string text = report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text)) throw std::invalid_argument("cannot write the report to " + target);
}

}  // namespace crestline
