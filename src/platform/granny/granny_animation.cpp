// Model instances, animation controls on the model clock, pose sampling and the
// timing helpers.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/granny/granny_objects.h"

namespace {

// The control's time inside its animation: repeating, or held at the end once it has
// played its loops.
float LocalTime(const granny_control& control) {
    const float duration = control.Animation->Duration;
    const float raw = control.Clock - control.StartTime;
    // Written as negated comparisons so that a NaN time also gives 0. A clock that has not passed
    // the start holds the first moment, and an animation without length never reaches fmod with a
    // zero divisor.
    if (!(raw > 0.0f) || !(duration > 0.0f)) {
        return 0.0f;
    }
    // With duration 2 and loop count 3, a raw time of 6 gives 2, the last pose; fmod would give 0
    // and snap back to the first. Raw time 5 falls through to fmod and gives 1.
    if (control.LoopCount > 0 && raw >= duration * static_cast<float>(control.LoopCount)) {
        return duration;
    }
    return std::fmod(raw, duration);
}

bool IsFinished(const granny_control& control) {
    // Uses the same threshold as LocalTime, so a control counts as finished exactly when its pose
    // is held at the end. Loop count 0 never finishes.
    return control.LoopCount > 0 &&
           control.Clock - control.StartTime >= control.Animation->Duration * static_cast<float>(control.LoopCount);
}

// The value of a key track at time t, linear between keys and held before the first
// and after the last; false for a track without keys.
template <class Key> bool SampleKeys(const std::vector<Key>& keys, float t, int count, float* out) {
    // The output is left untouched here, so the value the caller put there beforehand stands.
    if (keys.empty()) {
        return false;
    }
    if (t <= keys.front().Time || keys.size() == 1) {
        std::memcpy(out, keys.front().Value, sizeof(float) * static_cast<std::size_t>(count));
        return true;
    }
    if (t >= keys.back().Time) {
        std::memcpy(out, keys.back().Value, sizeof(float) * static_cast<std::size_t>(count));
        return true;
    }
    // Needs keys sorted by time. The checks above keep t strictly between the first and last key,
    // so both neighbours exist and b.Time is above a.Time, even among keys with equal times. With
    // keys at 0, 1 and 3 and t = 1.5, a is the key at 1, b the key at 3, and f is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.Time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float f = (t - a.Time) / (b.Time - a.Time);
    float sign = 1.0f;
    if (count == 4) {
        // Orientations take the shorter way round.
        float dot = 0.0f;
        for (int i = 0; i < 4; ++i) {
            dot += a.Value[i] * b.Value[i];
        }
        // A quaternion and its negative are the same rotation, so b is negated when it points away
        // from a.
        sign = dot < 0.0f ? -1.0f : 1.0f;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = a.Value[i] + (sign * b.Value[i] - a.Value[i]) * f;
    }
    // Mixing component by component shortens the quaternion, so it is brought back to unit length.
    if (count == 4) {
        granny_math::NormalizeQuaternion(out);
    }
    return true;
}

// Running sum of the transforms the controls give one bone.
struct Blend {
    // Number of transforms added. Each one has equal weight, and Result divides by this.
    int count = 0;
    float position[3] = {};
    float orientation[4] = {};
    float scale[3] = {};

    void Add(const granny_transform& t) {
        float dot = 0.0f;
        for (int i = 0; i < 4; ++i) {
            dot += orientation[i] * t.Orientation[i];
        }
        // Opposite signs of the same rotation would cancel in the sum, so each orientation is
        // first turned to the side of the running sum.
        const float sign = (count > 0 && dot < 0.0f) ? -1.0f : 1.0f;
        for (int i = 0; i < 3; ++i) {
            position[i] += t.Position[i];
            scale[i] += t.Scale[i];
        }
        for (int i = 0; i < 4; ++i) {
            orientation[i] += sign * t.Orientation[i];
        }
        ++count;
    }

    void Result(granny_transform& t) const {
        // At least one Add must have come before. Two controls placing a bone at x = 1 and x = 3
        // give x = 2.
        const float k = 1.0f / static_cast<float>(count);
        for (int i = 0; i < 3; ++i) {
            t.Position[i] = position[i] * k;
            t.Scale[i] = scale[i] * k;
        }
        // The sum is not scaled by k, because normalising removes its length anyway.
        std::memcpy(t.Orientation, orientation, sizeof(orientation));
        // If the summed orientation cannot be normalised, the whole transform becomes identity,
        // including the position and scale just written.
        if (!granny_math::NormalizeQuaternion(t.Orientation)) {
            granny_math::MakeIdentityTransform(t);
        }
    }
};

void Detach(granny_control* control) {
    granny_model_instance* instance = control->Instance;
    if (instance != nullptr) {
        auto& list = instance->Controls;
        list.erase(std::remove(list.begin(), list.end(), control), list.end());
        control->Instance = nullptr;
    }
}

} // namespace

granny_model_instance* GrannyInstantiateModel(const granny_model* model) {
    // Refusing a model without a skeleton here lets the other functions follow Model->Skeleton
    // unchecked.
    if (model == nullptr || model->Skeleton == nullptr) {
        return nullptr;
    }
    auto* instance = new granny_model_instance;
    // Only the pointer is kept, so the model must outlive the instance.
    instance->Model = model;
    return instance;
}

void GrannyFreeModelInstance(granny_model_instance* instance) {
    if (instance == nullptr) {
        return;
    }
    for (granny_control* control : instance->Controls) {
        // Clearing the link keeps a later GrannyFreeControl from reaching into the deleted
        // instance's list. Controls not handed over still belong to the caller.
        control->Instance = nullptr;
        if (control->FreeOnceUnused) {
            delete control;
        }
    }
    delete instance;
}

const granny_skeleton* GrannyGetSourceSkeleton(const granny_model_instance* instance) {
    return instance != nullptr ? instance->Model->Skeleton : nullptr;
}

granny_control* GrannyPlayControlledAnimation(float startTime, const granny_animation* animation,
                                              granny_model_instance* instance) {
    if (animation == nullptr || instance == nullptr) {
        return nullptr;
    }
    auto* control = new granny_control;
    control->Instance = instance;
    control->Animation = animation;
    control->StartTime = startTime;
    // The control stands at its beginning until the next GrannySetModelClock, whatever the
    // instance's clock says now.
    control->Clock = startTime;
    const granny_skeleton& skeleton = *instance->Model->Skeleton;
    // One entry per skeleton bone, -1 where the animation has no track for it. Names are matched
    // once here, so sampling needs only an index; the first track of a name wins.
    control->TrackOfBone.assign(skeleton.Bones.size(), -1);
    for (std::size_t b = 0; b < skeleton.Bones.size(); ++b) {
        for (std::size_t t = 0; t < animation->TransformTracks.size(); ++t) {
            if (animation->TransformTracks[t].Name == skeleton.Bones[b].Name) {
                control->TrackOfBone[b] = static_cast<int>(t);
                break;
            }
        }
    }
    instance->Controls.push_back(control);
    return control;
}

void GrannySetControlLoopCount(granny_control* control, int loopCount) {
    if (control != nullptr) {
        // Negative counts become 0, which means repeating for ever.
        control->LoopCount = std::max(loopCount, 0);
    }
}

void GrannySetControlActive(granny_control* control, bool active) {
    if (control != nullptr) {
        control->Active = active;
    }
}

bool GrannyControlIsActive(const granny_control* control) { return control != nullptr && control->Active; }

void GrannyFreeControl(granny_control* control) {
    if (control == nullptr) {
        return;
    }
    // Must come before the delete, or the instance would keep a dangling pointer in its list.
    Detach(control);
    delete control;
}

void GrannyFreeControlOnceUnused(granny_control* control) {
    if (control == nullptr) {
        return;
    }
    if (control->Instance == nullptr) {
        delete control; // nothing will ever use it again
        return;
    }
    control->FreeOnceUnused = true;
}

float GrannyGetControlDurationLeft(const granny_control* control) {
    if (control == nullptr) {
        return 0.0f;
    }
    if (control->LoopCount == 0) {
        return std::numeric_limits<float>::max();
    }
    const float end = control->Animation->Duration * static_cast<float>(control->LoopCount);
    // Before the start the wait is included: duration 2, one loop and a clock 1 second early give
    // 3.
    return std::max(0.0f, end - (control->Clock - control->StartTime));
}

void GrannySetModelClock(granny_model_instance* instance, float seconds) {
    if (instance == nullptr) {
        return;
    }
    instance->Clock = seconds;
    // Inactive controls move on too, so one switched on again resumes at the current clock, not
    // where it stopped.
    for (granny_control* control : instance->Controls) {
        control->Clock = seconds;
    }
}

void GrannySampleModelAnimations(granny_model_instance* instance, int firstBone, int boneCount,
                                 granny_local_pose* pose) {
    if (instance == nullptr || pose == nullptr || firstBone < 0) {
        return;
    }
    const granny_skeleton& skeleton = *instance->Model->Skeleton;
    const int end = std::min({firstBone + std::max(boneCount, 0), static_cast<int>(skeleton.Bones.size()),
                              GrannyGetLocalPoseBoneCount(pose)});
    for (int bone = firstBone; bone < end; ++bone) {
        const granny_transform& rest = skeleton.Bones[static_cast<std::size_t>(bone)].LocalTransform;
        Blend blend;
        for (const granny_control* control : instance->Controls) {
            const int track = control->Active ? control->TrackOfBone[static_cast<std::size_t>(bone)] : -1;
            if (track < 0) {
                continue;
            }
            const granny_transform_track& keys = control->Animation->TransformTracks[static_cast<std::size_t>(track)];
            const float t = LocalTime(*control);
            // Starting from the rest transform means a track lacking, say, scale keys keeps the
            // rest scale.
            granny_transform sampled = rest;
            SampleKeys(keys.PositionKeys, t, 3, sampled.Position);
            SampleKeys(keys.OrientationKeys, t, 4, sampled.Orientation);
            SampleKeys(keys.ScaleKeys, t, 3, sampled.Scale);
            blend.Add(sampled);
        }
        granny_transform& out = pose->Transforms[static_cast<std::size_t>(bone)];
        // Bones that no active control has a track for take the rest pose, which also keeps Result
        // from dividing by zero.
        if (blend.count == 0) {
            out = rest;
        } else {
            blend.Result(out);
        }
    }
}

void GrannyFreeCompletedModelControls(granny_model_instance* instance) {
    if (instance == nullptr) {
        return;
    }
    auto& list = instance->Controls;
    // A partition, not a remove, because the controls moved to the tail must still be valid
    // pointers to delete. Finished controls that were not handed over stay in the list.
    auto done = std::stable_partition(list.begin(), list.end(), [](const granny_control* control) {
        return !(control->FreeOnceUnused && IsFinished(*control));
    });
    for (auto it = done; it != list.end(); ++it) {
        delete *it;
    }
    list.erase(done, list.end());
}

void GrannyGetSystemSeconds(granny_system_clock* result) {
    if (result != nullptr) {
        // A steady clock never runs backwards, but its values only mean something as differences.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        result->Nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    }
}

float GrannyGetSecondsElapsed(const granny_system_clock* start, const granny_system_clock* end) {
    if (start == nullptr || end == nullptr) {
        return 0.0f;
    }
    // Subtracting whole nanoseconds first keeps short intervals exact; a float could not hold the
    // large absolute times.
    return static_cast<float>(static_cast<double>(end->Nanoseconds - start->Nanoseconds) * 1e-9);
}
