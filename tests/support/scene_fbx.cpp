// The builder's scene as ASCII FBX 7.4: one Geometry per mesh (its points,
// its faces as polygons of three corners, its texture coordinates by
// polygon corner, its first material for all its faces), one Model per
// mesh placing it, connected as the hierarchy of object nodes; y up as FBX
// declares by default (UpAxis 1, FrontAxis 2, CoordAxis 0), in metres
// (UnitScaleFactor 100, in centimetres), the unit of the builder's numbers.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "tests/support/scene_form_parts.h"

namespace brix::test::form_parts {
namespace {

// A name as an FBX string: quotes cannot be written in one.
std::string Quoted(const std::string& text) {
  if (text.find('"') != std::string::npos) throw std::logic_error("FBX holds no name with a quote");
  return "\"" + text + "\"";
}

template <typename T>
std::string Array(const char* name, const std::vector<T>& values) {
  std::string out = std::string("\t\t") + name + ": *" + std::to_string(values.size()) + " {\n\t\t\ta: ";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ",";
    if constexpr (std::is_same_v<T, float>) out += Number(values[i]);
    else out += std::to_string(values[i]);
  }
  return out + "\n\t\t}\n";
}

// One entry of a Properties70 block: name, type, label, flags, value.
std::string Property(const std::string& name, const std::string& type, const std::string& label,
                     const std::string& value) {
  return "\t\t\tP: \"" + name + "\", \"" + type + "\", \"" + label + "\", \"\"," + value + "\n";
}

}  // namespace

std::string MakeFbx(const std::vector<MeshSpec>& meshes, const std::vector<std::optional<std::size_t>>& instanceOf,
                    const std::vector<MaterialSpec>& materials, const std::vector<NodeSpec>& nodes) {
  // Object ids: geometries from 1000, models from 2000000, materials from
  // 3000000, textures from 4000000.
  const auto geometryId = [](std::size_t i) { return std::to_string(1000 + i); };
  const auto modelId = [](std::size_t i) { return std::to_string(2000000 + i); };
  const auto materialId = [](std::size_t i) { return std::to_string(3000000 + i); };
  const auto textureId = [](std::size_t i) { return std::to_string(4000000 + i); };
  std::string objects, connections;
  std::map<std::string, std::size_t> materialIndex;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const MaterialSpec& m = materials[i];
    const std::array<float, 3> d = Diffuse(m);
    objects += "\tMaterial: " + materialId(i) + ", " + Quoted("Material::" + m.name) +
               ", \"\" {\n\t\tVersion: 102\n\t\tShadingModel: \"lambert\"\n\t\tMultiLayer: 0\n\t\tProperties70:  {\n" +
               "\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\"," + Number(d[0]) + "," + Number(d[1]) + "," +
               Number(d[2]) + "\n\t\t\tP: \"DiffuseFactor\", \"Number\", \"\", \"A\",1\n\t\t}\n\t}\n";
    if (m.textureMap && !m.textureMap->empty()) {
      objects += "\tTexture: " + textureId(i) + ", " + Quoted("Texture::" + m.name) +
                 ", \"\" {\n\t\tType: \"TextureVideoClip\"\n\t\tVersion: 202\n\t\tTextureName: " +
                 Quoted("Texture::" + m.name) + "\n\t\tFileName: " + Quoted(*m.textureMap) +
                 "\n\t\tRelativeFilename: " + Quoted(*m.textureMap) + "\n\t}\n";
      connections += "\tC: \"OP\"," + textureId(i) + "," + materialId(i) + ", \"DiffuseColor\"\n";
    }
    materialIndex.emplace(m.name, i);
  }

  std::vector<std::size_t> geometryOf;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshSpec& m = meshes[i];
    if (!m.writePoints || !m.writeFaces || m.faces.empty())
      throw std::logic_error("FBX holds no mesh without points or faces");
    if (instanceOf[i]) {
      geometryOf.push_back(geometryOf[*instanceOf[i]]);
      continue;
    }
    geometryOf.push_back(i);
    std::vector<float> points, uvs;
    for (const Vector3& p : m.points) points.insert(points.end(), {p.x, p.z, -p.y});
    std::vector<std::int64_t> polygons, uvIndex;
    for (const auto& f : m.faces) {
      // The last corner of a polygon is stored as -(index + 1).
      polygons.insert(polygons.end(), {f[0], f[1], -std::int64_t(f[2]) - 1});
      uvIndex.insert(uvIndex.end(), {f[0], f[1], f[2]});
    }
    objects += "\tGeometry: " + geometryId(i) + ", " + Quoted("Geometry::" + m.name) + ", \"Mesh\" {\n" +
               Array("Vertices", points) + Array("PolygonVertexIndex", polygons) + "\t\tGeometryVersion: 124\n";
    std::string layer = "\t\tLayer: 0 {\n\t\t\tVersion: 100\n";
    if (HasUVs(m)) {
      for (const TexCoord& t : m.texCoords) uvs.insert(uvs.end(), {t.u, t.v});
      objects +=
          "\t\tLayerElementUV: 0 {\n\t\tVersion: 101\n\t\tName: \"UVMap\"\n"
          "\t\tMappingInformationType: \"ByPolygonVertex\"\n\t\tReferenceInformationType: \"IndexToDirect\"\n" +
          Array("UV", uvs) + Array("UVIndex", uvIndex) + "\t\t}\n";
      layer += "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n";
    }
    if (materialIndex.count(FirstMaterial(m))) {
      objects +=
          "\t\tLayerElementMaterial: 0 {\n\t\tVersion: 101\n\t\tName: \"\"\n"
          "\t\tMappingInformationType: \"AllSame\"\n\t\tReferenceInformationType: \"IndexToDirect\"\n" +
          Array("Materials", std::vector<int>{0}) + "\t\t}\n";
      layer += "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementMaterial\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n";
    }
    objects += layer + "\t\t}\n\t}\n";
  }

  const std::vector<int> parents = Parents(meshes, nodes);
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    objects += "\tModel: " + modelId(i) + ", " + Quoted("Model::" + meshes[i].name) +
               ", \"Mesh\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n" +
               Property("DefaultAttributeIndex", "int", "Integer", "0") +
               "\t\t}\n\t\tShading: T\n\t\tCulling: \"CullingOff\"\n\t}\n";
    connections += "\tC: \"OO\"," + modelId(i) + "," + (parents[i] < 0 ? "0" : modelId(std::size_t(parents[i]))) + "\n";
    connections += "\tC: \"OO\"," + geometryId(geometryOf[i]) + "," + modelId(i) + "\n";
    if (auto found = materialIndex.find(FirstMaterial(meshes[geometryOf[i]])); found != materialIndex.end())
      connections += "\tC: \"OO\"," + materialId(found->second) + "," + modelId(i) + "\n";
  }

  return "; FBX 7.4.0 project file\n; Brix test fixture builder\n\n"
         "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n"
         "\tCreator: \"Brix test fixture builder\"\n}\n"
         "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n" +
         Property("UpAxis", "int", "Integer", "1") + Property("UpAxisSign", "int", "Integer", "1") +
         Property("FrontAxis", "int", "Integer", "2") + Property("FrontAxisSign", "int", "Integer", "1") +
         Property("CoordAxis", "int", "Integer", "0") + Property("CoordAxisSign", "int", "Integer", "1") +
         Property("UnitScaleFactor", "double", "Number", "100") + "\t}\n}\n\nObjects:  {\n" + objects +
         "}\n\nConnections:  {\n" + connections + "}\n";
}

}  // namespace brix::test::form_parts
