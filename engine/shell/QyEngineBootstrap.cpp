#include "engine/shell/QyEngineBootstrap.h"

#include <memory>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBXLiteActionNode.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QyDefAudioHeader.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QyDefDirectorNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/draw/QyDefMaterialHeader.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyResTextureHeader.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/effects/QyDefBloom.h"
#include "engine/effects/QyDefBloomFilter.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyDefMotionBlur.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyDefSfxHeatHaze.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyDefSfxPlacer.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QyPostProcessManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgBloom.h"
#include "engine/effects/QySgBloomFilter.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgFollowSplineNode.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgMotionBlur.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"
#include "engine/effects/QySgSfxBranchedLightningNode.h"
#include "engine/effects/QySgSfxHeatHaze.h"
#include "engine/effects/QySgSfxLightningNode.h"
#include "engine/effects/QySgSfxPlacer.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/effects/QySgSfxSplineLightningNode.h"
#include "engine/effects/QySgSfxTV.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/particles/QyDef2DParticleNode.h"
#include "engine/particles/QyDef2DTracerParticleNode.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleAntiCollisionBase.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleAttributeVolumeBase.h"
#include "engine/particles/QyDefParticleAttributeVolumeBox.h"
#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyDefParticleCollCylinderNode.h"
#include "engine/particles/QyDefParticleCollDiskNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"
#include "engine/particles/QyDefParticleForceConeNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForceFunnelNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleContainer2D.h"
#include "engine/particles/QyParticleContainer2DTracer.h"
#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleContainerDeathTrigger.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleContainerOrientated.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySg2DParticleNode.h"
#include "engine/particles/QySg2DTracerParticleNode.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"
#include "engine/particles/QySgLitParticleNode.h"
#include "engine/particles/QySgOrientatedParticleNode.h"
#include "engine/particles/QySgParticleAntiCollisionBase.h"
#include "engine/particles/QySgParticleAntiCollisionSphere.h"
#include "engine/particles/QySgParticleAttributeVolumeBase.h"
#include "engine/particles/QySgParticleAttributeVolumeBox.h"
#include "engine/particles/QySgParticleAttributeVolumeSphere.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleCollCylinderNode.h"
#include "engine/particles/QySgParticleCollDiskNode.h"
#include "engine/particles/QySgParticleCollPlaneNode.h"
#include "engine/particles/QySgParticleCollPlaneQuadNode.h"
#include "engine/particles/QySgParticleCollSphereNode.h"
#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QySgParticleEmitterExtendedNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleEmitterRingNode.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleForceBidirectionalNode.h"
#include "engine/particles/QySgParticleForceConeNode.h"
#include "engine/particles/QySgParticleForceDirectionalNode.h"
#include "engine/particles/QySgParticleForceFunnelNode.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/particles/QySgParticleForceTwistNode.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRain.h"
#include "engine/particles/QySgRefractionParticleNode.h"
#include "engine/particles/QySgRipples.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/particles/QySgTracerParticleNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyDefCollisionHeader.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyDefCubeEnvHeader.h"
#include "engine/render/QyDefCubeEnvNode.h"
#include "engine/render/QyDefProjectorHeader.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyDefReflectorHeader.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyDefRenderTargetHeader.h"
#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/render/QyDefShadowHeader.h"
#include "engine/render/QyDefShadowProjectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyProjectorManager.h"
#include "engine/render/QySgCubeEnvNode.h"
#include "engine/render/QySgReflectorNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAnimHeader.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorHeader.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefAreaHeader.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefCameraHeader.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QyDefControllerNode.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefGridNode.h"
#include "engine/scene/QyDefLightHeader.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyDefLocatorHeader.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QyDefMovieHeader.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyDefMovieNodeBase.h"
#include "engine/scene/QyDefNavMeshHeader.h"
#include "engine/scene/QyDefNavMeshNode.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefRuntimeEntityNode.h"
#include "engine/scene/QyDefRuntimeEntityNodeBase.h"
#include "engine/scene/QyDefSceneHeader.h"
#include "engine/scene/QyDefSceneNode.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QyGadgetManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QyResNavMesh.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QyScriptManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorHeader.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraHeader.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgControllerNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgGadNode.h"
#include "engine/scene/QySgLightNode.h"
#include "engine/scene/QySgLocatorNode.h"
#include "engine/scene/QySgMovieNode.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSceneNode.h"
#include "engine/scene/QySgSetAttr.h"
#include "engine/scene/QyTimelineManager.h"
#include "engine/scene/SgNodeJovFaceAnimator.h"
#include "engine/shell/QyPhysicsPickView.h"
#include "engine/shell/QyScenePickView.h"

namespace {

// The static objects the bootstrap made (managers, particle containers, the
// shader manager), in construction order; each is deleted as its own class.
// The managers made by class registrations belong to their class
// descriptors.
std::vector<std::shared_ptr<void>>& Statics() {
  static std::vector<std::shared_ptr<void>> statics;
  return statics;
}

template <typename T>
void Make() {
  Statics().push_back(std::make_shared<T>());
}

bool g_bStarted = false;

// Each family in its place of the fixed sequence: class registrations and
// the family's static objects interleaved. Parents are referred to by
// descriptor only, so a class may be registered before its parent. A static
// manager that a registration names as its classes' manager is made before
// that registration; managers of equal priority take their order from the
// order in which they are made (the one made later comes first).

void StartPhysics() {
  Make<QyPhysicsManager>();
  // The debug dump's cursor ray and text come from the input and overlay.
  QyPhysicsManager::Find()->SetDebugView(&QyPhysicsPickView::Get());
  QySgRigidBodyNode::RegisterClass();
  QyCollObject_Mesh::RegisterClass();
  QyDefCollisionNode::RegisterClass();
  QyDefCollisionHeader::RegisterClass();
}

// Each particle container is made right after its type's two classes.
void StartParticles() {
  Make<QyParticleManager>();
  QyParticleManager::RegisterClass();
  QyDefParticleSystemNode::RegisterClass();
  QySgParticleSystemNode::RegisterClass();
  QyDefParticleEmitterNode::RegisterClass();
  QySgParticleEmitterNode::RegisterClass();
  QyDefParticleEmitterRingNode::RegisterClass();
  QySgParticleEmitterRingNode::RegisterClass();
  QyDefParticleEmitterExtendedNode::RegisterClass();
  QySgParticleEmitterExtendedNode::RegisterClass();
  QyDefParticleCollBase::RegisterClass();
  QySgParticleCollBase::RegisterClass();
  QyDefParticleCollSphereNode::RegisterClass();
  QySgParticleCollSphereNode::RegisterClass();
  QyDefParticleCollPlaneNode::RegisterClass();
  QySgParticleCollPlaneNode::RegisterClass();
  QyDefParticleCollPlaneQuadNode::RegisterClass();
  QySgParticleCollPlaneQuadNode::RegisterClass();
  QyDefParticleCollCylinderNode::RegisterClass();
  QySgParticleCollCylinderNode::RegisterClass();
  QyDefParticleCollDiskNode::RegisterClass();
  QySgParticleCollDiskNode::RegisterClass();
  QyDefParticleCollWorldPhysicsObjectsNode::RegisterClass();
  QySgParticleCollWorldPhysicsObjectsNode::RegisterClass();
  QyDefParticleForceBase::RegisterClass();
  QySgParticleForceBase::RegisterClass();
  QyDefParticleForcePointNode::RegisterClass();
  QySgParticleForcePointNode::RegisterClass();
  QyDefParticleForceDirectionalNode::RegisterClass();
  QySgParticleForceDirectionalNode::RegisterClass();
  QyDefParticleForceTwistNode::RegisterClass();
  QySgParticleForceTwistNode::RegisterClass();
  QyDefParticleForceConeNode::RegisterClass();
  QySgParticleForceConeNode::RegisterClass();
  QyDefParticleForceBidirectionalNode::RegisterClass();
  QySgParticleForceBidirectionalNode::RegisterClass();
  QyDefParticleForceFunnelNode::RegisterClass();
  QySgParticleForceFunnelNode::RegisterClass();
  QyDefParticleAttributeVolumeBase::RegisterClass();
  QySgParticleAttributeVolumeBase::RegisterClass();
  QyDefParticleAttributeVolumeSphere::RegisterClass();
  QySgParticleAttributeVolumeSphere::RegisterClass();
  QyDefParticleAttributeVolumeBox::RegisterClass();
  QySgParticleAttributeVolumeBox::RegisterClass();
  QyDefParticleAntiCollisionBase::RegisterClass();
  QySgParticleAntiCollisionBase::RegisterClass();
  QyDefParticleAntiCollisionSphere::RegisterClass();
  QySgParticleAntiCollisionSphere::RegisterClass();
  QyDefParticleNodeBase::RegisterClass();
  QySgParticleNodeBase::RegisterClass();
  QyDefRain::RegisterClass();
  QySgRain::RegisterClass();
  QyDefRipples::RegisterClass();
  QySgRipples::RegisterClass();
  QyDefDeathTriggerParticleNode::RegisterClass();
  QySgDeathTriggerParticleNode::RegisterClass();
  Make<QyParticleContainerDeathTrigger>();
  QyDefBasicSingleMatParticleNode::RegisterClass();
  QySgBasicSingleMatParticleNode::RegisterClass();
  Make<QyParticleContainerBasicSingleMat>();
  QyDef2DTracerParticleNode::RegisterClass();
  QySg2DTracerParticleNode::RegisterClass();
  Make<QyParticleContainer2DTracer>();
  QyDefRefractionParticleNode::RegisterClass();
  QySgRefractionParticleNode::RegisterClass();
  Make<QyParticleContainerRefraction>();
  QyDef2DParticleNode::RegisterClass();
  QySg2DParticleNode::RegisterClass();
  Make<QyParticleContainer2D>();
  QyDefOrientatedParticleNode::RegisterClass();
  QySgOrientatedParticleNode::RegisterClass();
  Make<QyParticleContainerOrientated>();
  QyDefTracerParticleNode::RegisterClass();
  QySgTracerParticleNode::RegisterClass();
  Make<QyParticleContainerTracer>();
  QyDefLitParticleNode::RegisterClass();
  QySgLitParticleNode::RegisterClass();
  Make<QyParticleContainerLit>();
  QyDefBasicParticleNode::RegisterClass();
  QySgBasicParticleNode::RegisterClass();
  Make<QyParticleContainerBasic>();
  QyDefStaticParticleNode::RegisterClass();
  QySgStaticParticleNode::RegisterClass();
  Make<QyParticleContainerStatic>();
}

void StartAudio() {
  Make<QyAudioManager>();
  QyAudioManagerBase::ComputeStreamBufferFactors();
  QyAudioManagerBase::RegisterClass();
  QyDefAudioNode::RegisterClass();
  QySgAudioNode::RegisterClass();
  QyDefAudioHeader::RegisterClass();
  QyDefDirectorNode::RegisterClass();
  QySgDirectorNode::RegisterClass();
}

// The engine core, its ramps, the thread manager, workspaces and projects.
void StartCore() {
  Make<QyFileManager>();
  QyDefFileNode::RegisterClass();
  QyFileManager::RegisterClass();
  QyChunkHeaderBase::RegisterClass();
  // Before the clock manager: of the two managers of equal priority, the
  // one constructed later is initialised and updated first.
  Make<QyInputManager>();
  Make<QyPackFileManager>();
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  Make<QyClockManager>();
  QyManagerBase::RegisterClass();
  Make<QyROSManager>();
  QyROSManager::RegisterClass();
  QyDefNode::RegisterClass();
  QyMessageManager::RegisterClass();
  QyDefTransformNode::RegisterClass();
  QySgTransformNode::RegisterClass();
  // Ramps and set attributes, around the thread manager.
  Make<QyRampManager>();
  QyRampManager::RegisterClass();
  QyDefRamp::RegisterClass();
  QySgRamp::RegisterClass();
  QyThreadManager::RegisterClass();
  QyDefSetAttr::RegisterClass();
  QySgSetAttr::RegisterClass();
  QyRampMultiPointBezier2D::RegisterClass();
  QyDefRampMultiPointBezier1D::RegisterClass();
  QyDefRampMultiPointLinear::RegisterClass();
  QyDefRampRandom::RegisterClass();
  QySgRampRandom::RegisterClass();
  QyDefRampSinWave::RegisterClass();
  QyDefRampLinear::RegisterClass();
  // Workspaces and projects.
  Make<QyWorkspaceManager>();
  QyDefWorkspaceNode::RegisterClass();
  QyWorkspaceManager::RegisterClass();
  Make<QyProjectManager>();
  QyDefProjectNode::RegisterClass();
  QyProjectManager::RegisterClass();
}

// Entities, lights, windows, cameras and materials.
void StartScene() {
  Make<QyEntityManager>();
  QyEntityManager::ReserveStaticArray();
  QyResEntityBase::RegisterClass();
  QyResEntity::RegisterClass();
  QyDefEntityNode::RegisterClass();
  QySgEntityNode::RegisterClass();
  QyDefEntityHeader::RegisterClass();
  QyDefRenderTargetHeader::RegisterClass();
  QyDefRenderTargetNode::RegisterClass();
  QyEntityManager::RegisterClass();
  // The light manager's registration makes the manager its light classes
  // record, so it runs first.
  QyLightManager::RegisterClass();
  QyDefLightHeader::RegisterClass();
  QyDefLightNode::RegisterClass();
  QySgLightNode::RegisterClass();
  Make<QyWindowManager>();
  QyWindowManagerBase::ResetFrameWords();
  QySgWindowNode::RegisterClass();
  QyWindowManagerBase::RegisterClass();
  Make<QyCameraManager>();
  QyCameraManager::RegisterClass();
  QySgCameraHeader::RegisterClass();
  QySgCameraNode::RegisterClass();
  QyDefCameraHeader::RegisterClass();
  QyDefCameraNode::RegisterClass();
  // The material manager base is registered before the material manager,
  // whose prototype the manager test finds through its parent.
  Make<QyMaterialManager>();
  QyMaterialManagerBase::RegisterClass();
  QyMaterialManager::RegisterClass();
  QyDefMaterialHeader::RegisterClass();
}

// Filters, the effect manager, areas, textures and the screen flash.
void StartFiltersAreasTextures() {
  Make<QySfxManager>();
  QyDefFilter::RegisterClass();
  QySgFilter::RegisterClass();
  QyDefFilterColour::RegisterClass();
  QySfxManager::RegisterClass();
  QySgGammaCorrection::RegisterClass();
  QyDefMotionBlur::RegisterClass();
  QySgMotionBlur::RegisterClass();
  Make<QyAreaManager>();
  // The diagnostics' cursor ray and text come from the input and overlay.
  QyAreaManager::Find()->SetDebugView(&QyScenePickView::Get());
  QyDefAreaHeader::RegisterClass();
  QyDefAreaNode::RegisterClass();
  QySgAreaNode::RegisterClass();
  QyAreaManager::RegisterClass();
  Make<QyTextureManager>();
  QyTextureManagerBase::ResetSamplerStates();
  QyResTextureBase::RegisterClass();
  QyResTexture::RegisterClass();
  QyResTextureHeader::RegisterClass();
  QyDefTextureNode::RegisterClass();
  QyTextureManagerBase::RegisterClass();
  QyTextureManager::RegisterClass();
  QyDefSfxScreenFlash::RegisterClass();
  QySgSfxScreenFlash::RegisterClass();
}

// Primitives, render nodes, shaders, projectors, gadgets and shadows.
void StartRenderers() {
  Make<QyDebugManager>();
  Make<QyPrimManager>();
  QyRenderParams::ResetDefault();
  QySgRenderNode::RegisterClass();
  QyDefRenderNode::RegisterClass();
  Make<QyShaderManager>();
  QyDefMaterialNode::RegisterClass();
  Make<QyProjectorManager>();
  QyDefProjectorHeader::RegisterClass();
  QyDefProjectorNode::RegisterClass();
  QyProjectorManager::RegisterClass();
  // The gadget manager's registration makes the manager its classes record.
  QyGadgetManager::RegisterClass();
  QyGadgetManager::RegisterRtReflectorClass();
  QyDefGridNode::RegisterClass();
  QySgGadNode::RegisterClass();
  QyDefControllerNode::RegisterClass();
  QySgControllerNode::RegisterClass();
  Make<QyPostProcessManager>();
  Make<QyShadowManager>();
  QyDefShadowHeader::RegisterClass();
  QyDefShadowProjectorNode::RegisterClass();
  QyShadowManager::RegisterClass();
}

// Reflectors, cube maps, locators, runtime entities, blits, effects, portals
// and last the runtime entity base.
void StartLateFamilies() {
  QyDefReflectorHeader::RegisterClass();
  QyDefReflectorNode::RegisterClass();
  QySgReflectorNode::RegisterClass();
  QyDefCubeEnvHeader::RegisterClass();
  QyDefCubeEnvNode::RegisterClass();
  QySgCubeEnvNode::RegisterClass();
  QyDefLocatorHeader::RegisterClass();
  QyDefLocatorNode::RegisterClass();
  QySgLocatorNode::RegisterClass();
  QyDefRuntimeEntityNode::RegisterClass();
  Make<QyBlitManager>();
  QyDefFollowSplineNode::RegisterClass();
  QySgFollowSplineNode::RegisterClass();
  QyDefSfxTV::RegisterClass();
  QySgSfxTV::RegisterClass();
  QyDefSfxHeatHaze::RegisterClass();
  QySgSfxHeatHaze::RegisterClass();
  QyDefBloomFilter::RegisterClass();
  QySgBloomFilter::RegisterClass();
  QyDefSfxLightningNode::RegisterClass();
  QySgSfxLightningNode::RegisterClass();
  QyDefSfxBranchedLightningNode::RegisterClass();
  QySgSfxBranchedLightningNode::RegisterClass();
  QyDefSfxSplineLightningNode::RegisterClass();
  QySgSfxSplineLightningNode::RegisterClass();
  QyDefSfxArcCylinderNode::RegisterClass();
  QySgSfxArcCylinderNode::RegisterClass();
  QySgJovCentrifuge::RegisterClass();
  QyDefBloom::RegisterClass();
  QySgBloom::RegisterClass();
  QyDefSfxPlacer::RegisterClass();
  QySgSfxPlacer::RegisterClass();
  Make<QyPortalManager>();
  QyDefRuntimeEntityNodeBase::RegisterClass();
}

// The timelines and the movies, after the catalogue's families. The
// timeline manager is its class registration's prototype, made here, before
// the scene-graph and animation managers, so that it comes after them among
// the managers of priority -600. The movie manager (-974) has a priority of
// its own.
void StartTimelinesAndMovies() {
  QyTimelineManager::RegisterFamily();
  Make<QyMovieManager>();
  QyMovieManager::RegisterClass();
  QyDefMovieNodeBase::RegisterClass();
  QyDefMovieNode::RegisterClass();
  QyDefMovieHeader::RegisterClass();
  QySgMovieNode::RegisterClass();
}

// The navigation meshes and the script nodes, after the catalogue's
// families. The navigation-mesh manager is a static object made here, the
// script manager its class registration's prototype made after it; both come
// before the scene-graph and animation managers, so that they come after
// them among the managers of priority -600.
void StartNavMeshAndScripts() {
  Make<QyNavMeshManager>();
  QyNavMeshManager::RegisterClass();
  QyResNavMesh::RegisterClass();
  QyDefNavMeshNode::RegisterClass();
  QyDefNavMeshHeader::RegisterClass();
  QyScriptManager::RegisterFamily();
}

// The scene graph and the animation classes, after the catalogue's families.
// Their managers are made after every other manager of priority -600, the
// animation manager last, so that it comes first among them.
void StartSceneGraphAndAnimation() {
  Make<QySceneGraphManager>();
  QySceneGraphManager::RegisterClass();
  QyDefSceneNode::RegisterClass();
  QySgSceneNode::RegisterClass();
  QyDefSceneHeader::RegisterClass();
  // The ambient-device manager stands between the scene-graph manager and
  // the animation manager; its classes are registered after these.
  Make<QyAmBXLiteManager>();
  Make<QyAnimationManager>();
  QyAnimationManager::RegisterClass();
  QyDefAnimatorHeader::RegisterClass();
  QySgAnimatorHeader::RegisterClass();
  QyResAnimStreamNode::RegisterClass();
  QyDefAnimHeader::RegisterClass();
  QyDefAnimStreamNode::RegisterClass();
  QyDefAnimatorNode::RegisterClass();
  QySgAnimatorNode::RegisterClass();
  QySgAnimStreamNode::RegisterClass();
  // The face animator, by name under the transform node: never made by class.
  SgNodeJovFaceAnimator::RegisterClass();
}

// The ambient-device classes; their manager was made with the scene graph's.
void StartAmbient() {
  QyAmBXLiteManager::RegisterClass();
  QyDefAmBxLiteNode::RegisterClass();
  QySgAmBxLiteNode::RegisterClass();
  QyDefAmBXLiteScriptNode::RegisterClass();
  QySgAmBXLiteScriptNode::RegisterClass();
  QyDefAmBXLiteObjectNode::RegisterClass();
  QySgAmBXLiteObjectNode::RegisterClass();
  QyDefAmBXLiteActionNode::RegisterClass();
  QySgAmBXLiteActionNode::RegisterClass();
}

// The save-game thumbnail node of the effects.
void StartThumbnail() {
  QySgThumbnail::RegisterClass();
}

}  // namespace

void QyEngineBootstrap::Startup() {
  if (g_bStarted) return;
  g_bStarted = true;
  StartPhysics();
  StartParticles();
  StartAudio();
  StartCore();
  StartScene();
  StartFiltersAreasTextures();
  StartRenderers();
  StartLateFamilies();
  StartTimelinesAndMovies();
  StartNavMeshAndScripts();
  StartSceneGraphAndAnimation();
  StartAmbient();
  StartThumbnail();
}

void QyEngineBootstrap::Teardown() {
  // The audio worker reads the clock manager's time; a program taken down
  // without its managers' shutdown still has it running, and the registry
  // deletes the managers in registration order, the clock's before the
  // audio's. It is joined before any of them goes.
  if (QyAudioManagerBase* audio = QyAudioManagerBase::Find()) audio->GetThread().Stop();
  // The registry deletes the prototypes, among them the managers that the
  // registrations made (a no-op when the main body emptied it already).
  QyClassRegistry::Destroy();
  std::vector<std::shared_ptr<void>>& statics = Statics();
  while (!statics.empty()) statics.pop_back();
  QyEntityManager::ReleaseStaticArray();
  QyParticleContainerBase::DestroyRegistry();
  g_bStarted = false;
}

bool QyEngineBootstrap::IsStarted() {
  return g_bStarted;
}
