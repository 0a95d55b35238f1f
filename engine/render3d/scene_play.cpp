// CScene::Update and CScene::Draw: the channels at a frame time, the items' matrices up
// their parent chains, culling, and the visible objects drawn with the scene shader.

#include <cmath>

#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/frustum.h"
#include "graphics/view_projection.h"
#include "render3d/camera.h"
#include "render3d/scene.h"
#include "render3d/shader.h"

namespace qen = formats::qen;

namespace {

// A rotation channel's value as a 16-bit angle: truncated toward zero; only the low 16 bits
// of an angle count, so whole turns are taken off first (a non-finite value is no turn).
int AngleUnits(float value) {
    // Converting NaN or an infinity to int is undefined in C++, so such a value leaves here as
    // angle 0.
    if (!std::isfinite(value)) return 0;
    // fmod keeps the sign, so the result lies between -65535 and 65535 and fits an int: -70000.9
    // becomes -70000, then -4464, the same direction without the whole turn.
    return static_cast<int>(std::fmod(std::trunc(value), 65536.0f));
}

// Position, rotation and (`scaled`, else 1) scale from the channels at `t`.
void Evaluate(CSceneModelData* item, float t, bool scaled) {
    const auto at = [&](int channel, float fallback) {
        return item->channels[std::size_t(channel)].Evaluate(t, fallback);
    };
    item->position[0] = at(qen::kPositionX, 0.0f);
    item->position[1] = at(qen::kPositionY, 0.0f);
    item->position[2] = at(qen::kPositionZ, 0.0f);
    item->rotation[0] = at(qen::kPitch, 0.0f);
    item->rotation[1] = at(qen::kHeading, 0.0f);
    item->rotation[2] = at(qen::kBank, 0.0f);
    // Relies on the three scale channels having consecutive numbers from kScaleX. The camera is
    // evaluated with `scaled` false, so its local matrix holds no scale for Inverted to undo.
    for (int i = 0; i < 3; ++i)
        item->scale[i] = scaled ? at(qen::kScaleX + i, 1.0f) : 1.0f;
}

// local = pivot x S x RZ(bank) x RX(pitch) x RY(heading) x T(position).
void MakeLocal(CSceneModelData* item) {
    // `step` is a scratch matrix that each call refills before it is multiplied in. Vectors are
    // rows here, so the leftmost factor acts first: scaling comes before the turns and stretches
    // the item along its own axes, and the position is added last, unturned.
    CMatrix step;
    item->local = item->pivot;
    item->local *= step.Scaling(item->scale[0], item->scale[1], item->scale[2]);
    item->local *= step.RotationZ(AngleUnits(item->rotation[2]));
    item->local *= step.RotationX(AngleUnits(item->rotation[0]));
    item->local *= step.RotationY(AngleUnits(item->rotation[1]));
    item->local *= step.Translation(item->position[0], item->position[1], item->position[2]);
}

// T(-position) x RY(-heading) x RX(-pitch) x RZ(-bank) x pivot: the inverse of an unscaled
// local matrix.
CMatrix Inverted(const CSceneModelData& item) {
    // Undoes MakeLocal's steps in the opposite order. The angle is negated after AngleUnits, so
    // each turn cancels the very whole-unit angle that MakeLocal used.
    CMatrix m, step;
    m.Translation(-item.position[0], -item.position[1], -item.position[2]);
    m *= step.RotationY(-AngleUnits(item.rotation[1]));
    m *= step.RotationX(-AngleUnits(item.rotation[0]));
    m *= step.RotationZ(-AngleUnits(item.rotation[2]));
    m *= item.pivot;
    return m;
}

} // namespace

void CScene::Update(float frameTime) {
    // Without a camera nothing is evaluated, and the matrices and visible flags keep their last
    // values; Draw makes the same test.
    if (camera_ == nullptr) return;
    Evaluate(camera_, frameTime, false);
    MakeLocal(camera_);
    // All local matrices are made before any world matrix, because a parent may stand later in the
    // list than its child.
    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        auto* item = static_cast<CSceneModelData*>(object);
        Evaluate(item, frameTime, true);
        MakeLocal(item);
    }

    // Parent chains end (the loader cut every loop).
    camera_->world.Identity();
    // Builds the view matrix, not the camera's placement: each parent's inverse goes on the left
    // of what is there. For a camera C under P under Q the result is inv(Q) x inv(P) x inv(C), so
    // a world point is taken into Q's space first and the camera's last.
    for (const CSceneModelData* item = camera_; item != nullptr; item = item->parent) {
        CMatrix m = Inverted(*item);
        m *= camera_->world;
        camera_->world = m;
    }
    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        auto* item = static_cast<CSceneModelData*>(object);
        item->world = item->local;
        // Multiplies the ancestors' local matrices, never their world matrices, which may still be
        // those of the frame before when the parent comes later in the list.
        for (const CSceneModelData* up = item->parent; up != nullptr; up = up->parent)
            item->world *= up->local;
    }

    // camera_->world already is the view matrix, so it is copied without inverting. These calls
    // come before the bounds tests below and before Draw, which fetches the combined matrix from
    // the graphics module.
    view_ = camera_->world;
    SetProjectionMatrix(projection_);
    SetViewMatrix(view_);
    UpdateTransform();

    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        auto* item = static_cast<CSceneModelData*>(object);
        // Cleared before the model test, so an item without a model stays hidden and Draw never
        // reaches its null model.
        item->visible = 0;
        if (item->model == nullptr) continue;
        ComputeFrustumPlanes(&item->boundsMin, &item->boundsMax, item->corners, item->planes,
                             &item->world);
        item->visible = CheckVisible(item->corners, item->planes);
    }
}

void CScene::Draw() {
    IDirect3DDevice8* device = GetDevice();
    const DWORD shader = GetSceneShader();
    if (camera_ == nullptr || device == nullptr || shader == kNoShader) return;
    SetRenderState(D3DRS_LIGHTING, 0);
    CMatrix viewProjection;
    GetViewProjectionMatrix(&viewProjection);
    device->SetVertexShader(shader);
    // Register 4 follows the four registers of the matrix. The colour is the same for the whole
    // scene, so it is set once, outside the loop.
    device->SetVertexShaderConstant(4, colour_, 1);

    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        const auto* item = static_cast<const CSceneModelData*>(object);
        if (item->visible == 0) continue;
        CMatrix transform, transposed;
        transform.SetMultiply(item->world, viewProjection);
        // The engine's matrices are for row vectors, while a vertex shader takes the dot product
        // of the position with one register per output component. The transpose puts each column
        // into one register, 0 to 3.
        transposed.SetTranspose(transform);
        device->SetVertexShaderConstant(0, transposed.GetD3DXMatrix(), 4);
        CListBase* layer = item->model;
        // An item's layers are neighbours in the model list starting at item->model; layerCount
        // stops the walk before it runs on into whatever follows them.
        for (std::int32_t i = 0; i < item->layerCount && layer != nullptr;
             ++i, layer = layer->GetNext()) {
            const auto* model = static_cast<const CSceneModel*>(layer);
            if (model->vertexBuffer == nullptr || model->indexBuffer == nullptr) continue;
            device->SetStreamSource(0, model->vertexBuffer, UINT(model->stride));
            device->SetIndices(model->indexBuffer, 0);
            for (CListBase* s = model->surfaces.GetTop(); s != nullptr; s = s->GetNext()) {
                const auto* surface = static_cast<const CSceneMaterial*>(s);
                // Whole triangles only: 8 indices give 2 triangles, and fewer than 3 indices give
                // none, so the surface is skipped before any state changes.
                const UINT triangles = UINT(surface->indexCount / 3);
                if (triangles == 0) continue;
                SetRenderState(D3DRS_ZENABLE, DWORD(surface->zEnable));
                SetRenderState(D3DRS_ZWRITEENABLE, DWORD(surface->zWrite));
                SetRenderState(D3DRS_CULLMODE,
                               surface->doubleSided != 0 ? D3DCULL_NONE : D3DCULL_CCW);
                ::SetTexture(surface->texture, 0);
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(model->vertexCount),
                                             UINT(surface->startIndex), triangles);
                AddPrimitiveCount(triangles);
            }
        }
    }
}
