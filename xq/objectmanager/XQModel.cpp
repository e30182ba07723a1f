/*
 * Gives the answers of a model that has no engine data behind it, so that a derived class
 * overrides only what it can really provide. The position helpers and SetTransform go through
 * virtual methods, and so follow such overrides without being overridden themselves.
 */
#include "xq/objectmanager/XQModel.h"

#include "xq/graphics/XQFrameHierarchyRW.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/util/XQFatalError.h"

// Constructor and destructor are defined here because the header only declares the frame
// hierarchy's class, and the unique_ptr needs the full type to delete it.
XQModel::XQModel() = default;

XQModel::~XQModel() {
  // Without this the name would go first, since members are destroyed in reverse order of
  // declaration.
  m_frameHierarchy.reset();
}

void XQModel::SetFrameHierarchy(std::unique_ptr<XQFrameHierarchyRW> hierarchy) {
  m_frameHierarchy = std::move(hierarchy);
}

void XQModel::SetName(const char* name) {
  // The flag keeps a null name apart from an empty one, which m_name alone could not do.
  m_hasName = name != nullptr;
  m_name = name ? name : "";
}

void XQModel::GetBoneTransform(std::int32_t /*index*/, XQMatrix4& out) {
  out = XQMatrix4::GetIdentity();
}

void XQModel::GetBoneLocalTransform(std::int32_t /*index*/, XQMatrix4& out) {
  out = XQMatrix4::GetIdentity();
}

void XQModel::GetBoneMatrixCurrent(std::int32_t /*index*/, XQMatrix4& out) {
  out = XQMatrix4::GetIdentity();
}

void XQModel::GetBoneModelMatrix(std::int32_t /*index*/, XQMatrix4& out) {
  out = XQMatrix4::GetIdentity();
}

void XQModel::GetChannelMatrix(std::int32_t /*index*/, XQMatrix4& out) {
  out = XQMatrix4::GetIdentity();
}

const XQMatrix4* XQModel::GetBoneReferenceMatrices(std::int32_t /*index*/) {
  // Points at the framework's shared identity, so the caller must not delete it.
  return &XQMatrix4::GetIdentity();
}

const XQMatrix4* XQModel::GetBoneReferenceMatrix(std::int32_t boneIndex) {
  // clang-format off
  XQ_ASSERT(boneIndex==0);
  // clang-format on
  return &XQMatrix4::GetIdentity();
}

void XQModel::SetFacialChannel(std::int32_t channel, float /*weight*/) {
  // clang-format off
  XQ_ASSERT(channel>=0&&channel<ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS);
  // clang-format on
}

void XQModel::GetBoundingSphere(XQSphere& out) {
  out.m_centre = XQVector3(0.0f, 0.0f, 0.0f);
  out.m_radius = 1.0f;
}

void XQModel::SetTransform(const XQMatrix4& matrix, bool force) {
  SetLocalTransform(matrix, force ? 1 : 0);
}

void XQModel::SetChannelOverride(std::int32_t /*channel*/, float /*rotation*/, float /*translation*/,
                                 float /*scale*/, const QyAnimChannelState& /*record*/) {}

bool XQModel::GetAnimatorParentWorldMatrix(XQMatrix4& /*out*/) {
  return false;
}

bool XQModel::SetSubObjectVisibility(const char* /*name*/, bool /*on*/) {
  return false;
}

XQVector3 XQModel::GetBonePosition(std::int32_t index) {
  XQMatrix4 m;
  GetBoneTransform(index, m);
  return m.pos;
}

XQVector3 XQModel::GetBoneLocalPosition(std::int32_t index) {
  XQMatrix4 m;
  GetBoneLocalTransform(index, m);
  return m.pos;
}

bool XQModel::GetAnimationBoneFrame(XQAnimation* /*animation*/, std::int32_t /*index*/, float /*time*/,
                                    XQMatrix4& /*out*/) {
  return false;
}
