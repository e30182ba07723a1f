#include "engine/draw/QyHlslFragments.h"

// The fragments. Registers: every constant lives in one register file per
// stage, `Qc`, and is named through it, so that constants that share
// registers (the bone palette over WorldIT, World and ViewI) need no
// overlapping declarations. Matrices are sent transposed (register n holds
// column n of the row-vector matrix), so `mul(v, M)` reads as on the device.
//
// Vertex inputs: Position POSITION0, Normal/Tangent/Binormal NORMAL0-2,
// Colour COLOR0, Colour1 COLOR1 (prelighting), UVi TEXCOORDi, deformer k
// POSITION(k+1), BlendIndices and BlendWeights. Outputs: Position, Colour
// COLOR0, Fog COLOR1 (fog intensity in alpha), UVi TEXCOORDi, LightDirn
// (tangent-space light directions after the stages' coordinates) and
// Colour1 TEXCOORD15 (the prelight colour of the per-pixel templates).

namespace {

// --- Fragment 0: the constants header ----------------------------------------------------------

constexpr const char* kHeader =
    "// Generated shader\n"
    "float4 Qc[256] : register(c0);\n"
    "float4x4 QyMatrixAt(int r) { return transpose(float4x4(Qc[r], Qc[r + 1], Qc[r + 2], Qc[r + 3])); }\n"
    "#define matWVP QyMatrixAt(0)\n"
    "#define VpData Qc[4]\n"
    "#define eyePos Qc[5]\n"
    "#define matW QyMatrixAt(6)\n"
    "#define m_Projector QyMatrixAt(6)\n"
    "#define m_Projector0 Qc[6]\n"
    "#define m_Projector1 Qc[7]\n"
    "#define m_Projector2 Qc[8]\n"
    "#define m_Projector3 Qc[9]\n"
    "#define m_LightColour(i) Qc[10 + (i)]\n"
    "#define m_LightPosOrDirWithRangeInW(i) Qc[14 + (i)]\n"
    "#define m_FogConstants Qc[18]\n"
    "#define m_ProjectionVector Qc[19]\n"
    "#define m_LightAmbient Qc[26]\n"
    "#define m_LightData(i) Qc[27 + (i)]\n"
    "#define DeformerPos0 Qc[31]\n"
    "#define DeformerPos1 Qc[32]\n"
    "#define m_ColourMul Qc[33]\n"
    "#define m_ColourAdd Qc[34]\n"
    "#define m_TextureMtxU(i) Qc[35 + (i)]\n"
    "#define m_TextureMtxV(i) Qc[43 + (i)]\n"
    "#define m_Time Qc[51]\n"
    "#define WorldIT QyMatrixAt(60)\n"
    "#define World QyMatrixAt(64)\n"
    "#define ViewI QyMatrixAt(68)\n"
    "#define m_Ps_Constants Qc[0]\n"
    "#define m_Ps_User(i) Qc[(i)]\n"
    "#define m_Ps_FogColour Qc[1]\n"
    "#define m_Ps_LightAmbient Qc[2]\n"
    "#define m_Ps_LightColour(n) Qc[2 + (n)]\n"
    "#define m_Ps_LightColour1 Qc[3]\n"
    "#define m_Ps_LightColour2 Qc[4]\n"
    "#define m_Ps_LightColour3 Qc[5]\n"
    "#define m_Ps_ColourMul Qc[6]\n"
    "#define m_Ps_ColourAdd Qc[7]\n"
    // MatPalette: bone b is the matrix in the four registers from
    // c(55 + 4b), sent by columns like every matrix; ten bones at most (up to
    // c94). An index beyond them takes the last, so no vertex reads past the
    // palette. The palette is affine: its fourth column is not read.
    "int QyPaletteRegister(int b) { return 55 + clamp(b, 0, 9) * 4; }\n"
    "float3 QySkinPoint(float4 p, int b) {\n"
    "  int r = QyPaletteRegister(b);\n"
    "  return float3(dot(p, Qc[r]), dot(p, Qc[r + 1]), dot(p, Qc[r + 2]));\n"
    "}\n"
    "float3 QySkinVector(float3 v, int b) {\n"
    "  int r = QyPaletteRegister(b);\n"
    "  return float3(dot(v, Qc[r].xyz), dot(v, Qc[r + 1].xyz), dot(v, Qc[r + 2].xyz));\n"
    "}\n"
    // Fog intensity from the clip w, carried in the alpha of Fog.
    "float4 QyFog(float w) {\n"
    "  return float4(0.0f, 0.0f, 0.0f, saturate((w - m_FogConstants.x) * m_FogConstants.z) * "
    "m_FogConstants.w);\n"
    "}\n"
    "float4 QyApplyFog(float4 c, float4 fog) {\n"
    "  c.rgb = lerp(c.rgb, m_Ps_FogColour.rgb, fog.a);\n"
    "  return c;\n"
    "}\n"
    // The sampler type of each stage: 2D unless a template redefines it
    // before its samplers (an environment cube map).
    "#define QY_SAMPLER0 sampler2D\n"
    "#define QY_SAMPLER1 sampler2D\n"
    "#define QY_SAMPLER2 sampler2D\n"
    "#define QY_SAMPLER3 sampler2D\n"
    "#define QY_SAMPLER4 sampler2D\n"
    "#define QY_SAMPLER5 sampler2D\n"
    "#define QY_SAMPLER6 sampler2D\n"
    "#define QY_SAMPLER7 sampler2D\n"
    // Stage reads: the coordinates are shifted by QyTexOffset, which stays
    // 0 but in the parallax and perturbed-texture templates.
    "static float2 QyTexOffset = float2(0.0f, 0.0f);\n"
    "float4 QyTex(sampler2D s, float2 uv) { return tex2D(s, uv + QyTexOffset); }\n"
    // A projected coordinate (w = 1, the projector mode) holds the
    // projection's x, y and w in x, y and z: the divide is done here, per
    // pixel, which is exact on receivers at any angle to the projector;
    // behind the projector the read takes the border.
    "float4 QyTex(sampler2D s, float4 uv) {\n"
    "  if (uv.w > 0.5f) uv.xy = uv.z > 0.0f ? uv.xy / uv.z : float2(-1.0f, -1.0f);\n"
    "  return tex2D(s, uv.xy + QyTexOffset);\n"
    "}\n"
    // Normal-map reads. Parallax: a template that defines QY_PARALLAX_VIEW
    // as the tangent-space direction to the eye (w = 1) makes the normal
    // map's alpha a height; this read and every later one are offset by
    // (height x 0.04 - 0.02) x the direction's xy. Elsewhere w is 0 and
    // the branch folds away.
    "#define QY_PARALLAX_VIEW float4(0.0f, 0.0f, 0.0f, 0.0f)\n"
    "float3 QyReadNormal(sampler2D s, float2 uv, float4 view) {\n"
    "  if (view.w != 0.0f) QyTexOffset = (tex2D(s, uv).a * 0.04f - 0.02f) * view.xy;\n"
    "  return tex2D(s, uv + QyTexOffset).xyz * 2.0f - 1.0f;\n"
    "}\n";

// --- Shared parts of the templates ---------------------------------------------------------------

#define QY_VS_3D_BEGIN                                     \
  "  VS_OUTPUT Out = (VS_OUTPUT)0;\n"                      \
  "  float4 f4Position = float4(In.Position.xyz, 1.0f);\n" \
  "  float3 f3Normal = In.Normal;\n"                       \
  "  float3 f3Tangent = In.Tangent;\n"                     \
  "  float3 f3Binormal = In.Binormal;\n"                   \
  "  float4 f4CurrentVertexCol = In.Colour;\n"             \
  "  float4x4 f4x4ToWorld = World;\n"                      \
  "  float3x3 f3x3NormalToWorld = (float3x3)WorldIT;\n"

// After the deformers and skinning: world position, normal and the
// tangent frame.
#define QY_VS_3D_WORLD                                                      \
  "  float3 f3WorldPos = mul(f4Position, f4x4ToWorld).xyz;\n"               \
  "  float3 f3WorldEye = mul(float4(eyePos.xyz, 1.0f), f4x4ToWorld).xyz;\n" \
  "  float3 f3WorldNormal = normalize(mul(f3Normal, f3x3NormalToWorld));\n" \
  "  float3x3 f3x3Tangent = float3x3(mul(f3Tangent, f3x3NormalToWorld),\n"  \
  "                                  mul(f3Binormal, f3x3NormalToWorld), f3WorldNormal);\n"

#define QY_VS_3D_INPUT               \
  "struct VS_INPUT {\n"              \
  "  float4 Position : POSITION0;\n" \
  "  float3 Normal : NORMAL0;\n"     \
  "  float3 Tangent : NORMAL1;\n"    \
  "  float3 Binormal : NORMAL2;\n"   \
  "  float4 Colour : COLOR0;\n"

#define QY_VS_OUTPUT_HEAD           \
  "struct VS_OUTPUT {\n"            \
  "  float4 Position : POSITION;\n" \
  "  float4 Colour : COLOR0;\n"     \
  "  float4 Fog : COLOR1;\n"

#define QY_PS_INPUT_HEAD        \
  "struct PS_INPUT {\n"         \
  "  float4 Colour : COLOR0;\n" \
  "  float4 Fog : COLOR1;\n"

#define QY_PS_DEFAULT_END               \
  "  Diffuse.rgb += LightMap.rgb;\n"    \
  "  Out = Out * Diffuse;\n"            \
  "  Out.rgb += EmissionMap.rgb;\n"     \
  "  return QyApplyFog(Out, In.Fog);\n" \
  "}\n"

// The body shared by the lit 3D vertex templates: transforms (two slots),
// the world position, six coordinate and lighting slots, position, colour
// and fog, one more slot, then the template's own extra code.
#define QY_VS_3D_MAIN(EXTRA_VS)                                             \
  "VS_OUTPUT VS_main(VS_INPUT In) {\n" QY_VS_3D_BEGIN "%s%s" QY_VS_3D_WORLD \
  "%s%s%s%s%s%s"                                                            \
  "  Out.Position = mul(f4Position, matWVP);\n"                             \
  "  Out.Colour = f4CurrentVertexCol * m_ColourMul + m_ColourAdd;\n"        \
  "  Out.Fog = QyFog(Out.Position.w);\n"                                    \
  "%s" EXTRA_VS                                                             \
  "  return Out;\n"                                                         \
  "}\n"

// The textured 3D template with per-vertex lighting (17 slots), used for
// fragments 2, 4, 10 and the 3D custom templates. The custom templates add
// outputs (EXTRA_OUT, written by EXTRA_VS after the coordinate transforms)
// and pixel inputs (EXTRA_IN); PRE goes before the samplers.
#define QY_DEFAULT3D_VERTEX_EX(EXTRA_OUT, EXTRA_VS) \
  QY_VS_3D_INPUT                                    \
  "%s%s%s%s"                                        \
  "};\n" QY_VS_OUTPUT_HEAD "%s" EXTRA_OUT "};\n" QY_VS_3D_MAIN(EXTRA_VS)
#define QY_DEFAULT3D_VERTEX QY_DEFAULT3D_VERTEX_EX("", "")

#define QY_DEFAULT3D_PIXEL_HEAD_EX(PRE, EXTRA_IN)                \
  PRE "%s" QY_PS_INPUT_HEAD "%s" EXTRA_IN                        \
      "};\n"                                                     \
      "float4 PS_main(PS_INPUT In) : COLOR0 {\n"                 \
      "  float4 Diffuse = In.Colour * 2.0f;\n"                   \
      "  float4 Out = float4(1.0f, 1.0f, 1.0f, 1.0f);\n"         \
      "  float4 LightMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n"    \
      "  float4 EmissionMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n" \
      "  float4 fg = Out;\n"
#define QY_DEFAULT3D_PIXEL_HEAD QY_DEFAULT3D_PIXEL_HEAD_EX("", "")

constexpr const char* kDefault3D = QY_DEFAULT3D_VERTEX QY_DEFAULT3D_PIXEL_HEAD "%s" QY_PS_DEFAULT_END;

// The projected-to template (fragment 10), which draws shadow casters into
// their shadow textures: the textured 3D template's slots, but the colour
// is the flat colour of the copy (its multiplier and addend), neither the
// mesh's vertex colour nor its lighting. The copy's multiplier carries the
// shadow's shade; the caster copies' ambient colour is all but black, so
// lighting the copy would make every shadow black whatever its shade.
#define QY_PROJECTED_TO_VS_MAIN                                             \
  "VS_OUTPUT VS_main(VS_INPUT In) {\n" QY_VS_3D_BEGIN "%s%s" QY_VS_3D_WORLD \
  "%s%s%s%s%s%s"                                                            \
  "  Out.Position = mul(f4Position, matWVP);\n"                             \
  "  Out.Colour = m_ColourMul + m_ColourAdd;\n"                             \
  "  Out.Fog = QyFog(Out.Position.w);\n"                                    \
  "%s"                                                                      \
  "  return Out;\n"                                                         \
  "}\n"
constexpr const char* kProjectedTo = QY_VS_3D_INPUT
    "%s%s%s%s"
    "};\n" QY_VS_OUTPUT_HEAD
    "%s"
    "};\n" QY_PROJECTED_TO_VS_MAIN QY_DEFAULT3D_PIXEL_HEAD "%s" QY_PS_DEFAULT_END;

// The untextured 3D template: the same slots; the pixel shader takes the
// vertex colour (the texture pieces are empty without stages).
constexpr const char* kUntextured3D = QY_DEFAULT3D_VERTEX QY_DEFAULT3D_PIXEL_HEAD
    "%s"
    "  return QyApplyFog(saturate(Out * Diffuse), In.Fog);\n"
    "}\n";

// --- Custom 3D templates ---------------------------------------------------------------------------
//
// They read some stages in fixed roles (a stage a key does not have is left
// out). An environment cube map is read through QyTex like any stage, so
// its stage kind decides how it blends; its direction is chosen per pixel:
// the reflected eye vector, the refracted one (ratio 1 / 1.51714), or both
// mixed by QyEnvRefractShare. QyEnvAlpha scales the sample's alpha.

#define QY_ENV_CUBE(STAGE)                                                                      \
  "#undef QY_SAMPLER" #STAGE                                                                    \
  "\n"                                                                                          \
  "#define QY_SAMPLER" #STAGE                                                                   \
  " samplerCUBE\n"                                                                              \
  "static float3 QyEnvReflect = float3(0.0f, 0.0f, 1.0f);\n"                                    \
  "static float3 QyEnvRefract = float3(0.0f, 0.0f, 1.0f);\n"                                    \
  "static float QyEnvRefractShare = 0.0f;\n"                                                    \
  "static float QyEnvAlpha = 1.0f;\n"                                                           \
  "float4 QyTex(samplerCUBE s, float2 uv) {\n"                                                  \
  "  float4 c = lerp(texCUBE(s, QyEnvReflect), texCUBE(s, QyEnvRefract), QyEnvRefractShare);\n" \
  "  return float4(c.rgb, c.a * QyEnvAlpha);\n"                                                 \
  "}\n"                                                                                         \
  "float4 QyTex(samplerCUBE s, float4 uv) { return QyTex(s, uv.xy); }\n"

// World-space eye vector (eye to surface) and tangent frame per pixel.
#define QY_SURFACE_OUT                    \
  "  float4 EyeVector : TEXCOORD8;\n"     \
  "  float4 WorldNormal : TEXCOORD9;\n"   \
  "  float4 WorldTangent : TEXCOORD10;\n" \
  "  float4 WorldBinormal : TEXCOORD11;\n"
#define QY_SURFACE_VS                                          \
  "  Out.EyeVector = float4(f3WorldPos - f3WorldEye, 0.0f);\n" \
  "  Out.WorldNormal = float4(f3WorldNormal, 0.0f);\n"         \
  "  Out.WorldTangent = float4(f3x3Tangent[0], 0.0f);\n"       \
  "  Out.WorldBinormal = float4(f3x3Tangent[1], 0.0f);\n"
// The surface normal, bent by the tangent-space normal `BUMP`.
#define QY_SURFACE_NORMAL(BUMP)                                                                         \
  "  float3 f3Eye = normalize(In.EyeVector.xyz);\n"                                                     \
  "  float3 f3Bump = normalize(" BUMP                                                                   \
  ");\n"                                                                                                \
  "  float3 f3Surface = normalize(f3Bump.x * In.WorldTangent.xyz + f3Bump.y * In.WorldBinormal.xyz +\n" \
  "                               f3Bump.z * In.WorldNormal.xyz);\n"
// The tangent-space normal of stage `STAGE`'s normal map, or straight up
// without that stage; `NAME` receives it.
#define QY_STAGE_NORMAL(STAGE, NAME)                          \
  "  float3 " NAME                                            \
  " = float3(0.0f, 0.0f, 1.0f);\n"                            \
  "#ifdef QY_STAGE" #STAGE                                    \
  "_SAMPLER\n"                                                \
  "  " NAME " = QyReadNormal(Texture" #STAGE ", In.UV" #STAGE \
  ".xy, QY_PARALLAX_VIEW);\n"                                 \
  "#endif\n"

#define QY_CUSTOM_3D(ENV_STAGE, PIXEL)                  \
  QY_DEFAULT3D_VERTEX_EX(QY_SURFACE_OUT, QY_SURFACE_VS) \
  QY_DEFAULT3D_PIXEL_HEAD_EX(QY_ENV_CUBE(ENV_STAGE), QY_SURFACE_OUT) PIXEL

// Custom 0, cube-map refraction: stage 0 is the environment cube, looked
// up along the eye vector refracted through the surface; later stages
// blend over it as in the textured template.
constexpr const char* kCustom0 = QY_CUSTOM_3D(0,
    QY_SURFACE_NORMAL("float3(0.0f, 0.0f, 1.0f)")
    "  QyEnvRefract = refract(f3Eye, f3Surface, 1.0f / 1.51714f);\n"
    "  QyEnvRefractShare = 1.0f;\n"
    "%s" QY_PS_DEFAULT_END);

// Custom 1, normal-perturbed reflection: stage 0 the surface, stage 1 its
// normal map, stage 2 the environment cube looked up along the eye vector
// reflected about the bent normal.
constexpr const char* kCustom1 = QY_CUSTOM_3D(2,
    QY_STAGE_NORMAL(1, "f3Map")
    QY_SURFACE_NORMAL("f3Map")
    "  QyEnvReflect = reflect(f3Eye, f3Surface);\n"
    "%s" QY_PS_DEFAULT_END);

// Custom 2: stages 1 and 2 are two normal maps (their coordinates may
// scroll apart) whose sum bends the normal; stage 3, the environment cube,
// mixes the reflection and the refraction half and half.
constexpr const char* kCustom2 = QY_CUSTOM_3D(3,
    QY_STAGE_NORMAL(1, "f3MapA")
    QY_STAGE_NORMAL(2, "f3MapB")
    QY_SURFACE_NORMAL("f3MapA + f3MapB")
    "  QyEnvReflect = reflect(f3Eye, f3Surface);\n"
    "  QyEnvRefract = refract(f3Eye, f3Surface, 1.0f / 1.51714f);\n"
    "  QyEnvRefractShare = 0.5f;\n"
    "%s" QY_PS_DEFAULT_END);

// Custom 7, water: stage 0 the water's colour, stage 1 the ripples' normal
// map, stage 2 the environment cube reflected about the rippled normal.
// A Fresnel term (a quarter head-on, all at grazing angles) weighs the
// reflection through its alpha and makes the water more opaque the
// flatter it is seen.
constexpr const char* kCustom7 = QY_CUSTOM_3D(2,
    QY_STAGE_NORMAL(1, "f3Ripple")
    QY_SURFACE_NORMAL("f3Ripple")
    "  float fFresnel = 0.25f + 0.75f * pow(1.0f - saturate(dot(f3Surface, -f3Eye)), 5.0f);\n"
    "  QyEnvReflect = reflect(f3Eye, f3Surface);\n"
    "  QyEnvAlpha = fFresnel;\n"
    "%s"
    "  Diffuse.rgb += LightMap.rgb;\n"
    "  Out = Out * Diffuse;\n"
    "  Out.rgb += EmissionMap.rgb;\n"
    "  Out.a = saturate(lerp(Out.a, 1.0f, fFresnel));\n"
    "  return QyApplyFog(Out, In.Fog);\n"
    "}\n");

// Custom 2 for shader model 1, normal-perturbed texture: stage 1's normal
// map shifts the coordinates of the stages blended after it by a twentieth
// of its x and y.
constexpr const char* kCustom2Model1 = QY_DEFAULT3D_VERTEX QY_DEFAULT3D_PIXEL_HEAD
    QY_STAGE_NORMAL(1, "f3Shift")
    "  QyTexOffset = f3Shift.xy * 0.05f;\n"
    "%s"
    "  return QyApplyFog(Out * Diffuse, In.Fog);\n"
    "}\n";

// The projector template (15 slots): positions through the projector
// matrix into UV0.
constexpr const char* kProjector = QY_VS_3D_INPUT
    "%s%s%s"
    "};\n" QY_VS_OUTPUT_HEAD
    "%s"
    "};\n"
    "VS_OUTPUT VS_main(VS_INPUT In) {\n" QY_VS_3D_BEGIN "%s%s" QY_VS_3D_WORLD
    "%s%s%s%s%s"
    "  Out.Position = mul(f4Position, matWVP);\n"
    "  Out.Colour = f4CurrentVertexCol * m_ColourMul + m_ColourAdd;\n"
    "  Out.Fog = QyFog(Out.Position.w);\n"
    "%s"
    "  return Out;\n"
    "}\n" QY_DEFAULT3D_PIXEL_HEAD "%s" QY_PS_DEFAULT_END;

// --- 2D and full-screen templates (complete shaders) ---------------------------------------------

// 2D positions are in the 1000 x 1000 virtual screen. `VpData` (c4, set to
// (1, -1, 1 / 500, -1 / 500) by the window at the start of its frame and by
// the blit manager before each rectangle) takes them to clip space: x 0..1000
// to -1..1, y 0..1000 to 1..-1. Not matWVP: the draw executor sends each
// section's world-view-projection there, which would carry screen units far
// outside the picture.
#define QY_2D_VERTEX                                                                        \
  "struct VS_INPUT {\n"                                                                     \
  "  float4 Position : POSITION0;\n"                                                        \
  "  float4 Colour : COLOR0;\n"                                                             \
  "  float4 UV0 : TEXCOORD0;\n"                                                             \
  "};\n"                                                                                    \
  "struct VS_OUTPUT {\n"                                                                    \
  "  float4 Position : POSITION;\n"                                                         \
  "  float4 Colour : COLOR0;\n"                                                             \
  "  float4 UV0 : TEXCOORD0;\n"                                                             \
  "};\n"                                                                                    \
  "VS_OUTPUT VS_main(VS_INPUT In) {\n"                                                      \
  "  VS_OUTPUT Out;\n"                                                                      \
  "  Out.Position = float4(In.Position.xy * VpData.zw - VpData.xy, In.Position.z, 1.0f);\n" \
  "  Out.Colour = In.Colour * m_ColourMul + m_ColourAdd;\n"                                 \
  "  Out.UV0 = In.UV0;\n"                                                                   \
  "  return Out;\n"                                                                         \
  "}\n"                                                                                     \
  "sampler2D Texture0 : register(s0);\n"                                                    \
  "struct PS_INPUT {\n"                                                                     \
  "  float4 Colour : COLOR0;\n"                                                             \
  "  float4 UV0 : TEXCOORD0;\n"                                                             \
  "};\n"

constexpr const char* kUntextured2D = QY_2D_VERTEX
    "float4 PS_main(PS_INPUT In) : COLOR0 {\n"
    "  return In.Colour;\n"
    "}\n";

constexpr const char* kTextured2D = QY_2D_VERTEX
    "float4 PS_main(PS_INPUT In) : COLOR0 {\n"
    "  return In.Colour * tex2D(Texture0, In.UV0.xy);\n"
    "}\n";

// Tint (m_Ps_User 0) and desaturation (m_Ps_User 1: grey mix in x).
constexpr const char* kTintFilter = QY_2D_VERTEX
    "float4 PS_main(PS_INPUT In) : COLOR0 {\n"
    "  float4 c = tex2D(Texture0, In.UV0.xy);\n"
    "  float grey = dot(c.rgb, float3(0.299f, 0.587f, 0.114f));\n"
    "  c.rgb = lerp(c.rgb, float3(grey, grey, grey), m_Ps_User(1).x) * m_Ps_User(0).rgb;\n"
    "  return c;\n"
    "}\n";

// Bright pass for bloom: weighted luminance, kept between a start (x) and
// an end (y) of m_Ps_User 1, scaled by its z.
constexpr const char* kBrightPass = QY_2D_VERTEX
    "float4 PS_main(PS_INPUT In) : COLOR0 {\n"
    "  float4 c = tex2D(Texture0, In.UV0.xy);\n"
    "  float l = dot(c.rgb, m_Ps_User(0).rgb);\n"
    "  float k = saturate((l - m_Ps_User(1).x) / max(m_Ps_User(1).y - m_Ps_User(1).x, 0.0001f));\n"
    "  return float4(c.rgb * k * m_Ps_User(1).z, c.a);\n"
    "}\n";

constexpr const char* kLuminance = QY_2D_VERTEX
    "float4 PS_main(PS_INPUT In) : COLOR0 {\n"
    "  float4 c = tex2D(Texture0, In.UV0.xy);\n"
    "  float l = dot(c.rgb, float3(0.299f, 0.587f, 0.114f));\n"
    "  return float4(l, l, l, c.a);\n"
    "}\n";

// --- Per-pixel lighting templates ------------------------------------------------------------------

// The normal-map template (27 slots). The parallax templates add an
// output (EXTRA_OUT, written by EXTRA_VS), a pixel input (EXTRA_IN) and
// code before the normal-map read (BEFORE_NORMAL).
#define QY_NRM_VERTEX_EX(EXTRA_OUT, EXTRA_VS) \
  QY_VS_3D_INPUT                              \
  "%s%s%s%s"                                  \
  "};\n" QY_VS_OUTPUT_HEAD "%s%s%s" EXTRA_OUT "};\n" QY_VS_3D_MAIN(EXTRA_VS)
#define QY_NRM_VERTEX QY_NRM_VERTEX_EX("", "")

#define QY_NRM_PIXEL_HEAD_EX(EXTRA_IN, BEFORE_NORMAL)        \
  "%s" QY_PS_INPUT_HEAD "%s%s%s" EXTRA_IN                    \
  "};\n"                                                     \
  "float4 PS_main(PS_INPUT In) : COLOR0 {\n"                 \
  "  float3 Normal = float3(0.0f, 0.0f, 1.0f);\n"            \
  "  float3 f3GlossLightDir = float3(0.0f, 0.0f, 1.0f);\n"   \
  "  float4 Diffuse = m_Ps_LightAmbient;\n"                  \
  "  float4 LightMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n"    \
  "  float4 EmissionMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n" \
  "  %s\n"                                                   \
  "  %s\n" BEFORE_NORMAL "%s%s%s"
#define QY_NRM_PIXEL_HEAD QY_NRM_PIXEL_HEAD_EX("", "")

#define QY_NRM_PIXEL_TAIL                          \
  "  \xACQY_TOKEN_MOD_LIGHTMAP_NORMALMAP\n"        \
  "  \xACQY_TOKEN_PS_ADD_PRELIGHT_MOD_NORMALMAP\n" \
  "  Diffuse.rgb += LightMap.rgb;\n"               \
  "  Out = Out * Diffuse * In.Colour * 2.0f;\n"    \
  "  Out.rgb += EmissionMap.rgb;\n"                \
  "%s"                                             \
  "  return QyApplyFog(Out, In.Fog);\n"            \
  "}\n"

constexpr const char* kNormalMap = QY_NRM_VERTEX QY_NRM_PIXEL_HEAD "%s" QY_NRM_PIXEL_TAIL;

// The parallax templates: the normal-map template whose normal-map read
// also takes the height from the map's alpha and shifts the coordinates of
// every later read along the tangent-space direction to the eye (see
// QyReadNormal; the direction is defined before the read). The second template is the same text; its gloss
// stage gives the highlight through the gloss slot.
#define QY_PARALLAX                                                                              \
  QY_NRM_VERTEX_EX("  float4 ViewDir : TEXCOORD14;\n",                                           \
                   "  Out.ViewDir = float4(mul(f3x3Tangent, f3WorldEye - f3WorldPos), 0.0f);\n") \
  QY_NRM_PIXEL_HEAD_EX("  float4 ViewDir : TEXCOORD14;\n",                                       \
                       "#undef QY_PARALLAX_VIEW\n"                                               \
                       "#define QY_PARALLAX_VIEW float4(normalize(In.ViewDir.xyz), 1.0f)\n")     \
  "%s" QY_NRM_PIXEL_TAIL
constexpr const char* kParallax = QY_PARALLAX;
constexpr const char* kParallaxGloss = QY_PARALLAX;

// Sewer water: the normal-map template with its alpha kept within 0..1.
constexpr const char* kSewerWater = QY_NRM_VERTEX QY_NRM_PIXEL_HEAD
    "%s"
    "  Out.a = saturate(Out.a);\n" QY_NRM_PIXEL_TAIL;

// The normal-and-gloss templates: every piece is a token.
#define QY_TOKEN_TEMPLATE(SHADE, PIXEL_END)                          \
  QY_VS_3D_INPUT                                                     \
  " \xACQY_TOKEN_VS_IN_UV_STREAM_VS_DECL\n"                          \
  " \xACQY_TOKEN_VS_IN_DEFORMER_STREAM_DECL\n"                       \
  " \xACQY_TOKEN_VS_IN_SKIN_STREAM_DECL\n"                           \
  " \xACQY_TOKEN_VS_IN_PRELIGHT_STREAM_DECL\n"                       \
  "};\n" QY_VS_OUTPUT_HEAD                                           \
  " \xACQY_TOKEN_VS_IN_UV_STREAM_PS_DECL\n"                          \
  " \xACQY_TOKEN_VS_OUT_LIGHTS_FRAG\n"                               \
  " \xACQY_TOKEN_VS_OUT_PRELIGHT_DECL\n"                             \
  "};\n"                                                             \
  "VS_OUTPUT VS_main(VS_INPUT In) {\n" QY_VS_3D_BEGIN                \
  " \xACQY_TOKEN_VS_DEFMOER_FRAG\n"                                  \
  " \xACQY_TOKEN_VS_SKINNING_FRAG\n" QY_VS_3D_WORLD                  \
  " \xACQY_TOKEN_VS_STARTLIGHTS_FRAG\n"                              \
  " \xACQY_TOKEN_VS_DIRECTIONAL_FRAG\n"                              \
  " \xACQY_TOKEN_VS_POINTLISGHT_FRAG\n"                              \
  " \xACQY_TOKEN_VS_RADIALLIGHTS_FRAG\n"                             \
  " \xACQY_TOKEN_VS_ENDLIGHTS_FRAG\n"                                \
  " \xACQY_TOKEN_VS_PASSTHROUGH_PRELIGHT_FRAG\n"                     \
  "  Out.Position = mul(f4Position, matWVP);\n"                      \
  "  Out.Colour = f4CurrentVertexCol * m_ColourMul + m_ColourAdd;\n" \
  "  Out.Fog = QyFog(Out.Position.w);\n"                             \
  " \xACQY_TOKEN_VS_UV_TRANSFORMS_FRAG\n"                            \
  "  return Out;\n"                                                  \
  "}\n"                                                              \
  " \xACQY_TOKEN_PS_TEXTURE_SAMPLERS_FRAG\n" QY_PS_INPUT_HEAD        \
  " \xACQY_TOKEN_VS_IN_UV_STREAM_PS_DECL\n"                          \
  " \xACQY_TOKEN_VS_OUT_LIGHTS_FRAG\n"                               \
  " \xACQY_TOKEN_VS_OUT_PRELIGHT_DECL\n"                             \
  "};\n"                                                             \
  "float4 PS_main(PS_INPUT In) : COLOR0 {\n"                         \
  "  float3 Normal = float3(0.0f, 0.0f, 1.0f);\n"                    \
  "  float3 f3GlossLightDir = float3(0.0f, 0.0f, 1.0f);\n"           \
  "  float4 Diffuse = m_Ps_LightAmbient;\n"                          \
  "  float4 LightMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n"            \
  "  float4 EmissionMap = float4(0.0f, 0.0f, 0.0f, 0.0f);\n"         \
  "  float4 Out = float4(1.0f, 1.0f, 1.0f, 1.0f);\n"                 \
  "  float4 fg = Out;\n"                                             \
  " \xACQY_TOKEN_PS_READNORMALMAP_FRAG\n"                            \
  " \xACQY_TOKEN_PS_LIGHTING_FRAG\n"                                 \
  " \xACQY_TOKEN_PS_PRELIGHT_FRAG\n"                                 \
  " \xACQY_TOKEN_PS_BLENDEDTEXTURES_FRAG\n"                          \
  " \xACQY_TOKEN_MOD_LIGHTMAP_NORMALMAP\n"                           \
  " \xACQY_TOKEN_PS_ADD_PRELIGHT_MOD_NORMALMAP\n"                    \
  "  Diffuse.rgb += LightMap.rgb;\n" SHADE                           \
  "  Out.rgb += EmissionMap.rgb;\n"                                  \
  " \xACQY_TOKEN_PS_BLEND_GLOSS_FRAG\n" PIXEL_END "}\n"

constexpr const char* kNormalGloss =
    QY_TOKEN_TEMPLATE("  Out = Out * Diffuse * In.Colour * 2.0f;\n", "  return QyApplyFog(Out, In.Fog);\n");

// The PDA screen: the blended stages are the screen's picture, which shines
// by itself, so the lighting shades it by a quarter at most; the glass's
// gloss highlight goes on top.
#define QY_PDA_SHADE                                                                                    \
  "  Out.rgb = Out.rgb * lerp(float3(1.0f, 1.0f, 1.0f), saturate(Diffuse.rgb * In.Colour.rgb * 2.0f), " \
  "0.25f);\n"                                                                                           \
  "  Out.a = Out.a * In.Colour.a;\n"
// Models 2-3 also darken every other of the screen's 240 rows (stage 0's
// v) by 15%.
constexpr const char* kPdaScreen =
    QY_TOKEN_TEMPLATE(QY_PDA_SHADE
                      "#ifdef QY_STAGE0_SAMPLER\n"
                      "  Out.rgb *= frac(In.UV0.y * 120.0f) < 0.5f ? 1.0f : 0.85f;\n"
                      "#endif\n",
                      "  return QyApplyFog(Out, In.Fog);\n");
constexpr const char* kPdaScreen11 =
    QY_TOKEN_TEMPLATE(QY_PDA_SHADE, "  return QyApplyFog(saturate(Out), In.Fog);\n");

// --- Pieces ----------------------------------------------------------------------------------------

#define QY_DEFORM(J, W) "  f4Position.xyz += In.LocalSpaceDeformerPosition" #J ".xyz * " W ";\n"
#define QY_DEFORM_1 QY_DEFORM(0, "DeformerPos0.x")
#define QY_DEFORM_2 QY_DEFORM_1 QY_DEFORM(1, "DeformerPos0.y")
#define QY_DEFORM_3 QY_DEFORM_2 QY_DEFORM(2, "DeformerPos0.z")
#define QY_DEFORM_4 QY_DEFORM_3 QY_DEFORM(3, "DeformerPos0.w")
#define QY_DEFORM_5 QY_DEFORM_4 QY_DEFORM(4, "DeformerPos1.x")
#define QY_DEFORM_6 QY_DEFORM_5 QY_DEFORM(5, "DeformerPos1.y")
#define QY_DEFORM_7 QY_DEFORM_6 QY_DEFORM(6, "DeformerPos1.z")
#define QY_DEFORM_8 QY_DEFORM_7 QY_DEFORM(7, "DeformerPos1.w")

// Skinning with n influences: the position by the first n bones, weighted;
// the normal and the tangent frame by the first bone only. The bones are in
// world space.
#define QY_SKIN_BEGIN                                   \
  "  {\n"                                               \
  "    int4 idx = D3DCOLORtoUBYTE4(In.BlendIndices);\n" \
  "    float3 p = float3(0.0f, 0.0f, 0.0f);\n"
#define QY_SKIN_TERM(C) "    p += QySkinPoint(f4Position, idx." #C ") * In.BlendWeights." #C ";\n"
#define QY_SKIN_END                                                               \
  "    f3Normal = QySkinVector(f3Normal, idx.x);\n"                               \
  "    f3Tangent = QySkinVector(f3Tangent, idx.x);\n"                             \
  "    f3Binormal = QySkinVector(f3Binormal, idx.x);\n"                           \
  "    f4Position = float4(p, 1.0f);\n"                                           \
  "    f4x4ToWorld = float4x4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,\n"  \
  "                           0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);\n" \
  "    f3x3NormalToWorld = (float3x3)f4x4ToWorld;\n"                              \
  "  }\n"

// Texture-coordinate modes (i in every slot).
#define QY_UV_TRANSFORM(OUT) \
  "  Out.UV%s = " OUT "(dot(In.UV%s, m_TextureMtxU(%s)), dot(In.UV%s, m_TextureMtxV(%s))"
#define QY_UV_SPHERE(OUT) \
  "  Out.UV%s = " OUT     \
  "(dot(f3WorldNormal, m_TextureMtxU(%s).xyz) + 0.5f, dot(f3WorldNormal, m_TextureMtxV(%s).xyz) + 0.5f"
// The projector matrix carries the node's world matrix (node world x the
// projector's texture matrix), so it takes the position in the node's space.
// The two-float form (shader model 1) divides per vertex; the four-float
// form passes the projection on (x, y, w, 1) and the stage read divides
// per pixel (QyTex).
#define QY_UV_PROJECT(OUT)                                \
  "  {\n"                                                 \
  "    float4 p%s = mul(f4Position, m_Projector);\n"      \
  "    float2 uv = p%s.xy / max(abs(p%s.w), 0.00001f);\n" \
  "    if (p%s.w <= 0.0f) uv = float2(-1.0f, -1.0f);\n"   \
  "    Out.UV%s = " OUT "(uv"
#define QY_UV_PROJECT_PER_PIXEL                         \
  "  {\n"                                               \
  "    float4 p%s = mul(f4Position, m_Projector);\n"    \
  "    Out.UV%s = float4(p%s.x, p%s.y, p%s.w, 1.0f);\n" \
  "  }\n"
#define QY_UV_REFRACT(OUT)                                                                          \
  "  {\n"                                                                                           \
  "    float3 r%s = refract(normalize(f3WorldPos - f3WorldEye), f3WorldNormal, 1.0f / 1.51714f);\n" \
  "    Out.UV%s = " OUT "(r%s.xy * 0.5f + 0.5f"

constexpr const char* kFragments[QY_HLSL_FRAGMENT_COUNT] = {
    kHeader,                                                    // 0
    kUntextured2D,                                              // 1
    kUntextured3D,                                              // 2
    kTextured2D,                                                // 3
    kDefault3D,                                                 // 4
    kNormalMap,                                                 // 5
    kParallax,                                                  // 6
    kParallaxGloss,                                             // 7
    kNormalGloss,                                               // 8
    kProjector,                                                 // 9
    kProjectedTo,                                               // 10: projected-to textured 3D
    QY_DEFORM_1,                                                // 11
    QY_DEFORM_2,                                                // 12
    kSewerWater,                                                // 13
    kCustom0,                                                   // 14
    kCustom1,                                                   // 15
    kCustom2,                                                   // 16
    kCustom7,                                                   // 17
    kCustom2Model1,                                             // 18
    kPdaScreen,                                                 // 19
    kPdaScreen11,                                               // 20
    kTintFilter,                                                // 21
    kBrightPass,                                                // 22
    kLuminance,                                                 // 23
    QY_DEFORM_3,                                                // 24
    QY_DEFORM_4,                                                // 25
    QY_DEFORM_5,                                                // 26
    QY_DEFORM_6,                                                // 27
    QY_DEFORM_7,                                                // 28
    QY_DEFORM_8,                                                // 29
    "  float4 LocalSpaceDeformerPosition%s : POSITION%s;\n",    // 30
    "\n",                                                       // 31: no influences
    QY_SKIN_BEGIN QY_SKIN_TERM(x) QY_SKIN_END,                  // 32
    QY_SKIN_BEGIN QY_SKIN_TERM(x) QY_SKIN_TERM(y) QY_SKIN_END,  // 33
    QY_SKIN_BEGIN QY_SKIN_TERM(x) QY_SKIN_TERM(y) QY_SKIN_TERM(z) QY_SKIN_END,                  // 34
    QY_SKIN_BEGIN QY_SKIN_TERM(x) QY_SKIN_TERM(y) QY_SKIN_TERM(z) QY_SKIN_TERM(w) QY_SKIN_END,  // 35
    "  float4 BlendIndices : BLENDINDICES0;\n  float4 BlendWeights : BLENDWEIGHT0;\n",          // 36
    "  float4 acc = m_LightAmbient;\n",                                                         // 37
    "  f4CurrentVertexCol.rgb = saturate(f4CurrentVertexCol.rgb * acc.rgb);\n",                 // 38
    "  float4 Colour1 : COLOR1;\n",                                                             // 39
    "  float4 Colour1 : TEXCOORD15; // prelight colour\n",                                      // 40
    "  float4 PreLightColour = In.Colour1;\n  float fprelitndotl = saturate(Normal.z);\n",      // 41
    "  Out.Colour1 = In.Colour1;\n",                                                            // 42
    "f4CurrentVertexCol.xyz+=In.Colour1.xyz;\n",                                                // 43
    "  float4 UV%s : TEXCOORD%s;\n",                                                            // 44
    "  float2 UV%s : TEXCOORD%s;\n",                                                            // 45
    "  float4 UV%s : TEXCOORD%s;\n",                                                            // 46
    QY_UV_TRANSFORM("float4") ", 0.0f, 0.0f);\n",                                               // 47
    QY_UV_TRANSFORM("float2") ");\n",                                                           // 48
    QY_UV_SPHERE("float4") ", 0.0f, 0.0f);\n",                                                  // 49
    QY_UV_SPHERE("float2") ");\n",                                                              // 50
    QY_UV_SPHERE("float4") ", 0.0f, 0.0f);\n",                                                  // 51
    QY_UV_SPHERE("float2") ");\n",                                                              // 52
    QY_UV_PROJECT_PER_PIXEL,                                                                    // 53
    QY_UV_PROJECT("float2") ");\n  }\n",                                                        // 54
    QY_UV_REFRACT("float4") ", 0.0f, 0.0f);\n  }\n",                                            // 55
    QY_UV_REFRACT("float2") ");\n  }\n",                                                        // 56
    "#define QY_STAGE%s_SAMPLER\nQY_SAMPLER%s Texture%s : register(s%s);\n",                    // 57
    "  fg = QyTex(Texture%s, In.UV%s);\n  Out = Out * fg;\n",                                   // 58
    "  fg = QyTex(Texture%s, In.UV%s);\n  Out = Out * fg;\n",                                   // 59
    "  fg = QyTex(Texture%s, In.UV%s);\n  Out = Out * fg;\n",                                   // 60
    "  fg = QyTex(Texture%s, In.UV%s);\n%s  Out.rgba = Out.rgba * fg.rgba;\n",                  // 61
    "  fg = QyTex(Texture%s, In.UV%s);\n%s  Out.rgb = saturate(Out.rgb + fg.rgb * fg.a);\n",    // 62
    "  LightMap += QyTex(Texture%s, In.UV%s);\n",                                               // 63
    "  EmissionMap += QyTex(Texture%s, In.UV%s);\n",                                            // 64
    "  fg = QyTex(Texture%s, In.UV%s);\n%s  Out.rgb = Out.rgb * (1.0f - fg.rgb * fg.a);\n",     // 65
    "  fg = QyTex(Texture%s, In.UV%s);\n"
    "%s  Out.rgb = saturate(Out.rgb * 2.0f * fg.rgb * fg.a + Out.rgb * (1.0f - fg.a));\n",  // 66
    "fg.a=m_Ps_Constants.a; // modulate with constant alpha\n",                             // 67
    "  {\n"
    "    float4 gloss = QyTex(Texture%s, In.UV%s);\n"
    "    float3 H = normalize(f3GlossLightDir + float3(0.0f, 0.0f, 1.0f));\n"
    "    float power = m_Ps_Constants.g + gloss.a * 255.0f;\n"
    "    float highlight = pow(saturate(dot(Normal, H)), power);\n"
    "    Out.rgb += highlight * (m_Ps_LightColour1.rgb !QY_TOKEN_ADD_PRELIGHT_COLOUR).rgb * gloss.rgb * "
    "m_Ps_Constants.rrr !QY_TOKEN_ATTENUATE_GLOSS_WITHLIGHT;\n"
    "  }\n",  // 68
    "  {\n"
    "    float4 gloss = QyTex(Texture%s, In.UV%s);\n"
    "    float3 H = normalize(f3GlossLightDir + float3(0.0f, 0.0f, 1.0f));\n"
    "    float highlight = min(saturate(dot(Normal, H) - 0.7f) * 2.0f, 1.0f);\n"
    "    Out.rgb += highlight * (m_Ps_LightColour1.rgb !QY_TOKEN_ADD_PRELIGHT_COLOUR).rgb * gloss.rgb * "
    "m_Ps_Constants.rrr !QY_TOKEN_ATTENUATE_GLOSS_WITHLIGHT;\n"
    "  }\n",  // 69
    "  acc.rgb += max(dot(f3WorldNormal, normalize(-m_LightPosOrDirWithRangeInW(%s).xyz)), 0.0f) * "
    "m_LightColour(%s).rgb;\n",  // 70
    "  {\n"
    "    float3 v = m_LightPosOrDirWithRangeInW(%s).xyz - f3WorldPos;\n"
    "    float i = max(rsqrt(max(dot(v, v), 1.0f)) - m_LightPosOrDirWithRangeInW(%s).w, 0.0f);\n"
    "    i = min(i + m_LightData(%s).w, 1.0f);\n"
    "    i = max(dot(f3WorldNormal, normalize(v)) * i, 0.0f);\n"
    "    acc.rgb += m_LightColour(%s).rgb * i;\n"
    "  }\n",  // 71
    "  {\n"
    "    float3 v = m_LightPosOrDirWithRangeInW(%s).xyz - f3WorldPos;\n"
    "    float i = max(rsqrt(max(dot(v, v), 1.0f)) - m_LightPosOrDirWithRangeInW(%s).w, 0.0f);\n"
    "    i = min(i + m_LightData(%s).w, 1.0f);\n"
    "    acc.rgb += m_LightColour(%s).rgb * i;\n"
    "  }\n",                                                                                // 72
    "  Normal = normalize(QyReadNormal(Texture%s, In.UV%s.xy, QY_PARALLAX_VIEW));\n",       // 73
    "  Normal = QyReadNormal(Texture%s, In.UV%s.xy, QY_PARALLAX_VIEW);\n",                  // 74
    "  float4 LightDir%s : TEXCOORD%s;\n",                                                  // 75
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir1.xyz)) * m_Ps_LightColour1.rgb;\n",  // 76
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir1.xyz)) * m_Ps_LightColour1.rgb;\n"
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir2.xyz)) * m_Ps_LightColour2.rgb;\n",  // 77
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir1.xyz)) * m_Ps_LightColour1.rgb;\n"
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir2.xyz)) * m_Ps_LightColour2.rgb;\n"
    "  Diffuse.rgb += saturate(dot(Normal, In.LightDir3.xyz)) * m_Ps_LightColour3.rgb;\n",  // 78
#define QY_PP(N)                                                                                    \
  "  Diffuse.rgb += saturate(dot(Normal, normalize(In.LightDir" #N ".rgb))) * m_Ps_LightColour(" #N \
  ").rgb * In.LightDir" #N ".w;\n"
#define QY_PP_1 "  f3GlossLightDir = normalize(In.LightDir1.xyz);\n" QY_PP(1)
    QY_PP_1,                                                        // 79
    QY_PP_1 QY_PP(2),                                               // 80
    QY_PP_1 QY_PP(2) QY_PP(3),                                      // 81
    QY_PP_1 QY_PP(2) QY_PP(3) QY_PP(4),                             // 82
    QY_PP_1 QY_PP(2) QY_PP(3) QY_PP(4) QY_PP(5),                    // 83
    QY_PP_1 QY_PP(2) QY_PP(3) QY_PP(4) QY_PP(5) QY_PP(6),           // 84
    QY_PP_1 QY_PP(2) QY_PP(3) QY_PP(4) QY_PP(5) QY_PP(6) QY_PP(7),  // 85
    "  Out.LightDir%s = float4(normalize(mul(f3x3Tangent, -m_LightPosOrDirWithRangeInW(%s).xyz)), "
    "1.0f);\n",  // 86
    "  {\n"
    "    float3 v = m_LightPosOrDirWithRangeInW(%s).xyz - f3WorldPos;\n"
    "    float i = max(rsqrt(max(dot(v, v), 1.0f)) - m_LightPosOrDirWithRangeInW(%s).w, 0.0f);\n"
    "    i = min(i + m_LightData(%s).w, 1.0f);\n"
    "    Out.LightDir%s = float4(normalize(mul(f3x3Tangent, v)), i);\n"
    "  }\n",  // 87
};

}  // namespace

const char* QyHlslFragment(std::uint32_t index) {
  return index < QY_HLSL_FRAGMENT_COUNT ? kFragments[index] : nullptr;
}
