// The skeletal model reader on any input, and every runtime operation on what it read:
// instances, poses, animations, mesh copies, bindings, deformation and texture copies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/granny/granny.h"

namespace {

// Tells whether every bone index of the binding lies inside the pose. WalkModels asks this before
// deforming, because the deformer picks its matrices from the pose's array by these indices. A
// binding without bones gives false too, so it is not deformed.
bool BindingFitsPose(const granny_mesh_binding* binding, const granny_world_pose* pose) {
    const int count = GrannyGetMeshBindingBoneCount(binding);
    const int* bones = GrannyGetMeshBindingToBoneIndices(binding);
    for (int i = 0; i < count; ++i) {
        if (bones[i] < 0 || bones[i] >= GrannyGetWorldPoseBoneCount(pose)) {
            return false;
        }
    }
    return count > 0;
}

// Takes each model through a full life: instance, controls, poses, then its meshes, and frees them
// in reverse order. The entry point calls it a second time after sections are freed, so nothing
// here may count on bulk data being present. The sum only gives the reads a use.
double WalkModels(granny_file_info& info) {
    double sum = 0.0;
    for (const granny_model& model : info.Models) {
        granny_model_instance* instance = GrannyInstantiateModel(&model);
        const granny_skeleton* skeleton = GrannyGetSourceSkeleton(instance);
        // A model without a skeleton counts as zero bones: both poses are then made for 0 bones,
        // and the matrix asked for below has index -1.
        const int bones = skeleton != nullptr ? static_cast<int>(skeleton->Bones.size()) : 0;
        for (const granny_animation& animation : info.Animations) {
            if (granny_control* control = GrannyPlayControlledAnimation(0.0f, &animation, instance)) {
                GrannySetControlLoopCount(control, 0);
                // Hands the control's release over to the library, so the pointer is not kept past
                // this block.
                GrannyFreeControlOnceUnused(control);
            }
        }
        granny_local_pose* local = GrannyNewLocalPose(bones);
        granny_world_pose* world = GrannyNewWorldPose(bones);
        for (float seconds : {0.0f, 0.5f, 7.25f}) {
            GrannySetModelClock(instance, seconds);
            GrannySampleModelAnimations(instance, 0, bones, local);
            GrannyBuildWorldPose(skeleton, 0, bones, local, nullptr, world);
            // Asks for the last bone's matrix, index 19 of 20 bones; a null result adds nothing.
            // Element 12 starts the fourth row of four.
            if (const float* matrix = GrannyGetWorldPoseComposite4x4(world, bones - 1)) {
                sum += matrix[12];
            }
        }
        GrannyFreeCompletedModelControls(instance);
        for (const granny_model_mesh_binding& binding : model.MeshBindings) {
            const granny_mesh* mesh = binding.Mesh;
            if (mesh == nullptr) {
                continue;
            }
            granny_mesh_binding* bound = GrannyNewMeshBinding(mesh, skeleton, skeleton);
            const int vertexCount = GrannyGetMeshVertexCount(mesh);
            // The vector starts zeroed, so the sum below reads defined values even where the copy
            // writes nothing.
            std::vector<granny_pnt332_vertex> vertices(static_cast<std::size_t>(vertexCount));
            GrannyCopyMeshVertices(mesh, &GrannyPNT332VertexType, vertices.data());
            std::vector<std::uint16_t> indices(static_cast<std::size_t>(GrannyGetMeshIndexCount(mesh)));
            // The 2 is the index size in bytes and must match the vector's 16-bit elements.
            GrannyCopyMeshIndices(mesh, 2, indices.data());
            // As the model resource deforms: with the pose's matrices, when every bound bone is in it.
            if (bound != nullptr && !GrannyMeshIsRigid(mesh) && BindingFitsPose(bound, world)) {
                if (granny_mesh_deformer* deformer =
                        GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), &GrannyPNT332VertexType, 2)) {
                    // Writes over the vertices copied above, in the same array; vertexCount sized
                    // that array, so it also bounds this write.
                    GrannyDeformVertices(deformer, GrannyGetMeshBindingToBoneIndices(bound),
                                         GrannyGetWorldPoseComposite4x4Array(world), vertexCount,
                                         GrannyGetMeshVertices(mesh), vertices.data());
                    GrannyFreeMeshDeformer(deformer);
                }
            }
            for (const granny_pnt332_vertex& vertex : vertices) {
                sum += vertex.Position[0];
            }
            GrannyFreeMeshBinding(bound);
        }
        GrannyFreeWorldPose(world);
        GrannyFreeLocalPose(local);
        GrannyFreeModelInstance(instance);
    }
    return sum;
}

double WalkTextures(const granny_file_info& info) {
    double sum = 0.0;
    for (const granny_material& material : info.Materials) {
        if (const granny_texture* texture = GrannyGetMaterialTextureByType(&material, 2)) {
            sum += texture->Width;
        }
    }
    for (const granny_texture& texture : info.Textures) {
        // Goes one past the last image on purpose: 3 images give indices 0 to 3, and a texture
        // without images is still asked for index 0.
        for (int image = 0; image < static_cast<int>(texture.Images.size()) + 1; ++image) {
            // A size outside 1 to 256 becomes 1, each side by itself: 300 by 64 is copied as 1 by
            // 64, into 256 bytes. The buffer thus never exceeds 262,144 bytes, and the product
            // cannot overflow.
            const int width = texture.Width > 0 && texture.Width <= 256 ? texture.Width : 1;
            const int height = texture.Height > 0 && texture.Height <= 256 ? texture.Height : 1;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
            if (GrannyCopyTextureImage(&texture, image, 0, &GrannyRGBA8888PixelFormat, width, height, width * 4,
                                       pixels.data())) {
                sum += pixels[0];
            }
        }
        sum += GrannyTextureHasAlpha(&texture) ? 1 : 0;
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    granny_file* file = GrannyReadEntireFileFromMemory(static_cast<int>(size), data);
    if (file == nullptr) {
        return 0;
    }
    double sum = 0.0;
    if (granny_file_info* info = GrannyGetFileInfo(file)) {
        sum += WalkModels(*info) + WalkTextures(*info);
        // Freed sections leave the objects readable, without their bulk data.
        for (int section = 1; section <= 5; ++section) {
            GrannyFreeFileSection(file, section);
        }
        // Only the models are walked again; the textures are read just once, before the sections
        // go.
        sum += WalkModels(*info);
    }
    GrannyFreeFile(file);
    fuzzsupport::Keep(sum);
    return 0;
}
