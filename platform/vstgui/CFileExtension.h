// A file type offered in a file dialog: a description and an extension without the dot.
#pragma once

#include <string>

namespace VSTGUI
{

class CFileExtension
{
  public:
    CFileExtension(const char* description, const char* extension)
        : desc(description ? description : ""), ext(extension ? extension : "")
    {
    }
    const std::string& getDescription() const { return desc; }
    const std::string& getExtension() const { return ext; }
    bool operator==(const CFileExtension& o) const { return desc == o.desc && ext == o.ext; }

  private:
    std::string desc;
    std::string ext;
};

} // namespace VSTGUI
