/*
 * Draws debug lines, circles, spheres, boxes and gizmos by building their vertices on the stack.
 * The shape methods fill a `Geometry`, directly or through another shape, and `Submit` copies it
 * into room reserved from the primitive manager; the spokes that fill a disc go through
 * `QyDrawDebugLine` instead. Temporary materials carry the blend and depth state of a pass, and
 * several shapes draw a faint pass that ignores depth before a solid one. Shapes given in local
 * space set the shared world matrix and reset it afterwards. The two named materials are held from
 * `PostInit` to `PreShutdown`.
 */
#include "engine/render/QyDebugManager.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyMaths.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/draw/QyBlendAndTest.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDrawDebugLine.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr std::uint32_t kPlainWord = QyPrimManager::PLAIN_STATE_WORD;
// Line strip passes: faint without depth test or writes, then solid.
constexpr std::uint32_t kStripFaintWord = 0x843C59;
// By the masks in `DrawSolidBox` the two strip words differ in two fields only: the faint one has
// depth function 7 and depth write 0, the solid one 3 and 1.
constexpr std::uint32_t kStripSolidWord = 0x841C79;

// `alpha` is meant to be 0 to 255; higher bits fall off in the shift. 0xFF00FF00 with alpha 16
// gives 0x1000FF00.
std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) {
  return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// Red, green and blue scaled by `f` and truncated; the alpha given.
std::uint32_t Shade(std::uint32_t colour, float f, std::uint32_t alpha) {
  // Each channel is clamped before the cast, so a factor above 1 cannot spill into the next
  // channel. A channel of 0x80 scaled by 0.85 is 108.8 and becomes 108.
  auto channel = [&](int shift) {
    const float scaled = static_cast<float>((colour >> shift) & 0xFFu) * f;
    return static_cast<std::uint32_t>(std::clamp(scaled, 0.0f, 255.0f)) << shift;
  };
  return channel(16) | channel(8) | channel(0) | (alpha << 24);
}

std::uint32_t WriteField(std::uint32_t word, QyMaterialStateField field, std::uint32_t value) {
  return QY_MATERIAL_STATE_BITS[field].Write(word, value);
}

QyVector3 Scaled(const QyVector3& v, float s) {
  return QyVector3(v.x * s, v.y * s, v.z * s);
}

// A row used as an axis: normalised when longer than 1e-7.
QyVector3 AxisRow(const QyMatrix44& m, int row) {
  QyVector3 v = QyMatrixRow(m, row);
  const float length = QyVector3::Length(v);
  // The scale of a matrix therefore does not change the size of a gizmo. A shorter row is returned
  // as it is, which avoids dividing by zero.
  if (length > 1e-7f) v = Scaled(v, 1.0f / length);
  return v;
}

// The frame of the arrow, cylinder and box face: main row, side rows 1 and 2.
struct AxisFrame {
  QyVector3 a, s1, s2, p;
};

AxisFrame FrameOf(const QyMatrix44& m, std::uint32_t axis) {
  // The rows are ordered so that, for a right-handed matrix, s2 x s1 points along the main row for
  // all three axes: y x z = x, z x x = y, x x y = z. Triangles built from the frame then wind the
  // same way whichever axis is asked for. An axis above 2 is taken as 0.
  static constexpr int kRows[3][3] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  const int* rows = kRows[axis == 1 || axis == 2 ? axis : 0];
  return {AxisRow(m, rows[0]), AxisRow(m, rows[1]), AxisRow(m, rows[2]), QyMatrixRow(m, 3)};
}

// The factor that keeps a gizmo's size on screen: the distance from the
// active camera (over all four components of the translation rows) times
// the tangent of half its vertical field of view; 1 without a camera.
float ScreenScale(const QyMatrix44& m, bool worldCamera) {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return 1.0f;
  // The flag picks which of the camera's matrices gives its position; `m` is compared with it as
  // it stands, so both must be in the same space.
  const QyMatrix44& place = worldCamera ? camera->GetWorldMatrix() : camera->GetLocalMatrix();
  float sum = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float d = m.m[3][i] - place.m[3][i];
    sum += d * d;
  }
  const float distance = sum < 0.0f ? 0.0f : std::sqrt(sum);
  // At distance 10 with a tangent of 0.5 the factor is 5, so a size of 2 becomes 10. A gizmo
  // exactly at the camera gets 0 and collapses to a point.
  return distance * camera->GetTanHalfFovY();
}

// Gives a temporary material with the state word set and no texture stages, or an empty pointer
// without a material manager. The caller must keep the returned pointer until `Submit` is done,
// since `Geometry` holds only a plain one.
QyNodePtr DebugTempMaterial(std::uint32_t word) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return {};
  QyNodePtr made = materials->AllocTempMaterial();
  if (auto* material = dynamic_cast<QyDefMaterialNode*>(made.Get())) {
    material->SetRenderStateWord(word);
    material->ClearStages();
  }
  return made;
}

std::uint32_t StateWordOf(const QyNodeBase* material, std::uint32_t fallback) {
  // The cast gives null both for a null pointer and for another kind of node, so either case ends
  // in the fallback.
  const auto* node = dynamic_cast<const QyDefMaterialNode*>(material);
  return node ? node->GetRenderStateWord() : fallback;
}

// The point at angle `theta` on a circle about the named axis.
QyVector3 CirclePoint(std::uint32_t axis, const QyVector3& centre, float radius, float theta) {
  const float c = std::cos(theta) * radius;
  const float s = std::sin(theta) * radius;
  switch (axis) {
    case 0:
      return QyVector3(centre.x, centre.y + c, centre.z + s);
    case 1:
      return QyVector3(centre.x + c, centre.y, centre.z + s);
    default:
      return QyVector3(centre.x + c, centre.y + s, centre.z);
  }
}

// The frame of a circle about `centre` that faces the active camera: its
// plane is perpendicular to the direction from the camera's position to
// the centre, its first axis across that direction and the camera's up
// axis. False without an active camera or with the centre at the camera.
struct FacingFrame {
  QyVector3 right, up, direction;
};

bool FacingFrameAt(const QyVector3& centre, FacingFrame& frame) {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return false;
  const QyMatrix44& eye = camera->GetWorldMatrix();
  QyVector3 direction = centre - QyMatrixRow(eye, 3);
  // There is no direction to face when the centre is at the camera. The caller's frame is left
  // unwritten in both false cases.
  if (QyVector3::Length(direction) <= 1e-7f) return false;
  direction.Normalise();
  QyVector3 right = QyVector3::Cross(AxisRow(eye, 1), direction);
  // Looking straight along the camera's up axis makes the cross product vanish, so the camera's
  // own first row stands in.
  if (QyVector3::Length(right) <= 1e-7f) right = AxisRow(eye, 0);
  right.Normalise();
  // Direction and right are unit length and perpendicular, so their cross product needs no
  // normalising.
  frame = {right, QyVector3::Cross(direction, right), direction};
  return true;
}

}  // namespace

QyDebugManager* QyDebugManager::ms_pInstance = nullptr;

QyDebugManager::QyDebugManager() {
  // The manager made last becomes the one `Find` answers.
  ms_pInstance = this;
}

QyDebugManager::~QyDebugManager() {
  // A manager that was already replaced must not clear the pointer of its successor. Nothing
  // brings back the one that was replaced.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyDebugManager::Init() {
  SetName("QyDebugManager");
  return 1;
}

int QyDebugManager::PostInit() {
  // Without a material manager both pointers stay empty and the method still answers 1; shapes
  // that fall back on them then submit a null material.
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
    m_pMaterial2D = materials->FindDefByName("Qy_Material_Debug_2D");
    m_pMaterial3D = materials->FindDefByName("Qy_Material_Debug_3D");
  }
  return 1;
}

void QyDebugManager::PreShutdown() {
  // The references are dropped before the base class shuts down; shapes drawn after this have no
  // default material.
  m_pMaterial2D.Release();
  m_pMaterial3D.Release();
  QyManagerBase::PreShutdown();
}

// --- World matrix --------------------------------------------------------------------------

void QyDebugManager::SetWorldMatrix(const QyMatrix44& matrix) {
  m_mWorld = matrix;
  m_bWorldMatrixSet = true;
  if (QyPrimManager* prims = QyPrimManager::Find()) {
    prims->SetWorldMatrix(matrix);
    prims->ForgetCurrentBatch();
  }
}

// Goes back to the default matrix, not to the one set before. A caller with a matrix of its own
// must set it again after a solid box, a meridian sphere, a sphere gizmo or a range sphere.
void QyDebugManager::ResetWorldMatrix() {
  SetWorldMatrix(QyMatrix44());
  // Has to follow the call above, which sets the flag to true.
  m_bWorldMatrixSet = false;
}

// --- Submission ------------------------------------------------------------------------------

void QyDebugManager::Submit(const Geometry& g) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || g.vertexCount == 0 || g.indexCount == 0 || !g.positions) return;
  QyPrimReservation room;
  // `textured` chooses the kind of vertex that is reserved. The layer and counts are the same
  // either way.
  const bool reserved =
      g.textured
          ? prims->AddPrimitives(g.material, g.type, g.indexCount, g.vertexCount, room, g.layer)
          : prims->AddColouredPrimitives(g.material, g.type, g.indexCount, g.vertexCount, room, g.layer);
  if (reserved) {
    for (std::uint32_t i = 0; i < g.vertexCount; ++i) {
      const QyVector3& p = g.positions[i];
      // Without texture coordinates all vertices sample the middle of the texture, (0.5, 0.5).
      const float u = g.texCoords ? g.texCoords[i * 2] : 0.5f;
      const float v = g.texCoords ? g.texCoords[i * 2 + 1] : 0.5f;
      // A colour array wins over the single colour of the shape.
      room.SetVertex(i, {p.x, p.y, p.z, g.colours ? g.colours[i] : g.colour, u, v});
    }
    // Indices naming a vertex past the request are drawn as its first vertex.
    for (std::uint32_t i = 0; i < g.indexCount; ++i) {
      // Without an index list the vertices are used in order: 0, 1, 2 and so on.
      const std::uint32_t index = g.indices ? g.indices[i] : i;
      room.SetIndex(i, index < g.vertexCount ? index : 0);
    }
    // The commit comes after the whole room is written and is skipped when the reservation failed.
    prims->CommitPrimitives(room, g.vertexCount, g.primitiveCount);
  }
  // Reached after a failed reservation as well, so whatever is drawn next does not continue the
  // batch of this shape.
  prims->ForgetCurrentBatch();
}

// Draws in one colour and without an index list, falling back on the 3D debug material. The
// primitive count is passed on as given, so it must fit the number of indices left after the limit
// below.
void QyDebugManager::DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind, const QyVector3* positions,
                                        QyRGBA colour, std::uint32_t indexCount, std::uint32_t vertexCount,
                                        std::uint32_t primitiveCount, std::uint32_t layer) {
  Geometry g;
  g.material = material ? material.Get() : m_pMaterial3D.Get();
  g.type = kind;
  g.positions = positions;
  g.colour = colour.value;
  g.indexCount = indexCount;
  g.vertexCount = vertexCount;
  g.primitiveCount = primitiveCount;
  g.layer = layer;
  g.textured = true;
  // Sequential indices past the vertices would name vertices never written.
  g.indexCount = std::min(indexCount, vertexCount);
  Submit(g);
}

void QyDebugManager::DrawPrimitives(QyNodePtr material, const QyVector3* positions, const QyRGBA* colours,
                                    std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t kind,
                                    std::uint32_t layer) {
  // The colours are handed on as an array of plain words, which works only while `QyRGBA` is
  // exactly one word in size.
  static_assert(sizeof(QyRGBA) == sizeof(std::uint32_t));
  Geometry g;
  g.material = material ? material.Get() : m_pMaterial3D.Get();
  g.type = kind;
  g.positions = positions;
  g.colours = colours ? &colours[0].value : nullptr;
  g.indexCount = std::min(indexCount, vertexCount);
  g.vertexCount = vertexCount;
  // Derived from the limited index count, so no primitive asks for an index that was cut off.
  g.primitiveCount = QyPrimManager::PrimitiveCount(kind, g.indexCount);
  g.layer = layer;
  Submit(g);
}

void QyDebugManager::DrawIndexedColoured(std::uint32_t type, const QyVector3* positions,
                                         const std::uint32_t* colours, const std::uint16_t* indices,
                                         std::uint32_t indexCount, std::uint32_t vertexCount,
                                         std::uint32_t primitiveCount, std::uint32_t layer) {
  // The state word is read from the plain material at the moment of the call. `DrawAxisArrow`
  // relies on this: it rewrites that word between calls to switch from its faint pass to its solid
  // one.
  const QyPrimManager* prims = QyPrimManager::Find();
  const QyNodePtr material =
      DebugTempMaterial(StateWordOf(prims ? prims->GetPlainMaterial() : nullptr, kPlainWord));
  Geometry g;
  g.material = material.Get();
  g.type = type;
  g.positions = positions;
  g.colours = colours;
  g.indices = indices;
  g.indexCount = indexCount;
  g.vertexCount = vertexCount;
  g.primitiveCount = primitiveCount;
  g.layer = layer;
  Submit(g);
}

// Takes only the state word from the given material, or the plain word when there is none;
// textures and colour constants are not carried over. `DrawIndexedTextured` is the variant that
// keeps them.
void QyDebugManager::DrawIndexedWithState(const IndexedDraw& draw) {
  const QyNodePtr material = DebugTempMaterial(StateWordOf(draw.material, kPlainWord));
  Geometry g;
  g.material = material.Get();
  g.type = draw.type;
  g.positions = draw.positions;
  g.colours = draw.colours;
  g.indices = draw.indices;
  g.indexCount = draw.indexCount;
  g.vertexCount = draw.vertexCount;
  g.primitiveCount = draw.primitiveCount;
  g.layer = draw.layer;
  Submit(g);
}

void QyDebugManager::DrawIndexedTextured(const IndexedDraw& draw) {
  // Works on a temporary copy, so the caller's material is not changed. What is copied is the
  // state word, stage 0, key word 0 and the colour constants; further stages are left behind.
  const QyNodePtr material = DebugTempMaterial(StateWordOf(draw.material, kPlainWord));
  auto* temp = dynamic_cast<QyDefMaterialNode*>(material.Get());
  const auto* source = dynamic_cast<const QyDefMaterialNode*>(draw.material);
  // A material without stages (an untextured rectangle's) gives a temporary
  // material without stages.
  if (temp && source && source->GetStageCount() > 0) temp->AddStage(source->GetStage(0));
  // Key word 0 carries the shader effect code and the shader state bits the
  // given material draws with; without a material the generator's default 0.
  if (temp) temp->GetKey().m_auiWords[0] = source ? source->GetKey().m_auiWords[0] : 0;
  // So do its colour constants (a material drawing half-value colours
  // doubles them).
  if (temp && source) {
    temp->m_ColourMul = source->m_ColourMul;
    temp->m_ColourAdd = source->m_ColourAdd;
  }
  Geometry g;
  g.material = material.Get();
  g.type = draw.type;
  g.positions = draw.positions;
  g.colours = draw.colours;
  g.texCoords = draw.texCoords;
  g.indices = draw.indices;
  g.indexCount = draw.indexCount;
  g.vertexCount = draw.vertexCount;
  g.primitiveCount = draw.primitiveCount;
  g.layer = draw.layer;
  g.textured = true;
  Submit(g);
}

// --- Lines ---------------------------------------------------------------------------------

void QyDebugManager::DrawLines(const QyVector3* positions, const std::uint32_t* colours, std::uint32_t count,
                               QyNodeBase* material) {
  Geometry g;
  g.material = material ? material : m_pMaterial3D.Get();
  g.type = QY_PRIM_LINELIST;
  g.positions = positions;
  g.colours = colours;
  g.indexCount = count;
  g.vertexCount = count;
  // Each pair of points is one line. An odd last point makes none: 5 points give 5 / 2 = 2 lines.
  g.primitiveCount = count / 2;
  g.layer = QY_DEBUG_RENDER_LAYER;
  g.textured = true;
  Submit(g);
}

void QyDebugManager::DrawLine(const QyVector3& from, const QyVector3& to, QyRGBA colour,
                              QyNodeBase* material) {
  const QyVector3 points[2] = {from, to};
  const std::uint32_t colours[2] = {colour.value, colour.value};
  DrawLines(points, colours, 2, material);
}

// Draws the same points twice: a faint pass with alpha 16 that shows through nearer geometry, then
// the strip in its own colour. `Geometry` is filled once and only the material, colour and vertex
// kind change between the passes.
void QyDebugManager::DrawLineStrip(std::uint32_t colour, const QyVector3* points, std::uint32_t count) {
  if (!points || count < 2) return;
  Geometry g;
  g.type = QY_PRIM_LINESTRIP;
  g.positions = points;
  g.indexCount = count;
  g.vertexCount = count;
  // Each point after the first adds one line, which is why fewer than 2 points are turned away.
  g.primitiveCount = count - 1;
  g.layer = QY_DEBUG_SHAPE_LAYER;

  const QyNodePtr faint = DebugTempMaterial(kStripFaintWord);
  g.material = faint.Get();
  g.colour = WithAlpha(colour, 16);
  Submit(g);

  const QyNodePtr solid = DebugTempMaterial(kStripSolidWord);
  // The solid pass uses textured vertices, so stage 0 gets the white texture when a texture
  // manager exists.
  if (auto* material = dynamic_cast<QyDefMaterialNode*>(solid.Get())) {
    if (QyTextureManagerBase* textures = QyTextureManagerBase::Find())
      material->SetTextureStage(textures->GetNullWhite(), 0);
    std::uint32_t& word0 = material->GetKey().m_auiWords[0];
    // Clears bits 1 to 11 of the key word and writes 3 there; bit 0 and the bits from 12 up keep
    // their values.
    word0 = (word0 & ~0xFFEu) | (3u << 1);
  }
  g.material = solid.Get();
  g.colour = colour;
  g.textured = true;
  Submit(g);
}

void QyDebugManager::DrawCross(std::uint32_t colour, const QyVector3& point, float halfLength) {
  // Three pairs for a line list, one line along each axis. Each line is twice `halfLength` long.
  const QyVector3 points[6] = {
      QyVector3(point.x - halfLength, point.y, point.z), QyVector3(point.x + halfLength, point.y, point.z),
      QyVector3(point.x, point.y - halfLength, point.z), QyVector3(point.x, point.y + halfLength, point.z),
      QyVector3(point.x, point.y, point.z - halfLength), QyVector3(point.x, point.y, point.z + halfLength)};
  const std::uint32_t colours[6] = {colour, colour, colour, colour, colour, colour};
  DrawLines(points, colours, 6);
}

// --- Circles, discs and spheres --------------------------------------------------------------

void QyDebugManager::FillCircle(std::uint32_t axis, const QyVector3& centre, float radius,
                                std::uint32_t segments, QyVector3* points) const {
  for (std::uint32_t i = 0; i <= segments; ++i) {
    const float theta = static_cast<float>(i) * QY_TWO_PI / static_cast<float>(segments);
    points[i] = CirclePoint(axis, centre, radius, theta);
  }
}

void QyDebugManager::DrawCircle(std::uint32_t axis, std::uint32_t colour, const QyVector3& centre,
                                float radius, std::int32_t segments) {
  if (segments <= 0) return;
  // The point buffer holds 32 points: at most 31 segments.
  const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(segments), CIRCLE_POINTS - 1);
  QyVector3 points[CIRCLE_POINTS];
  FillCircle(axis, centre, radius, n, points);
  DrawLineStrip(colour, points, n + 1);
  QyVector3 along[3] = {QyVector3::UnitX, QyVector3::UnitY, QyVector3::UnitZ};
  // Adds a line through the centre along the circle's own axis, at right angles to its plane and 2
  // * radius long. In a wire sphere the three of them form a cross.
  const QyVector3 step = Scaled(along[axis > 2 ? 2 : axis], radius);
  DrawLine(centre + step, centre - step, QyRGBA(colour));
}

// Draws an outline strip and, when a fill colour is visible, one spoke for each segment. The
// spokes are lines and not triangles, so how dense the fill looks depends on the segment count.
void QyDebugManager::DrawDisc(std::uint32_t axis, std::uint32_t outline, std::uint32_t fill,
                              std::uint32_t innerFill, const QyVector3& centre, float radius,
                              float innerScale, bool innerFlag, std::int32_t segments) {
  if (segments <= 0) return;
  const auto n = static_cast<std::uint32_t>(segments);
  // The outline needs n + 1 points in a buffer of 32, so it is drawn for up to 31 segments. The
  // spokes have no such limit.
  if (n < CIRCLE_POINTS) {
    QyVector3 points[CIRCLE_POINTS];
    FillCircle(axis, centre, radius, n, points);
    DrawLineStrip(outline, points, n + 1);
  }
  // Both alphas at 0 mean outline only.
  if ((fill >> 24) == 0 && (innerFill >> 24) == 0) return;
  const float inner = radius * innerScale;
  // Starts at 1 because the spoke at n, a full turn, falls where a spoke at 0 would. With 4
  // segments the angles are 90, 180, 270 and 360 degrees.
  for (std::uint32_t i = 1; i <= n; ++i) {
    const float theta = static_cast<float>(i) * QY_TWO_PI / static_cast<float>(n);
    const QyVector3 first = CirclePoint(axis, centre, inner, theta);
    // The spoke runs from the inner circle outwards with the flag and to the centre without it.
    // For radius 10 and scale 0.25 that is from 2.5 to 10, or from 2.5 to 0.
    const QyVector3 second = innerFlag ? CirclePoint(axis, centre, radius, theta) : centre;
    QyDrawDebugLine(first, second, innerFill, fill);
  }
}

void QyDebugManager::DrawWireSphere(std::uint32_t colour, const QyVector3& centre, float radius,
                                    std::int32_t segments) {
  for (std::uint32_t axis = 0; axis < 3; ++axis) DrawCircle(axis, colour, centre, radius, segments);
}

void QyDebugManager::DrawWireSphereAxisColours(const QyVector3& centre, float radius, std::int32_t segments) {
  for (std::uint32_t axis = 0; axis < 3; ++axis)
    DrawCircle(axis, QY_DEBUG_AXIS_COLOURS[axis], centre, radius, segments);
}

void QyDebugManager::DrawMeridianSphere(std::uint32_t colour, const QyVector3& centre, float radius,
                                        std::int32_t count, std::int32_t segments) {
  // A count of 0 or less would never reach a full turn.
  if (count <= 0) return;
  // The step is half a turn over `count` while the loop covers a full turn, so about 2 * `count`
  // circles are drawn: a count of 4 turns by 45 degrees each time. Those of the second half turn
  // lie on the first ones.
  const float step = 3.1415927f / static_cast<float>(count);
  for (std::int32_t i = 0; static_cast<float>(i) * step < QY_TWO_PI; ++i) {
    QyMatrix44 world;
    world.SetRotationAxisAngle(QyVector3::UnitY, static_cast<float>(i) * step);
    // The centre goes into the translation row after the rotation is set; the disc itself is drawn
    // around the origin of that matrix.
    world.m[3][0] = centre.x;
    world.m[3][1] = centre.y;
    world.m[3][2] = centre.z;
    SetWorldMatrix(world);
    DrawDiscZ(colour, 0, 0, QyVector3::Zero, radius, 1.0f, false, segments);
  }
  ResetWorldMatrix();
}

void QyDebugManager::DrawSphereGizmo(const QyMatrix44& world, float radius, std::uint32_t segments) {
  // Limited while still unsigned, so that a huge count cannot turn negative in the cast, and so
  // that n + 1 points fit the buffer.
  const auto n = static_cast<std::int32_t>(std::min<std::uint32_t>(segments, CIRCLE_POINTS - 1));
  SetWorldMatrix(world);
  DrawWireSphereAxisColours(QyVector3::Zero, radius, n);
  // The three circles are in the gizmo's local space, but the facing circle is computed in world
  // space. The matrix must be back to its default before that one is drawn.
  ResetWorldMatrix();
  FacingFrame facing;
  if (n <= 0 || !FacingFrameAt(QyMatrixRow(world, 3), facing)) return;
  // The facing circle in world space.
  const QyVector3 centre = QyMatrixRow(world, 3);
  QyVector3 points[CIRCLE_POINTS];
  for (std::int32_t i = 0; i <= n; ++i) {
    const float theta = static_cast<float>(i) * QY_TWO_PI / static_cast<float>(n);
    points[i] =
        centre + Scaled(facing.right, std::cos(theta) * radius) + Scaled(facing.up, std::sin(theta) * radius);
  }
  DrawLineStrip(QY_DEBUG_FACING_COLOUR, points, static_cast<std::uint32_t>(n) + 1);
}

// --- Solid shapes and gizmos -------------------------------------------------------------------

void QyDebugManager::DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ,
                                  std::uint32_t fillMode, std::uint32_t blendFunc, std::uint32_t depthFunc,
                                  std::uint32_t depthWrite, QyRGBA colour) {
  SetWorldMatrix(matrix);
  std::uint32_t word = kPlainWord;
  // Each argument is shifted to its field and masked, so a value too large loses its high bits and
  // does not touch a neighbouring field: a depth function of 9 becomes 1. All other bits come from
  // the plain word.
  word = (word & ~0xC00000u) | ((fillMode << 22) & 0xC00000u);
  word = (word & ~0x3E0000u) | ((blendFunc << 17) & 0x3E0000u);
  word = (word & ~0x3800u) | ((depthFunc << 11) & 0x3800u);
  word = (word & ~0x20u) | ((depthWrite << 5) & 0x20u);
  word |= QY_MATERIAL_BLEND_AND_TEST;
  const QyNodePtr material = DebugTempMaterial(word);
  const float hx = sizeX * 0.5f;
  const float hy = sizeY * 0.5f;
  const float hz = sizeZ * 0.5f;
  // Corner i: x from bit 0, y from bit 1, z from bit 2.
  QyVector3 corners[8];
  // Corner 5 is binary 101, so it lies at +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    corners[i] = QyVector3((i & 1) ? hx : -hx, (i & 2) ? hy : -hy, (i & 4) ? hz : -hz);
  // Two triangles a face, wound clockwise seen from outside.
  static constexpr std::uint16_t kIndices[36] = {0, 2, 3, 3, 1, 0, 4, 5, 7, 7, 6, 4, 0, 1, 5, 5, 4, 0,
                                                 2, 6, 7, 7, 3, 2, 0, 4, 6, 6, 2, 0, 1, 3, 7, 7, 5, 1};
  Geometry g;
  g.material = material.Get();
  g.type = QY_PRIM_TRIANGLELIST;
  g.positions = corners;
  g.colour = colour.value;
  g.indices = kIndices;
  g.indexCount = 36;
  g.vertexCount = 8;
  g.primitiveCount = 12;
  Submit(g);
  // The matrix set at the top would otherwise move whatever is drawn next.
  ResetWorldMatrix();
}

void QyDebugManager::DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize, QyRGBA colour) {
  // Scaled once here for all three arrows, which are then drawn with their own screen scaling off;
  // otherwise the factor would apply twice.
  if (screenSize) size *= ScreenScale(matrix, false);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // Colour value 0 stands for the default axis colours, so that exact value cannot be asked for
    // as a colour.
    DrawAxisArrow(matrix, colour.value ? colour : QyRGBA(QY_DEBUG_AXIS_COLOURS[axis]), size, axis, 0);
  }
}

// Draws a line with a four-sided pyramid at its end in two passes. The plain material's state word
// selects the pass, because `DrawIndexedColoured` copies it at each call; the method must
// therefore put that word back at the end.
void QyDebugManager::DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size, std::uint32_t axis,
                                   std::uint32_t screenSize) {
  QyPrimManager* prims = QyPrimManager::Find();
  QyDefMaterialNode* plain = prims ? prims->GetPlainMaterial() : nullptr;
  if (!plain) return;
  const float length = screenSize ? size * ScreenScale(matrix, false) : size;
  prims->SetDefaultMaterialTexture(nullptr, 0);
  const AxisFrame f = FrameOf(matrix, axis);
  // All head sizes follow from the length. For a length of 10 the base is 0.5 to each side, sits
  // at 10 along the axis, and the tip is 6 * 0.5 = 3 further, at 13.
  const float s = 0.05f * length;
  const QyVector3 q = f.p + Scaled(f.a, length);
  const QyVector3 c1 = q + Scaled(f.s2, s) - Scaled(f.s1, s);
  const QyVector3 c2 = q + Scaled(f.s2, s) + Scaled(f.s1, s);
  const QyVector3 c3 = q - Scaled(f.s2, s) + Scaled(f.s1, s);
  const QyVector3 c4 = q - Scaled(f.s2, s) - Scaled(f.s1, s);
  const QyVector3 tip = q + Scaled(f.a, 6.0f * s);
  const QyVector3 head[18] = {c1, c2, c3, c3, c4, c1, c1, tip, c2, c2, tip, c3, c3, tip, c4, c4, tip, c1};
  const std::uint32_t c = colour.value;
  // Base, then the four sides; the first side keeps the colour as given.
  const float shades[5] = {0.8f, 1.0f, 0.85f, 0.9f, 0.95f};
  std::uint32_t solid[18];
  std::uint32_t faint[18];
  for (int i = 0; i < 18; ++i) {
    // The first 6 vertices are the base; then each 3 make a side, so vertices 6 to 8 are part 1
    // and 15 to 17 are part 4.
    const int part = i < 6 ? 0 : 1 + (i - 6) / 3;
    // Part 1 also keeps the alpha it was given; the other parts get 128.
    solid[i] = part == 1 ? c : Shade(c, shades[part], 128);
    faint[i] = WithAlpha(solid[i], 32);
  }
  const QyVector3 shaft[2] = {f.p, q};
  const std::uint32_t shaftColour[2] = {Shade(c, 0.8f, 32), Shade(c, 0.8f, 32)};
  static constexpr std::uint16_t kSequence[18] = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                  9, 10, 11, 12, 13, 14, 15, 16, 17};

  // First pass: blended, depth function 7 and no depth writes, so the arrow shows faintly even
  // behind other geometry without disturbing the depth buffer.
  std::uint32_t word = plain->GetRenderStateWord();
  word = WriteField(word, QY_STATE_ALPHABLEND, 1);
  word = WriteField(word, QY_STATE_DEPTHFUNC, 7);
  word = WriteField(word, QY_STATE_DEPTHWRITE, 0);
  plain->SetRenderStateWord(word);
  DrawIndexedColoured(QY_PRIM_TRIANGLELIST, head, faint, kSequence, 18, 18, 6, QY_DEBUG_SHAPE_LAYER);
  DrawIndexedColoured(QY_PRIM_LINELIST, shaft, shaftColour, kSequence, 2, 2, 1, QY_DEBUG_SHAPE_LAYER);
  // Second pass: the plain word, for the solid head.
  plain->SetRenderStateWord(kPlainWord);
  DrawIndexedColoured(QY_PRIM_TRIANGLELIST, head, solid, kSequence, 18, 18, 6, QY_DEBUG_SHAPE_LAYER);
  DrawIndexedColoured(QY_PRIM_LINELIST, shaft, shaftColour, kSequence, 2, 2, 1, QY_DEBUG_SHAPE_LAYER);
  // Leaves the shared plain material with its usual word and no stages for the next user.
  plain->SetRenderStateWord(kPlainWord);
  plain->ClearStages();
}

void QyDebugManager::DrawCylinder(QyNodeBase* material, const QyMatrix44& matrix, std::uint32_t colour,
                                  float offset, float radiusU, float radiusW, float length,
                                  std::int32_t segments, std::uint32_t axis, std::uint32_t screenSize) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || segments <= 0) return;
  // The arrays below are sized for MAX_CYLINDER_SEGMENTS, so a larger count is cut to it.
  const auto n = std::min<std::uint32_t>(static_cast<std::uint32_t>(segments), MAX_CYLINDER_SEGMENTS);
  if (screenSize) {
    const float k = ScreenScale(matrix, false);
    offset *= k;
    radiusU *= k;
    radiusW *= k;
    length *= k;
  }
  prims->SetDefaultMaterialTexture(nullptr, 0);
  QyNodeBase* state = material ? material : prims->GetPlainMaterial();
  const AxisFrame f = FrameOf(matrix, axis);
  const QyVector3 u = f.s2;
  const QyVector3 w = f.s1;
  // Keeps the radii on fixed matrix rows although the side rows change with the axis. `radiusU`
  // ends up on y, x, y and `radiusW` on z, z, x for axes 0, 1 and 2.
  if (axis == 1 || axis == 2) std::swap(radiusU, radiusW);
  // A negative offset mirrors the rings along u, which reverses the winding of the caps and the
  // side.
  const float sigma = offset >= 0.0f ? 1.0f : -1.0f;
  // The offset is the middle of the cylinder: offset 0 and length 4 reach from -2 to 2 along the
  // axis.
  const QyVector3 bottom = f.p + Scaled(f.a, offset - length * 0.5f);
  const QyVector3 top = f.p + Scaled(f.a, offset + length * 0.5f);

  QyVector3 bottomFan[MAX_CYLINDER_SEGMENTS + 2];
  QyVector3 topFan[MAX_CYLINDER_SEGMENTS + 2];
  QyVector3 side[MAX_CYLINDER_SEGMENTS * 6];
  std::uint32_t sideColours[MAX_CYLINDER_SEGMENTS * 6];
  std::uint32_t capColours[MAX_CYLINDER_SEGMENTS + 2];
  std::uint16_t sequence[MAX_CYLINDER_SEGMENTS * 6];
  // One ascending index list serves the two caps and the side; each draw uses as much of it as it
  // needs.
  for (std::uint32_t i = 0; i < MAX_CYLINDER_SEGMENTS * 6; ++i) sequence[i] = static_cast<std::uint16_t>(i);
  std::fill(std::begin(capColours), std::end(capColours), colour);
  bottomFan[0] = bottom;
  topFan[0] = top;
  QyVector3 previousTop;
  QyVector3 previousBottom;
  // n + 1 steps, as the last ring point closes the circle on the first. Each step from 1 on joins
  // the previous pair of points to the current one, so the side needs 6 * n vertices.
  for (std::uint32_t k = 0; k <= n; ++k) {
    const float theta = static_cast<float>(k) * QY_TWO_PI / static_cast<float>(n);
    const float cu = sigma * radiusU * std::cos(theta);
    const QyVector3 around = Scaled(w, radiusW * std::sin(theta));
    // The bottom cap goes round with +u and the top cap with -u, so the two fans wind in opposite
    // directions. The side uses the -u points at both ends to stay straight.
    bottomFan[k + 1] = bottom + Scaled(u, cu) + around;
    const QyVector3 t = top - Scaled(u, cu) + around;
    const QyVector3 d = bottom - Scaled(u, cu) + around;
    topFan[k + 1] = t;
    if (k >= 1) {
      const std::uint32_t at = (k - 1) * 6;
      const QyVector3 triangles[6] = {previousTop, previousBottom, d, d, t, previousTop};
      std::copy(std::begin(triangles), std::end(triangles), side + at);
      std::fill(sideColours + at, sideColours + at + 6,
                Shade(colour, 0.7f + 0.3f * std::cos(theta), colour >> 24));
    }
    previousTop = t;
    previousBottom = d;
  }
  IndexedDraw draw;
  draw.material = state;
  draw.indices = sequence;
  draw.layer = QY_DEBUG_SHAPE_LAYER;
  draw.type = QY_PRIM_TRIANGLEFAN;
  draw.colours = capColours;
  // A fan holds its centre and n + 1 ring points and gives n triangles: 18 vertices and 16
  // triangles for 16 segments.
  draw.indexCount = draw.vertexCount = n + 2;
  draw.primitiveCount = n;
  draw.positions = bottomFan;
  DrawIndexedWithState(draw);
  draw.positions = topFan;
  DrawIndexedWithState(draw);
  draw.type = QY_PRIM_TRIANGLELIST;
  draw.positions = side;
  draw.colours = sideColours;
  draw.indexCount = draw.vertexCount = 6 * n;
  draw.primitiveCount = 2 * n;
  DrawIndexedWithState(draw);
  if (QyDefMaterialNode* plain = prims->GetPlainMaterial()) {
    plain->SetRenderStateWord(kPlainWord);
    plain->ClearStages();
  }
}

void QyDebugManager::DrawBoxFace(QyNodeBase* material, const QyMatrix44& matrix, std::uint32_t colour,
                                 float offset, float halfExtent1, float halfExtent2, std::uint32_t axis,
                                 std::uint32_t screenSize) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims) return;
  if (screenSize) {
    const float k = ScreenScale(matrix, false);
    offset *= k;
    halfExtent1 *= k;
    halfExtent2 *= k;
  }
  prims->SetDefaultMaterialTexture(nullptr, 0);
  // Keeps each half extent on the same matrix row where two faces share it: `halfExtent1` lies
  // along z, z, x and `halfExtent2` along y, x, y for axes 0, 1 and 2.
  if (axis == 1 || axis == 2) std::swap(halfExtent1, halfExtent2);
  const AxisFrame f = FrameOf(matrix, axis);
  const float sigma = offset >= 0.0f ? 1.0f : -1.0f;
  const QyVector3 centre = f.p + Scaled(f.a, offset);
  // The sign of the offset flips u, so the faces at +offset and -offset wind in opposite
  // directions, as opposite sides of a box must.
  const QyVector3 u = Scaled(f.s1, -sigma * halfExtent1);
  const QyVector3 v = Scaled(f.s2, halfExtent2);
  const QyVector3 corners[6] = {centre + u + v, centre + u - v, centre - u - v,
                                centre - u - v, centre - u + v, centre + u + v};
  const std::uint32_t colours[6] = {colour, colour, colour, colour, colour, colour};
  static constexpr std::uint16_t kSequence[6] = {0, 1, 2, 3, 4, 5};
  IndexedDraw draw;
  draw.material = material ? material : prims->GetPlainMaterial();
  draw.positions = corners;
  draw.colours = colours;
  draw.indices = kSequence;
  draw.indexCount = draw.vertexCount = 6;
  draw.primitiveCount = 2;
  DrawIndexedWithState(draw);
}

// Draws the camera model once: a box, two reels and a lens. `z` is the final size with any screen
// scaling already in it, so the parts are drawn with their own scaling off.
void QyDebugManager::DrawCameraPass(const QyMatrix44& matrix, float nearZ, QyNodeBase* material,
                                    const std::uint32_t body[6], std::uint32_t lensColour, float z) {
  QyMatrix44 moved = matrix;
  moved.m[3][2] -= 0.1f * z;
  const float a = 0.1f * z;
  const float b = 0.05f * z;
  // Six faces of a box that reaches 0.05 * z to each side in x and y and 0.1 * z in z. For z = 1
  // it measures 0.1 x 0.1 x 0.2.
  DrawBoxFace(material, moved, body[1], -b, a, b, 0, 0);
  DrawBoxFace(material, moved, body[2], b, a, b, 0, 0);
  DrawBoxFace(material, moved, body[0], b, a, b, 1, 0);
  DrawBoxFace(material, moved, body[5], -b, a, b, 1, 0);
  DrawBoxFace(material, moved, body[4], a, b, b, 2, 0);
  DrawBoxFace(material, moved, body[3], -a, b, b, 2, 0);
  const QyVector3 y = AxisRow(moved, 1);
  const QyVector3 zAxis = AxisRow(moved, 2);
  QyMatrix44 reel = moved;
  const QyVector3 first = QyMatrixRow(moved, 3) + Scaled(y, 0.05f * z) - Scaled(zAxis, 0.05f * z);
  // Measured from the first reel: 0.04 * z lower and 0.06 * z further back.
  const QyVector3 second = first - Scaled(y, 0.04f * z) - Scaled(zAxis, 0.06f * z);
  // Only the translation changes; the reels keep the camera's rotation and lie with their axis
  // along its x row.
  for (const QyVector3& at : {first, second}) {
    reel.m[3][0] = at.x;
    reel.m[3][1] = at.y;
    reel.m[3][2] = at.z;
    DrawCylinder(material, reel, lensColour, 0.0f, 0.08f * z, 0.08f * z, 0.03f * z, 16, 0, 0);
  }
  // The lens starts at the front of the box and is as long as the near distance. With z = 1 and
  // `nearZ` 0.2 its middle is at 0.2, so it reaches from 0.1 to 0.3.
  DrawCylinder(material, moved, lensColour, (0.1f + 0.5f * nearZ) * z, 0.04f * z, 0.04f * z, nearZ * z, 16, 2,
               0);
}

void QyDebugManager::DrawCameraModel(const QyMatrix44& matrix, const QySgCameraNode* camera, QyRGBA colour,
                                     QyRGBA lensColour, float size, std::uint32_t screenSize) {
  if (!camera) return;
  // Measures against the camera's world matrix, where the arrow and the axes use its local one.
  const float z = screenSize ? size * ScreenScale(matrix, true) : size;
  std::uint32_t word = kPlainWord;
  word = WriteField(word, QY_STATE_ALPHABLEND, 1);
  word = WriteField(word, QY_STATE_DEPTHFUNC, 7);
  word = WriteField(word, QY_STATE_DEPTHWRITE, 0);
  const QyNodePtr material = DebugTempMaterial(word);
  auto* temp = dynamic_cast<QyDefMaterialNode*>(material.Get());
  const std::uint32_t c = colour.value;
  const float shades[6] = {1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f};
  std::uint32_t body[6];
  // A different shade for each face keeps the edges of the box visible without lighting. The first
  // pass has alpha 32 throughout.
  for (int i = 0; i < 6; ++i) body[i] = Shade(c, shades[i], 32);
  body[0] = WithAlpha(c, 32);
  DrawCameraPass(matrix, camera->GetNearZ(), material.Get(), body, WithAlpha(lensColour.value, 32), z);
  // The same material now carries the plain word for the solid pass. The faint faces are not
  // affected, as `DrawIndexedWithState` copied the word at each draw.
  if (temp) temp->SetRenderStateWord(kPlainWord);
  // The faces keep their shade and take the alpha of the given colour.
  for (int i = 0; i < 6; ++i) body[i] = WithAlpha(body[i], c >> 24);
  body[0] = c;
  DrawCameraPass(matrix, camera->GetNearZ(), material.Get(), body, lensColour.value, z);
}

// --- Quads and screen rectangles ------------------------------------------------------------

void QyDebugManager::DrawQuad3D(QyNodeBase* material, const QyVector3& position, float width, float height,
                                std::uint32_t colour) {
  // `position` is one corner; the quad extends from it towards +x and +y at constant z. The
  // material is passed on without a fallback.
  const QyVector3 corners[4] = {position, QyVector3(position.x + width, position.y, position.z),
                                QyVector3(position.x + width, position.y + height, position.z),
                                QyVector3(position.x, position.y + height, position.z)};
  static constexpr float kTexCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
  Geometry g;
  g.material = material;
  g.positions = corners;
  g.colour = colour;
  g.texCoords = kTexCoords;
  g.indices = kIndices;
  g.indexCount = 6;
  g.vertexCount = 4;
  g.primitiveCount = 2;
  g.textured = true;
  Submit(g);
}

void QyDebugManager::DrawSprite(QyNodeBase* material, const QyVector3& position, float size,
                                std::uint32_t colour) {
  // Changes the caller's material itself: the blend and test bits stay cleared after the call. The
  // sprite has its corner, not its middle, at `position`.
  if (auto* node = dynamic_cast<QyDefMaterialNode*>(material))
    node->SetRenderStateWord(node->GetRenderStateWord() & ~QY_MATERIAL_BLEND_AND_TEST);
  DrawQuad3D(material, position, size, size, colour);
}

void QyDebugManager::DrawScreenFill(std::uint32_t colour, std::uint32_t layer) {
  // The fill is in virtual screen units and assumes 1000 x 1000 when there is no window manager.
  const QyWindowManager* windows = QyWindowManager::Find();
  const float width = windows ? windows->GetVirtualScreenWidth() : 1000.0f;
  const float height = windows ? windows->GetVirtualScreenHeight() : 1000.0f;
  const QyVector3 corners[4] = {QyVector3(0.0f, 0.0f, 0.0f), QyVector3(width, 0.0f, 0.0f),
                                QyVector3(width, height, 0.0f), QyVector3(0.0f, height, 0.0f)};
  static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
  Geometry g;
  g.material = m_pMaterial2D.Get();
  g.positions = corners;
  g.colour = colour;
  g.indices = kIndices;
  g.indexCount = 6;
  g.vertexCount = 4;
  g.primitiveCount = 2;
  g.layer = layer;
  Submit(g);
}

void QyDebugManager::DrawRect2D(float x, float y, float width, float height, std::uint32_t colourLeft,
                                std::uint32_t colourRight, std::uint32_t layer) {
  // In strip order, top row and then bottom row, each from left to right. The colours alternate
  // left and right to match, which blends from one side to the other.
  const QyVector3 corners[4] = {QyVector3(x, y, 0.0f), QyVector3(x + width, y, 0.0f),
                                QyVector3(x, y + height, 0.0f), QyVector3(x + width, y + height, 0.0f)};
  const std::uint32_t colours[4] = {colourLeft, colourRight, colourLeft, colourRight};
  Geometry g;
  g.material = m_pMaterial2D.Get();
  g.type = QY_PRIMITIVE_TRIANGLESTRIP;
  g.positions = corners;
  g.colours = colours;
  g.indexCount = 4;
  g.vertexCount = 4;
  g.primitiveCount = 2;
  g.layer = layer;
  Submit(g);
}

void QyDebugManager::DrawScreenQuad(QyNodePtr material, float x, float y, float width, float height,
                                    std::uint32_t colour) {
  // Listed round the edge, unlike the strip order of `DrawRect2D`; the index list below depends on
  // that order. Texture coordinate (0, 0) belongs to the corner at x, y.
  const QyVector3 corners[4] = {QyVector3(x, y, 0.0f), QyVector3(x + width, y, 0.0f),
                                QyVector3(x + width, y + height, 0.0f), QyVector3(x, y + height, 0.0f)};
  static constexpr float kTexCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
  Geometry g;
  g.material = material.Get();
  g.positions = corners;
  g.colour = colour;
  g.texCoords = kTexCoords;
  g.indices = kIndices;
  g.indexCount = 6;
  g.vertexCount = 4;
  g.primitiveCount = 2;
  g.layer = QY_DEBUG_RENDER_LAYER;
  g.textured = true;
  Submit(g);
}

// --- Range spheres ---------------------------------------------------------------------------

void QyDebugManager::DrawRangeSphere(std::uint32_t fill, std::uint32_t innerFill, const QyVector3& centre,
                                     float radius, float innerScale, bool innerFlag, std::int32_t segments) {
  // These three discs are placed by `centre` under whatever world matrix is set at the time; only
  // the facing disc sets one of its own.
  for (std::uint32_t axis = 0; axis < 3; ++axis)
    DrawDisc(axis, QY_DEBUG_AXIS_COLOURS[axis], fill, innerFill, centre, radius, innerScale, innerFlag,
             segments);
  FacingFrame facing;
  if (segments > 0 && FacingFrameAt(centre, facing)) {
    // The disc about z under a matrix whose x and y axes lie across the view.
    QyMatrix44 world;
    // As rows of the matrix these map local x and y across the view and the local origin to the
    // centre, so the disc is drawn around zero.
    const QyVector3 rows[4] = {facing.right, facing.up, facing.direction, centre};
    for (int row = 0; row < 4; ++row) {
      world.m[row][0] = rows[row].x;
      world.m[row][1] = rows[row].y;
      world.m[row][2] = rows[row].z;
    }
    SetWorldMatrix(world);
    DrawDiscZ(QY_DEBUG_FACING_COLOUR, fill, innerFill, QyVector3::Zero, radius, innerScale, innerFlag,
              segments);
  }
  // Runs whether or not the facing disc was drawn, so the matrix is at its default after each
  // call.
  ResetWorldMatrix();
}
