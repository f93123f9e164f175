// The builder's scene as Collada 1.4.1 XML: one geometry per mesh (its
// triangles bound to its first material), one node per mesh placing it,
// nested as the hierarchy of object nodes; z up, as the .3ds.
#include <functional>
#include <map>
#include <stdexcept>

#include "tests/support/scene_form_parts.h"

namespace brix::test::form_parts {
namespace {

// One pass over the input, so the ampersands it adds are not escaped again: A<B becomes A&lt;B.
// Apostrophes pass through, since the attributes here are written in double quotes, and so do the
// bytes of UTF-8 text.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Ids come from a kind and an index because names may be empty or repeated, while an XML id has to
// be unique: node0 and geometry0 can stand side by side.
std::string Id(const char* kind, std::size_t index) { return std::string(kind) + std::to_string(index); }

// A source of float tuples with its accessor.
std::string Source(const std::string& id, const std::vector<float>& values, const char* params) {
  // One letter of params is one float of a tuple: "XYZ" gives stride 3, so the 24 floats of 8
  // points are counted as 8. params must not be empty, as the stride is a divisor below.
  const std::size_t stride = std::string(params).size();
  std::string out =
      "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" + std::to_string(values.size()) + "\">";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? " " : "") + Number(values[i]);
  out += "</float_array><technique_common><accessor source=\"#" + id + "-array\" count=\"" +
         std::to_string(values.size() / stride) + "\" stride=\"" + std::to_string(stride) + "\">";
  for (const char* p = params; *p; ++p) out += std::string("<param name=\"") + *p + "\" type=\"float\"/>";
  return out + "</accessor></technique_common></source>\n";
}

}  // namespace

// Each library is collected in a string of its own and joined at the end. Materials come first
// because the geometries and nodes look them up by name, and geometries before nodes because the
// nodes need geometryOf. instanceOf has one entry per mesh, which may only refer to an earlier
// mesh.
std::string MakeCollada(const std::vector<MeshSpec>& meshes, const std::vector<std::optional<std::size_t>>& instanceOf,
                        const std::vector<MaterialSpec>& materials, const std::vector<NodeSpec>& nodes) {
  std::string images, effects, library, geometries;
  std::map<std::string, std::size_t> materialIndex;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const MaterialSpec& m = materials[i];
    const std::array<float, 3> d = Diffuse(m);
    // The common profile's diffuse is a colour or a texture. Both are
    // written, the texture first, so that the colour is kept beside the map
    // as a .3ds has it (assimp takes a texture's colour as white).
    std::string diffuse;
    std::string params;
    if (m.textureMap && !m.textureMap->empty()) {
      const std::string image = Id("image", i);
      images += "<image id=\"" + image + "\"><init_from>" + Escaped(*m.textureMap) + "</init_from></image>\n";
      // The texture reaches its file by a chain of ids: for material 0, image0-sampler names
      // image0-surface, which names image0. Break one link and the map is lost.
      params = "<newparam sid=\"" + image + "-surface\"><surface type=\"2D\"><init_from>" + image +
               "</init_from></surface></newparam><newparam sid=\"" + image + "-sampler\"><sampler2D><source>" + image +
               "-surface</source></sampler2D></newparam>";
      diffuse += "<texture texture=\"" + image + "-sampler\" texcoord=\"UV\"/>";
    }
    diffuse += "<color>" + Number(d[0]) + " " + Number(d[1]) + " " + Number(d[2]) + " 1</color>";
    effects += "<effect id=\"" + Id("effect", i) + "\"><profile_COMMON>" + params +
               "<technique sid=\"common\"><lambert><diffuse>" + diffuse +
               "</diffuse></lambert></technique></profile_COMMON></effect>\n";
    library += "<material id=\"" + Id("material", i) + "\" name=\"" + Escaped(m.name) + "\"><instance_effect url=\"#" +
               Id("effect", i) + "\"/></material>\n";
    // emplace keeps the first entry, so of two materials with the same name the meshes use the
    // earlier.
    materialIndex.emplace(m.name, i);
  }

  // For each mesh, the index of the geometry it shows. A box, an instance of it and a triangle
  // give 0, 0, 2; ids follow the mesh index, so there is no geometry1.
  std::vector<std::size_t> geometryOf;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    const MeshSpec& m = meshes[i];
    if (!m.writePoints || !m.writeFaces || m.faces.empty())
      throw std::logic_error("Collada holds no mesh without points or faces");
    // An instance adds no geometry of its own. The lookup works because the mesh it refers to has
    // been handled already.
    if (instanceOf[i]) {
      geometryOf.push_back(geometryOf[*instanceOf[i]]);
      continue;
    }
    geometryOf.push_back(i);
    const std::string id = Id("geometry", i);
    std::vector<float> positions, uvs;
    for (const Vector3& p : m.points) positions.insert(positions.end(), {p.x, p.y, p.z});
    const bool hasUVs = HasUVs(m);
    for (const TexCoord& t : m.texCoords)
      if (hasUVs) uvs.insert(uvs.end(), {t.u, t.v});
    geometries += "<geometry id=\"" + id + "\"" + (m.name.empty() ? "" : " name=\"" + Escaped(m.name) + "\"") +
                  "><mesh>\n" + Source(id + "-positions", positions, "XYZ");
    if (hasUVs) geometries += Source(id + "-uvs", uvs, "ST");
    // The triangles carry only the symbol "used"; which material it means is bound where a node
    // places the geometry. One symbol can therefore serve all geometries. It is left out when the
    // first material is not among the given ones.
    geometries += "<vertices id=\"" + id + "-vertices\"><input semantic=\"POSITION\" source=\"#" + id +
                  "-positions\"/></vertices>\n<triangles count=\"" + std::to_string(m.faces.size()) + "\"" +
                  (materialIndex.count(FirstMaterial(m)) ? " material=\"used\"" : "") +
                  "><input semantic=\"VERTEX\" source=\"#" + id + "-vertices\" offset=\"0\"/>";
    // Offset 0 is the offset of the points as well, so a single index per corner picks both the
    // point and its texture coordinate. That requires coordinate i to belong to point i.
    if (hasUVs) geometries += "<input semantic=\"TEXCOORD\" source=\"#" + id + "-uvs\" offset=\"0\" set=\"0\"/>";
    geometries += "<p>";
    // Faces {0, 2, 3} and {0, 3, 1} become "0 2 3 0 3 1", with no space before the very first
    // index.
    for (std::size_t f = 0; f < m.faces.size(); ++f)
      for (int k = 0; k < 3; ++k) geometries += (f || k ? " " : "") + std::to_string(m.faces[f][std::size_t(k)]);
    geometries += "</p></triangles>\n</mesh></geometry>\n";
  }

  // Nodes nested as the hierarchy: each one's children written inside it.
  const std::vector<int> parents = Parents(meshes, nodes);
  // A std::function, since the lambda has to call itself for the children. Nodes carry no
  // transform: nesting records the hierarchy alone, and a child's points stay where its geometry
  // puts them.
  std::function<std::string(std::size_t)> node = [&](std::size_t i) {
    const MeshSpec& m = meshes[i];
    std::string out = "<node id=\"" + Id("node", i) + "\"" +
                      (m.name.empty() ? "" : " name=\"" + Escaped(m.name) + "\"") +
                      " type=\"NODE\"><instance_geometry url=\"#" + Id("geometry", geometryOf[i]) + "\">";
    // The material is looked up from the mesh that owns the geometry, the same test that decided
    // whether its triangles have the symbol, so symbol and binding appear together.
    if (auto found = materialIndex.find(FirstMaterial(meshes[geometryOf[i]])); found != materialIndex.end())
      out += "<bind_material><technique_common><instance_material symbol=\"used\" target=\"#" +
             Id("material", found->second) + "\"/></technique_common></bind_material>";
    out += "</instance_geometry>\n";
    // Children are found by scanning all meshes, so siblings are written in mesh order.
    for (std::size_t c = 0; c < meshes.size(); ++c)
      if (parents[c] == int(i)) out += node(c);
    return out + "</node>\n";
  };
  std::string scene;
  // Only meshes without a parent start here; the others are written inside their parents, and
  // starting them here too would place them twice.
  for (std::size_t i = 0; i < meshes.size(); ++i)
    if (parents[i] < 0) scene += node(i);

  // Z_UP has to agree with the points, which are written above without swapping axes.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         "<asset><contributor><authoring_tool>Brix test fixture builder</authoring_tool></contributor>"
         "<unit name=\"meter\" meter=\"1\"/><up_axis>Z_UP</up_axis></asset>\n"
         "<library_images>\n" +
         images + "</library_images>\n<library_effects>\n" + effects + "</library_effects>\n<library_materials>\n" +
         library + "</library_materials>\n<library_geometries>\n" + geometries +
         "</library_geometries>\n<library_visual_scenes><visual_scene id=\"scene\">\n" + scene +
         "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene url=\"#scene\"/></scene>\n"
         "</COLLADA>\n";
}

}  // namespace brix::test::form_parts
