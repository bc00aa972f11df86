// imagegen: renders the editor's compiled-in images.
//   imagegen write DIR     writes <id>.png for every image into DIR (editor/images)
//   imagegen preview DIR   writes contact sheets and the assembled editor into DIR
//   imagegen check DIR     exits non-zero when a PNG in DIR differs from what imagegen renders
#include "tools/imagegen/ArtPreview.h"
#include "tools/imagegen/ArtRenderer.h"
#include "tools/imagegen/PngCodec.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{
std::map<int, RgbaImage> renderAll()
{
    std::map<int, RgbaImage> images;
    for (const auto& e : ArtRenderer::catalogue())
        images[e.id] = ArtRenderer::render(e.id);
    return images;
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int usage()
{
    std::fprintf(stderr, "usage: imagegen write|preview|check DIR\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return usage();
    const std::string command = argv[1], dir = argv[2];
    const auto images = renderAll();
    if (command == "preview") return ArtPreview::write(images, dir) ? 0 : 1;
    if (command != "write" && command != "check") return usage();
    int failures = 0;
    for (const auto& [id, image] : images)
    {
        const std::string path = dir + "/" + std::to_string(id) + ".png";
        const auto bytes = PngCodec::encode(image);
        if (command == "write")
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out)
            {
                std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
                ++failures;
            }
        }
        else if (readFile(path) != bytes)
        {
            std::fprintf(stderr, "imagegen: %s differs from the rendered image\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
