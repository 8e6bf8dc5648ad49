// Small skeletal models for tests, described for the writer in tools/.
//
// The two-bone bar: bone "root" at the origin and bone "tip" one unit along x below it.
// Its weighted mesh "bar" has three vertices, each with normal (0, 1, 0):
//   0: (0, 0, 0)   all on root
//   1: (1.5, 0, 0) 128 on root, 127 on tip
//   2: (2, 0, 0)   all on tip
// and one triangle (0, 1, 2). The bend animation lasts 1 s: root stays moved to (0, 0, 3);
// tip turns from no rotation at 0 s to 90 degrees about z at 1 s (x goes to y).
#pragma once

#include <string>

#include "skeletal_model_writer.h"

namespace testsupport {

skm::Skeleton TwoBoneSkeleton();
skm::Mesh TwoBoneBarMesh();
skm::Animation BendAnimation();
// The skeleton, the bar mesh and a model of both.
skm::File TwoBoneBar();
// A rigid mesh of one triangle (1, 0, 0), (2, 0, 0), (2, 1, 0) on the given bone.
skm::Mesh RigidTriangle(const std::string& name, const std::string& bone);
// A file with the two-bone skeleton, a model and the animation only (an animation file).
skm::File BendAnimationFile();
// Checks three floats against a point, to 1e-5.
void ExpectPoint(const float* actual, float x, float y, float z);
// A 2 x 2 RGBA image: the four pixels given as 0xRRGGBBAA.
skm::Texture SmallTexture(const std::string& name, unsigned p0, unsigned p1, unsigned p2, unsigned p3);

} // namespace testsupport
